// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "base/MessageSink.h"

// A test double for the message seam: remembers every message and answers questions from a queue of
// answers (then from DefaultAnswer). Installs itself for its lifetime.
class RecordingMessageSink : public MessageSink {
public:
    struct RecordedMessage {
        MsgDlgType Kind;
        QString Text;
    };

    RecordingMessageSink();
    ~RecordingMessageSink() override;
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    void MessWarning(const QString& Msg) override;
    void MessError(const QString& Msg) override;
    bool AskYesNo(const QString& Msg) override;
    int MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon, MsgDlgType Kind,
                    MsgDlgButtons Buttons, int HelpContext, bool UseMemo) override;

    QList<RecordedMessage> Entries;
    QList<int> Answers; // modal results; AskYesNo takes mrYes as Yes
    int DefaultAnswer = mrNo;

private:
    int NextAnswer();
    MessageSink* FPrevious;
};
