// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Messages.h"

#include <cstdio>

namespace {

// Made on first use, so a message can be shown even while other static objects are still being set
// up.
TTerminalMessageSink& TerminalSink() {
    static TTerminalMessageSink Sink;
    return Sink;
}

// Not owned. Null means that messages go to the terminal.
TMessageSink* GSink = nullptr;

void WriteLine(const char* Prefix, const QString& Msg) {
    const QByteArray Text = Msg.toUtf8();
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    std::fprintf(stderr, "%s%s\n", Prefix, Text.constData());
    std::fflush(stderr);
}

const char* KindPrefix(TMsgDlgType Kind) {
    switch (Kind) {
    case TMsgDlgType::mtWarning:
        return "Warning: ";
    case TMsgDlgType::mtError:
        return "Error: ";
    case TMsgDlgType::mtInformation:
        return "Information: ";
    case TMsgDlgType::mtConfirmation:
        return "Question: ";
    case TMsgDlgType::mtCustom:
        break;
    }
    return "";
}

} // namespace

TMessageSink& MessageSink() {
    return GSink ? *GSink : TerminalSink();
}

// Returns null when the terminal was in use; passing the result back restores exactly that state.
// An installed sink must live until it is replaced.
TMessageSink* SetMessageSink(TMessageSink* Sink) {
    TMessageSink* Previous = GSink;
    GSink = Sink;
    return Previous;
}

void MessWarning(const QString& Msg) {
    MessageSink().MessWarning(Msg);
}
void MessError(const QString& Msg) {
    MessageSink().MessError(Msg);
}
bool AskYesNo(const QString& Msg) {
    return MessageSink().AskYesNo(Msg);
}

void TTerminalMessageSink::MessWarning(const QString& Msg) {
    WriteLine("Warning: ", Msg);
}
void TTerminalMessageSink::MessError(const QString& Msg) {
    WriteLine("Error: ", Msg);
}

bool TTerminalMessageSink::AskYesNo(const QString& Msg) {
    WriteLine("Question: ", Msg);
    WriteLine("", QStringLiteral("(answered No: nothing is changed without asking a person)"));
    return false;
}

int TTerminalMessageSink::MessageFDlg(const QString& Msg, const QVariant& /*Font*/,
                                      bool /*ShowIcon*/, TMsgDlgType Kind, TMsgDlgButtons Buttons,
                                      int /*HelpContext*/, bool /*UseMemo*/) {
    WriteLine(KindPrefix(Kind), Msg);
    // OK is preferred, then No: a box with Yes and No gives mrNo, one with Yes and Cancel gives
    // mrCancel. Yes is never answered on the user's behalf.
    if (Buttons & mbOK)
        return mrOk;
    if (Buttons & mbNo)
        return mrNo;
    return mrCancel;
}

// Installs itself for its lifetime and puts the previous sink back at the end, so nested recorders
// must be destroyed in reverse order of creation.
TRecordingMessageSink::TRecordingMessageSink() : FPrevious(SetMessageSink(this)) {}

TRecordingMessageSink::~TRecordingMessageSink() {
    SetMessageSink(FPrevious);
}

// Uses up Answers from the front, then repeats DefaultAnswer once the list is empty.
int TRecordingMessageSink::NextAnswer() {
    return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
}

void TRecordingMessageSink::MessWarning(const QString& Msg) {
    Entries.append({TMsgDlgType::mtWarning, Msg});
}

void TRecordingMessageSink::MessError(const QString& Msg) {
    Entries.append({TMsgDlgType::mtError, Msg});
}

bool TRecordingMessageSink::AskYesNo(const QString& Msg) {
    Entries.append({TMsgDlgType::mtConfirmation, Msg});
    return NextAnswer() == mrYes;
}

int TRecordingMessageSink::MessageFDlg(const QString& Msg, const QVariant& /*Font*/,
                                       bool /*ShowIcon*/, TMsgDlgType Kind, TMsgDlgButtons Buttons,
                                       int /*HelpContext*/, bool /*UseMemo*/) {
    Entries.append({Kind, Msg});
    // Only a box with OK alone skips the queue. OK together with Cancel takes the next answer,
    // unlike the terminal sink, which returns mrOk for it.
    if (Buttons == mbOK)
        return mrOk;
    return NextAnswer();
}
