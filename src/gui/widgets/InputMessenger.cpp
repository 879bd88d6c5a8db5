// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/InputMessenger.h"

#include <QWidget>

#include "base/Translation.h"
#include "citation/RequiredFields.h"
#include "text/TextUtil.h"
#include "widgets/MessageForm.h"

namespace {

// Moves the keyboard focus to WC; true when WC (or the widget it hands its focus
// to) is now its window's focus widget. That widget holds the cursor at once when
// the window is active and gets it back when the window is activated again, so
// the test does not depend on the window being active at this moment, which the
// platform decides (a message box about to open takes the activation anyway). Qt
// ignores focus requests for a disabled widget and only records them for a hidden
// one, so both are refused before asking.
bool TryFocus(QWidget* WC) {
    if (!WC || !WC->isEnabled() || !WC->isVisible())
        return false;
    WC->setFocus(Qt::OtherFocusReason);
    QWidget* Target = WC;
    while (Target->focusProxy())
        Target = Target->focusProxy();
    return Target->window()->focusWidget() == Target;
}

QString NeedsSomethingWritten(const QString& Msg, const QString& Remark) {
    return FormatS(tr_("%s%s needs something written"), {Msg, Remark});
}

} // namespace

void InputMessenger::MessErrorAndTryFocus(const QString& Msg, QWidget* WC, const QFont& F) {
    if (TryFocus(WC))
        MessBoxError(NeedsSomethingWritten(Msg, tr_(" (where cursor will situate)")), F);
    else
        MessBoxError(NeedsSomethingWritten(Msg, QString()), F);
}

void InputMessenger::MessErrorAndTryFocusL(const QString& L, QWidget* WC, const QFont& F) {
    TryFocus(WC);
    MessBoxError(NeedsSomethingWritten(StripAmpersands(L)), F);
}

void InputMessenger::MessBoxInfo(const QString& Msg, const QFont& F) {
    MessageFDlg(Msg, F, true, MsgDlgType::mtInformation, mbOK, 0, false);
}

void InputMessenger::MessBoxWarning(const QString& Msg, const QFont& F) {
    MessageFDlg(Msg, F, true, MsgDlgType::mtWarning, mbOK, 0, false);
}

void InputMessenger::MessBoxError(const QString& Msg, const QFont& F) {
    MessErrorF(Msg, F, true, false);
}

bool InputMessenger::MessBoxYesNo(const QString& Msg, const QFont& F) {
    return WarnYesNoF(Msg, F, true);
}
