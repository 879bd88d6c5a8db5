// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

// What one autofill run gave.
struct AutofillReply {
    enum State { Filled, NotFound, Failed, Cancelled };
    State Result = Failed;
    // With Filled: the record as the command line gives it ("kind", "fields",
    // "authors", "editors", "origins", "citation", "unplaced", "service").
    QJsonObject Record;
    // Otherwise: what happened, in a sentence for the user.
    QString Message;
};

// Asks the command-line tool to fill a citation from an identifier. The
// network, and what a web page sends, stay in that process: the window program
// links no network code and starts without it, a page that makes the reader
// misbehave cannot take the user's typing down with it, and Cancel ends the
// lookup at once by ending the process.
class AutofillProcess : public QObject {
    Q_OBJECT

public:
    explicit AutofillProcess(QObject* Parent = nullptr);
    ~AutofillProcess() override;

    // The tool beside this program's executable.
    static QString ProgramPath();

    // Starts looking Identifier up for edition LangCode with the template file
    // TemplatesFile (none: the tool's own choice). A run still going is
    // cancelled first. Finished follows once.
    void Start(const QString& Identifier, const QString& LangCode, const QString& TemplatesFile);
    // Ends the run: Finished comes at once with Cancelled.
    void Cancel();
    bool IsBusy() const { return FProcess != nullptr; }

signals:
    void Finished(const AutofillReply& Reply);

private:
    void OnFinished();
    void Stop();

    QPointer<QProcess> FProcess;
};
