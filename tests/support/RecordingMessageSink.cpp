// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingMessageSink.h"

// Sinks restore one another like a stack, so the last one created must be the first destroyed.
RecordingMessageSink::RecordingMessageSink() : FPrevious(SetMessageSink(this)) {}

RecordingMessageSink::~RecordingMessageSink() {
    SetMessageSink(FPrevious);
}

// Answers are used up from the front: with one mrYes queued and the default mrNo, the first
// question gets mrYes and later ones mrNo.
int RecordingMessageSink::NextAnswer() {
    return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
}

void RecordingMessageSink::MessWarning(const QString& Msg) {
    Entries.append({MsgDlgType::mtWarning, Msg});
}

void RecordingMessageSink::MessError(const QString& Msg) {
    Entries.append({MsgDlgType::mtError, Msg});
}

bool RecordingMessageSink::AskYesNo(const QString& Msg) {
    Entries.append({MsgDlgType::mtConfirmation, Msg});
    // A result other than mrYes, such as mrCancel, counts as No.
    return NextAnswer() == mrYes;
}

int RecordingMessageSink::MessageFDlg(const QString& Msg, const QVariant& /*Font*/,
                                      bool /*ShowIcon*/, MsgDlgType Kind, MsgDlgButtons Buttons,
                                      int /*HelpContext*/, bool /*UseMemo*/) {
    Entries.append({Kind, Msg});
    // A box with only OK is recorded but takes nothing from the queue.
    if (Buttons == mbOK)
        return mrOk;
    return NextAnswer();
}
