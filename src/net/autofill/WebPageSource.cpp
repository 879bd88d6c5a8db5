// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/WebPageSource.h"

#include <QTimer>

void WebPageSource::Start(const Identifier& Id) {
    Q_UNUSED(Id);
    QTimer::singleShot(0, this, [this] {
        AutofillOutcome Outcome;
        Outcome.Result = AutofillOutcome::NotACitation;
        emit Finished(Outcome);
    });
}
