// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The messages of an input check, each in the box's font, through the message
// form; reports of an empty entry put the cursor where the entry belongs.
class InputMessenger {
public:
    void MessBoxInfo(const QString& Msg, const QFont& F);
    void MessBoxWarning(const QString& Msg, const QFont& F);
    void MessBoxError(const QString& Msg, const QFont& F);
    // A yes/no question; true on Yes.
    bool MessBoxYesNo(const QString& Msg, const QFont& F);

    // Focuses WC and reports "<Msg> (where cursor will situate) needs something
    // written"; when WC cannot take the focus, the remark is left out.
    void MessErrorAndTryFocus(const QString& Msg, QWidget* WC, const QFont& F);
    // Focuses WC if it can and reports "Input '<L>' needs something written".
    void MessErrorAndTryFocusL(const QString& L, QWidget* WC, const QFont& F);
};
