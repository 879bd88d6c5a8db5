// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>

#include "base/MessageSink.h"
#include "widgets/MessageForm.h"

// The seam's window implementation: the platform's standard boxes for the plain
// messages, the message form for MessageFDlg. Installed by the window program.
class WidgetMessageSink : public MessageSink {
public:
    void MessWarning(const QString& Msg) override;
    void MessError(const QString& Msg) override;
    bool AskYesNo(const QString& Msg) override;
    int MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon, MsgDlgType Kind,
                    MsgDlgButtons Buttons, int HelpContext, bool UseMemo) override;
};
