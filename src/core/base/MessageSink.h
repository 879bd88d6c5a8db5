// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The one seam through which the program talks to the user in modal boxes. The
// window program installs real dialogs, the command-line tool a terminal sink, and
// tests a recorder that answers. Nothing else opens a modal box.

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons, in the order they are placed from left to right.
enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using MsgDlgButtons = unsigned;

enum ModalResult {
    mrNone = 0,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrClose,
    mrHelp,
    mrAll,
    mrNoToAll,
    mrYesToAll,
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void MessWarning(const QString& Msg) = 0;
    virtual void MessError(const QString& Msg) = 0;
    // True when the user answers Yes.
    virtual bool AskYesNo(const QString& Msg) = 0;
    // The message form with the caller's font (a QFont inside the variant, or none).
    virtual int MessageFDlg(const QString& Msg, const QVariant& Font, bool ShowIcon,
                            MsgDlgType Kind, MsgDlgButtons Buttons, int HelpContext,
                            bool UseMemo) = 0;
};

// The installed sink; the terminal sink until something else is installed.
MessageSink& CurrentMessageSink();
// Installs Sink (not owned) and returns the previous one; nullptr restores the
// terminal sink.
MessageSink* SetMessageSink(MessageSink* Sink);

void MessWarning(const QString& Msg);
void MessError(const QString& Msg);
bool AskYesNo(const QString& Msg);
