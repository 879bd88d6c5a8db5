// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MessageSink.h"

// Writes messages to standard error and answers every question No, so that
// nothing is changed without a person saying so.
class TerminalMessageSink : public MessageSink {
public:
    void MessWarning(const QString& Msg) override;
    void MessError(const QString& Msg) override;
    bool AskYesNo(const QString& Msg) override;
    int MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon, MsgDlgType Kind,
                    MsgDlgButtons Buttons, int HelpContext, bool UseMemo) override;
};
