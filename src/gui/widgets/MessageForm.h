// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>

#include "base/MessageSink.h"

class QPushButton;

// The message form in the caller's font: sized from the font, optionally with the
// kind's icon, the text in a word-wrapping label or (memo mode) a read-only box
// from which it can be copied, and a centred row of buttons. Each button closes it
// with its own ModalResult; its object name is "B_" + the words of its English
// caption run together ("B_OK", "B_NoToAll"), the text widget's is "MessageText"
// and the icon's "MessageIcon".
class MessageForm : public QDialog {
    Q_OBJECT

public:
    explicit MessageForm(QWidget* Owner = nullptr);

    // Closing with anything but OK, Yes or No asks "Do you want cancel?" first and
    // closes only on Yes. reject() (the title-bar close box) closes with Cancel.
    void done(int Result) override;

protected:
    // Escape clicks the cancel button (Cancel, else No, else OK), so it closes with
    // that button's result; without one Escape does nothing.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    friend MessageForm* CreateMessageForm(const QString&, const QFont&, bool, MsgDlgType,
                                          MsgDlgButtons, bool);
    QPushButton* FEscapeButton = nullptr;
};

// Builds the form for these arguments without showing it; the caller owns it.
// exec() returns a ModalResult.
MessageForm* CreateMessageForm(const QString& Msg, const QFont& Font, bool ShowIcon,
                               MsgDlgType Kind, MsgDlgButtons Buttons, bool UseMemo);

// Shows the form through the message seam and returns the button's ModalResult.
int MessageFDlg(const QString& Msg, const QFont& Font, bool ShowIcon, MsgDlgType Kind,
                MsgDlgButtons Buttons, int HelpContext, bool UseMemo);
void MessWarningF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo);
void MessErrorF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo);
// Confirmation with Yes and No; true on Yes.
bool AskYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon);
// Warning with Yes and No; true on Yes.
bool WarnYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon);
