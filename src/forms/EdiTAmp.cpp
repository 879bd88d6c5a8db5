// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/EdiTAmp.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPalette>

#include "support/MessageForm.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

namespace {

// Focus moves that do not mean the user left or entered the box: the window
// losing or regaining activation (a message box opening, another program), and a
// context menu or the menu bar taking the keyboard for a moment. The box stays the
// window's focus widget throughout, so it keeps the colour of a box being edited
// and its selection.
bool IsTransientFocusReason(Qt::FocusReason Reason) {
    return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
           Reason == Qt::MenuBarFocusReason;
}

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

QColor RequiredEmptyColor() {
    return QColor(248, 191, 174);
}

QColor WindowColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFaceColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void SetEditBackground(QLineEdit* Edit, const QColor& Color) {
    if (!Edit)
        return;
    QPalette Pal = Edit->palette();
    for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        Pal.setColor(Group, QPalette::Base, Color);
    // The style paints the box's panel, framed or not, in its base colour.
    Edit->setPalette(Pal);
}

QColor EditBackground(const QLineEdit* Edit) {
    return Edit ? Edit->palette().color(QPalette::Active, QPalette::Base) : QColor();
}

void TIniEditVM0::MessErrorAndTryFocus(const QString& Msg, QWidget* WC, const QFont& F) {
    if (TryFocus(WC))
        MessBoxError(NeedsSomethingWritten(Msg, tr_(" (where cursor will situate)")), F);
    else
        MessBoxError(NeedsSomethingWritten(Msg, QString()), F);
}

void TIniEditVM0::MessErrorAndTryFocusL(const QString& L, QWidget* WC, const QFont& F) {
    TryFocus(WC);
    MessBoxError(FormatS(tr_("Input '%s' needs something written"), {StripAmpersands(L)}), F);
}

void TEditVM::MessBoxInfo(const QString& Msg, const QFont& F) {
    MessageFDlg(Msg, F, true, TMsgDlgType::mtInformation, mbOK, 0, false);
}

void TEditVM::MessBoxWarning(const QString& Msg, const QFont& F) {
    MessageFDlg(Msg, F, true, TMsgDlgType::mtWarning, mbOK, 0, false);
}

void TEditVM::MessBoxError(const QString& Msg, const QFont& F) {
    MessErrorF(Msg, F, true, false);
}

bool TEditVM::MessBoxYesNo(const QString& Msg, const QFont& F) {
    return WarnYesNoF(Msg, F, true);
}

TCustomEditR::TCustomEditR(QWidget* Parent) : QLineEdit(Parent) {
    SetRequired(true);
}

TCustomEditR::~TCustomEditR() = default;

void TCustomEditR::SetRequired(bool Value) {
    FRequired = Value;
    ValidNoMess();
}

void TCustomEditR::SetText(const QString& Value) {
    setText(Value);
    ValidNoMess();
}

void TCustomEditR::SetEnabled(bool Value) {
    setEnabled(Value);
    // setEnabled reports nothing when the state does not change, yet the colour
    // may have been set directly since the last check.
    ValidNoMess();
}

QString TCustomEditR::InputName() const {
    return tr_("Input");
}

void TCustomEditR::EnterColor() {
    SetEditBackground(this, WindowColor());
}

bool TCustomEditR::Valid() {
    if (!FRequired || !text().isEmpty())
        return true;
    Validator().MessErrorAndTryFocus(InputName(), this, font());
    return false;
}

bool TCustomEditR::ValidL(const QString& L) {
    if (!FRequired || !text().isEmpty())
        return true;
    Validator().MessErrorAndTryFocusL(L, this, font());
    return false;
}

bool TCustomEditR::ValidNoMess() {
    if (!isEnabled()) {
        SetEditBackground(this, ButtonFaceColor());
        return true;
    }
    if (FRequired && text().isEmpty()) {
        SetEditBackground(this, RequiredEmptyColor());
        return false;
    }
    SetEditBackground(this, WindowColor());
    return true;
}

TIniEditVM& TCustomEditR::Validator() {
    // Boxes other than TEditR are given no validator by their constructor; they
    // report through the message form too rather than fail.
    if (!VM)
        VM = std::make_unique<TEditVM>(this);
    return *VM;
}

void TCustomEditR::focusInEvent(QFocusEvent* Event) {
    // Automatic select-all, as when tabbing into a box; a click places the cursor
    // where the user clicked instead.
    if (Event->reason() != Qt::MouseFocusReason && !IsTransientFocusReason(Event->reason()))
        selectAll();
    EnterColor();
    QLineEdit::focusInEvent(Event);
}

void TCustomEditR::focusOutEvent(QFocusEvent* Event) {
    if (!IsTransientFocusReason(Event->reason()))
        ValidNoMess();
    QLineEdit::focusOutEvent(Event);
}

void TCustomEditR::changeEvent(QEvent* Event) {
    // Also raised when a parent is enabled or disabled, which changes this box's
    // own enabled state without a call to SetEnabled.
    if (Event->type() == QEvent::EnabledChange)
        ValidNoMess();
    QLineEdit::changeEvent(Event);
}

TEditR::TEditR(QWidget* Parent) : TCustomEditRText(Parent) {
    VM = std::make_unique<TEditVM>(this);
}
