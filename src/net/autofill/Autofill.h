// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include "autofill/AutofillSource.h"

// What the user typed, looked up: recognises the identifier, asks the source
// of its type (DOI, ISBN, PubMed id, web page) and reports once with Finished.
// One lookup at a time; starting another cancels the one running.
class Autofill : public QObject {
    Q_OBJECT

public:
    explicit Autofill(const ServiceAddresses& Addresses, QObject* Parent = nullptr);
    ~Autofill() override;

    // Starts looking Text up. An identifier autofill does not know is reported
    // through Finished too (Failed, with its Problem), after the call returns.
    void Start(const QString& Text);
    // Ends the lookup: Finished comes at once with Cancelled.
    void Cancel();
    bool IsBusy() const { return FSource != nullptr; }
    // A time-out for every request, shorter than the fetcher's own (tests).
    void SetTimeoutMs(int Ms) { FTimeoutMs = Ms; }

    // Start, waiting in a local event loop for the outcome (the command line).
    AutofillOutcome FindAndWait(const QString& Text);

    // The outcome in one plain sentence for the user: what was not found,
    // that the computer seems offline, that a service did not answer in time.
    // Empty for Found.
    static QString Message(const AutofillOutcome& Outcome, const QString& Text);

signals:
    void Finished(const AutofillOutcome& Outcome);

private:
    void Done(const AutofillOutcome& Outcome);

    ServiceAddresses FAddresses;
    QPointer<AutofillSource> FSource;
    int FTimeoutMs = 0;
};
