// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RequiredLineEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPalette>

#include "base/Translation.h"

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

} // namespace

QColor RequiredEmptyColor() {
    // The palette's base with a warm red over it: salmon (248, 191, 174) on a
    // white base, a dark red-brown on a dark one, where light text stays
    // readable.
    const QColor Base = WindowColor();
    const QColor Tint(235, 72, 24);
    constexpr float Over = 0.35f;
    auto Mix = [&](int B, int T) { return qRound(B * (1 - Over) + T * Over); };
    return QColor(Mix(Base.red(), Tint.red()), Mix(Base.green(), Tint.green()),
                  Mix(Base.blue(), Tint.blue()));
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

RequiredLineEdit::RequiredLineEdit(QWidget* Parent) : QLineEdit(Parent) {
    SetRequired(true);
}

RequiredLineEdit::~RequiredLineEdit() = default;

void RequiredLineEdit::SetRequired(bool Value) {
    FRequired = Value;
    ValidNoMess();
}

void RequiredLineEdit::SetText(const QString& Value) {
    setText(Value);
    ValidNoMess();
}

void RequiredLineEdit::SetEnabled(bool Value) {
    setEnabled(Value);
    // setEnabled reports nothing when the state does not change, yet the colour
    // may have been set directly since the last check.
    ValidNoMess();
}

QString RequiredLineEdit::InputName() const {
    return tr_("Input");
}

void RequiredLineEdit::EnterColor() {
    SetEditBackground(this, WindowColor());
}

bool RequiredLineEdit::Valid() {
    if (!FRequired || !text().isEmpty())
        return true;
    FMessenger.MessErrorAndTryFocus(InputName(), this, font());
    return false;
}

bool RequiredLineEdit::ValidL(const QString& L) {
    if (!FRequired || !text().isEmpty())
        return true;
    FMessenger.MessErrorAndTryFocusL(L, this, font());
    return false;
}

bool RequiredLineEdit::ValidNoMess() {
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

void RequiredLineEdit::focusInEvent(QFocusEvent* Event) {
    // Automatic select-all, as when tabbing into a box; a click places the cursor
    // where the user clicked instead.
    if (Event->reason() != Qt::MouseFocusReason && !IsTransientFocusReason(Event->reason()))
        selectAll();
    EnterColor();
    QLineEdit::focusInEvent(Event);
}

void RequiredLineEdit::focusOutEvent(QFocusEvent* Event) {
    if (!IsTransientFocusReason(Event->reason()))
        ValidNoMess();
    QLineEdit::focusOutEvent(Event);
}

void RequiredLineEdit::changeEvent(QEvent* Event) {
    // Also raised when a parent is enabled or disabled, which changes this box's
    // own enabled state without a call to SetEnabled.
    // A new palette (a dark theme chosen while the program runs) brings new
    // colours for every state.
    if (Event->type() == QEvent::EnabledChange || Event->type() == QEvent::ApplicationPaletteChange)
        ValidNoMess();
    QLineEdit::changeEvent(Event);
}
