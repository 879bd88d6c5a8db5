// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MessageSink.h"

#include "base/TerminalMessageSink.h"

namespace {

// Passes messages and questions on to one process-wide sink, or to the terminal sink while GSink
// is null.
TerminalMessageSink& TerminalSink() {
    static TerminalMessageSink Sink;
    return Sink;
}

MessageSink* GSink = nullptr;

} // namespace

MessageSink& CurrentMessageSink() {
    return GSink ? *GSink : TerminalSink();
}

MessageSink* SetMessageSink(MessageSink* Sink) {
    // May be null, meaning the terminal sink; passing the returned pointer back later restores
    // either case. An installed sink must outlive its use here.
    MessageSink* Previous = GSink;
    GSink = Sink;
    return Previous;
}

void MessWarning(const QString& Msg) {
    CurrentMessageSink().MessWarning(Msg);
}
void MessError(const QString& Msg) {
    CurrentMessageSink().MessError(Msg);
}
bool AskYesNo(const QString& Msg) {
    return CurrentMessageSink().AskYesNo(Msg);
}
