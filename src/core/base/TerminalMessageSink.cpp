// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TerminalMessageSink.h"

#include <cstdio>

namespace {

// Prints each message to standard error as UTF-8 behind a prefix for its kind, flushed at once.
// Questions are answered without reading input: AskYesNo returns false, and MessageFDlg picks its
// result from the buttons offered.
void WriteLine(const char* Prefix, const QString& Msg) {
    const QByteArray Text = Msg.toUtf8();
    // The message is an argument, not the format, so a percent sign in it prints as it stands.
    std::fprintf(stderr, "%s%s\n", Prefix, Text.constData());
    std::fflush(stderr);
}

const char* KindPrefix(MsgDlgType Kind) {
    switch (Kind) {
    case MsgDlgType::mtWarning:
        return "Warning: ";
    case MsgDlgType::mtError:
        return "Error: ";
    case MsgDlgType::mtInformation:
        return "Information: ";
    case MsgDlgType::mtConfirmation:
        return "Question: ";
    case MsgDlgType::mtCustom:
        break;
    }
    return "";
}

} // namespace

void TerminalMessageSink::MessWarning(const QString& Msg) {
    WriteLine("Warning: ", Msg);
}
void TerminalMessageSink::MessError(const QString& Msg) {
    WriteLine("Error: ", Msg);
}

bool TerminalMessageSink::AskYesNo(const QString& Msg) {
    WriteLine("Question: ", Msg);
    WriteLine("", QStringLiteral("(answered No: nothing is changed without asking a person)"));
    return false;
}

int TerminalMessageSink::MessageFDlg(const QString& Msg, const QVariant& /*Font*/,
                                     bool /*ShowIcon*/, MsgDlgType Kind, MsgDlgButtons Buttons,
                                     int /*HelpContext*/, bool /*UseMemo*/) {
    WriteLine(KindPrefix(Kind), Msg);
    // The order decides: Yes with No gives mrNo, OK with Cancel gives mrOk, and Yes with Cancel
    // falls through to mrCancel.
    if (Buttons & mbOK)
        return mrOk;
    if (Buttons & mbNo)
        return mrNo;
    return mrCancel;
}
