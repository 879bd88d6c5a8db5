// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/ShortDates.h"

#include <QDate>
#include <QFontMetrics>

#include "base/Platform.h"

// Formats dates in the platform's short format, looked up at each call, for today's text and for
// measuring the widest one.
QString TodayText() {
    return QDate::currentDate().toString(CurrentPlatform().ShortDateFormat());
}

QString WidestDate(const QFontMetrics& Fm) {
    QString Widest;
    for (int Month = 1; Month <= 12; ++Month) {
        // Day 28 exists in every month, so all twelve dates are valid.
        const QString Text = QDate(2000, Month, 28).toString(CurrentPlatform().ShortDateFormat());
        if (Fm.horizontalAdvance(Text) > Fm.horizontalAdvance(Widest))
            Widest = Text;
    }
    return Widest;
}
