// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>

#include "support/Messages.h"

class QPushButton;

// The message form in the caller's font: sized from the font, optionally with the
// kind's icon, the text in a word-wrapping label or (memo mode) a read-only box
// from which it can be copied, and a centred row of buttons. Each button closes it
// with its own TModalResult; its object name is "B_" + the words of its English
// caption run together ("B_OK", "B_NoToAll"), the text widget's is "MessageText"
// and the icon's "MessageIcon".
class TMessageFForm : public QDialog {
    Q_OBJECT

public:
    explicit TMessageFForm(QWidget* Owner = nullptr);

    // Closing with anything but OK, Yes or No asks "Do you want cancel?" first and
    // closes only on Yes. reject() (the title-bar close box) closes with Cancel.
    void done(int Result) override;

protected:
    // Escape clicks the cancel button (Cancel, else No, else OK), so it closes with
    // that button's result; without one Escape does nothing.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    friend TMessageFForm* CreateMessageFForm(const QString&, const QFont&, bool, TMsgDlgType,
                                             TMsgDlgButtons, bool);
    QPushButton* FEscapeButton = nullptr;
};

// Builds the form for these arguments without showing it; the caller owns it.
// exec() returns a TModalResult.
TMessageFForm* CreateMessageFForm(const QString& Msg, const QFont& Font, bool ShowIcon,
                                  TMsgDlgType Kind, TMsgDlgButtons Buttons, bool UseMemo);

// Shows the form through the message seam and returns the button's TModalResult.
int MessageFDlg(const QString& Msg, const QFont& Font, bool ShowIcon, TMsgDlgType Kind,
                TMsgDlgButtons Buttons, int HelpContext, bool UseMemo);
void MessWarningF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo);
void MessErrorF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo);
// Confirmation with Yes and No; true on Yes.
bool AskYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon);
// Warning with Yes and No; true on Yes.
bool WarnYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon);

// The seam's window implementation: the platform's standard boxes for the plain
// messages, the message form for MessageFDlg. Installed by the window program.
class TWidgetMessageSink : public TMessageSink {
public:
    void MessWarning(const QString& Msg) override;
    void MessError(const QString& Msg) override;
    bool AskYesNo(const QString& Msg) override;
    int MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon, TMsgDlgType Kind,
                    TMsgDlgButtons Buttons, int HelpContext, bool UseMemo) override;
};
