// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WidgetMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>

#include "base/Translation.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// The window a message belongs to: the dialog or window the user works in, else
// the program's visible main window. Owned, a box stays in front of it on every
// window manager, also of a window that stays on top; without an owner it may
// open behind and hold the keyboard unseen.
QWidget* MessageOwner() {
    if (QWidget* W = QApplication::activeModalWidget())
        return W;
    if (QWidget* W = QApplication::activeWindow())
        return W;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W->isVisible() && W->inherits("QMainWindow"))
            return W;
    return nullptr;
}

// The platform's standard box, in front of its owner, with the message as
// plain text.
QMessageBox::StandardButton ShowBox(QMessageBox::Icon Icon, const QString& Msg,
                                    QMessageBox::StandardButtons Buttons) {
    // A text of megabytes (an address, a name from a file) would take the box
    // a long time to lay out: it is shown cut.
    QMessageBox Box(Icon, QGuiApplication::applicationDisplayName(), ShortForMessage(Msg), Buttons,
                    MessageOwner());
    Box.setTextFormat(Qt::PlainText);
    // The captions come from the program's own catalogue, like every other text.
    for (const auto& [Button, Caption] :
         {std::pair{QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}, {QMessageBox::Ok, "OK"}})
        if (QAbstractButton* B = Box.button(Button))
            B->setText(tr_(Caption));
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}

} // namespace

void WidgetMessageSink::MessWarning(const QString& Msg) {
    ShowBox(QMessageBox::Warning, Msg, QMessageBox::Ok);
}

void WidgetMessageSink::MessError(const QString& Msg) {
    ShowBox(QMessageBox::Critical, Msg, QMessageBox::Ok);
}

bool WidgetMessageSink::AskYesNo(const QString& Msg) {
    return ShowBox(QMessageBox::Question, Msg, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

int WidgetMessageSink::MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon,
                                   MsgDlgType Kind, MsgDlgButtons Buttons, int HelpContext,
                                   bool UseMemo) {
    const QFont F = Font.metaType() == QMetaType::fromType<QFont>() ? Font.value<QFont>()
                                                                    : QApplication::font();
    std::unique_ptr<MessageForm> Form(CreateMessageForm(Msg, F, ShowIcon, Kind, Buttons, UseMemo));
    if (QWidget* Owner = MessageOwner()) {
        // Owned where it stands: the form places itself.
        const QPoint At = Form->pos();
        Form->setParent(Owner, Form->windowFlags());
        Form->move(At);
    }
    // The help topic stays on the form for whatever shows help from it.
    if (HelpContext != 0)
        Form->setProperty("HelpContext", HelpContext);
    const int Result = Form->exec();
    // A form hidden from outside, without a button, counts as cancelled.
    return Result == QDialog::Rejected ? mrCancel : Result;
}
