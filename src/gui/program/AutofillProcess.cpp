// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/AutofillProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>

#include "base/Translation.h"

using namespace Qt::StringLiterals;

namespace {

// The tool's exit statuses.
constexpr int StatusDone = 0;
constexpr int StatusNotFound = 3;

// The tool's answer is one small JSON object; anything much larger is not it.
constexpr qint64 MaxReplyBytes = 16 * 1024 * 1024;

} // namespace

AutofillProcess::AutofillProcess(QObject* Parent) : QObject(Parent) {}

AutofillProcess::~AutofillProcess() {
    // The process must not outlive its owner: ended and reaped here.
    if (QProcess* Process = FProcess) {
        Process->disconnect(this);
        Process->kill();
        Process->waitForFinished(2000);
    }
}

QString AutofillProcess::ProgramPath() {
    QString Name = u"citomat-cli"_s;
#ifdef Q_OS_WIN
    Name += u".exe"_s;
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(Name);
}

void AutofillProcess::Start(const QString& Identifier, const QString& LangCode,
                            const QString& TemplatesFile) {
    if (FProcess)
        Cancel();
    QStringList Args{u"cite"_s, u"--json"_s};
    if (!LangCode.isEmpty())
        Args << u"--lang"_s << LangCode;
    if (!TemplatesFile.isEmpty())
        Args << u"--templates"_s << TemplatesFile;
    // Whatever the user typed is an operand, never an option.
    Args << u"--"_s << Identifier;

    auto* Process = new QProcess(this);
    FProcess = Process;
    Process->setProgram(ProgramPath());
    Process->setArguments(Args);
    Process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(Process, &QProcess::finished, this, &AutofillProcess::OnFinished);
    connect(Process, &QProcess::errorOccurred, this, [this, Process](QProcess::ProcessError E) {
        if (E != QProcess::FailedToStart || Process != FProcess)
            return;
        Stop();
        AutofillReply Reply;
        Reply.Message =
            FormatS(tr_("Cannot start %s: %s"), {ProgramPath(), Process->errorString()});
        emit Finished(Reply);
    });
    // The answer is read at the end; a tool writing far more than an answer
    // is ended rather than let to fill the memory.
    connect(Process, &QProcess::readyReadStandardOutput, this, [this, Process] {
        if (Process->bytesAvailable() > MaxReplyBytes && Process == FProcess) {
            Stop();
            AutofillReply Reply;
            Reply.Message = tr_("The autofill tool gave an answer that cannot be read.");
            emit Finished(Reply);
        }
    });
    Process->start(QIODevice::ReadOnly);
}

void AutofillProcess::Cancel() {
    if (!FProcess)
        return;
    Stop();
    AutofillReply Reply;
    Reply.Result = AutofillReply::Cancelled;
    emit Finished(Reply);
}

void AutofillProcess::Stop() {
    QProcess* Process = FProcess;
    FProcess = nullptr;
    if (!Process)
        return;
    Process->disconnect(this);
    if (Process->state() != QProcess::NotRunning) {
        Process->kill();
        // Reaped in the background: Cancel must not wait for it.
        connect(Process, &QProcess::finished, Process, &QObject::deleteLater);
    } else {
        Process->deleteLater();
    }
}

void AutofillProcess::OnFinished() {
    QProcess* Process = FProcess;
    if (!Process)
        return;
    const int Status = Process->exitStatus() == QProcess::NormalExit ? Process->exitCode() : -1;
    const QByteArray Out = Process->readAllStandardOutput();
    const QString Err = QString::fromUtf8(Process->readAllStandardError()).trimmed();
    Stop();

    AutofillReply Reply;
    if (Status == StatusDone) {
        QJsonParseError Error;
        const QJsonDocument Doc = QJsonDocument::fromJson(Out, &Error);
        if (Error.error == QJsonParseError::NoError && Doc.isObject()) {
            Reply.Result = AutofillReply::Filled;
            Reply.Record = Doc.object();
        } else {
            Reply.Message = tr_("The autofill tool gave an answer that cannot be read.");
        }
    } else {
        Reply.Result = Status == StatusNotFound ? AutofillReply::NotFound : AutofillReply::Failed;
        // The tool says what happened in its own line; warnings may come
        // before it, and a hint on usage after it.
        const QStringList Lines = Err.split(u'\n', Qt::SkipEmptyParts);
        QString Last = Lines.isEmpty() ? QString() : Lines.last().trimmed();
        for (qsizetype I = Lines.size() - 1; I >= 0; --I)
            if (Lines.at(I).startsWith(u"citomat-cli: "_s)) {
                Last = Lines.at(I).mid(13).trimmed();
                break;
            }
        Reply.Message = !Last.isEmpty() ? Last
                        : Status < 0    ? tr_("The autofill tool stopped unexpectedly.")
                                        : tr_("Autofill failed.");
    }
    emit Finished(Reply);
}
