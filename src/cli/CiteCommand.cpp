// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CiteCommand.h"

#include <QDate>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliApp.h"
#include "CommandLine.h"
#include "autofill/Autofill.h"
#include "autofill/FoundCitationWriter.h"
#include "base/Translation.h"
#include "citation/RefTag.h"
#include "citation/TemplateSet.h"
#include "files/SettingsFile.h"
#include "files/UserIniFile.h"
#include "files/WholeFile.h"
#include "http/ServiceAddresses.h"

using namespace Qt::StringLiterals;

namespace {

// Looks one identifier up online, fills a citation template in the chosen language with what was
// found and prints it as plain text or as one JSON object. RunCiteCommand checks the operand, gets
// the template set, settles the language index, waits for the lookup and then writes. Trouble from
// then on is thrown as a CiteStop, and a single catch turns it into the messages and the exit
// status. A wrong operand leaves as CliFailure instead, for the caller to report.
struct CiteStop {
    int Status;
    QString Message;
    QString Outcome; // for --json: what happened, as a word
};

// The service addresses and contact from the window's settings file, when
// there is one; the command line reads the file and never creates it.
ServiceAddresses ReadAddresses() {
    SettingsFile Folders;
    Folders.SetIniFileNameDataPath(u"citomat"_s);
    // A missing file, or a folder of that name, counts as no settings file; Read then gets a null
    // pointer.
    if (!QFileInfo(Folders.IniFileName()).isFile())
        return ServiceAddresses::Read(nullptr);
    const UserIniFile Ini(Folders.IniFileName());
    return ServiceAddresses::Read(&Ini);
}

QString OutcomeWord(const AutofillOutcome& Outcome) {
    switch (Outcome.Result) {
    case AutofillOutcome::Found:
        return u"found"_s;
    case AutofillOutcome::NotFound:
        return u"not_found"_s;
    case AutofillOutcome::NotACitation:
        return u"not_a_citation"_s;
    case AutofillOutcome::Offline:
        return u"offline"_s;
    case AutofillOutcome::TimedOut:
        return u"timed_out"_s;
    case AutofillOutcome::Cancelled:
        return u"cancelled"_s;
    case AutofillOutcome::Failed:
        break;
    }
    // A failure that carries a Problem text becomes "invalid", one without it "failed".
    return Outcome.Problem.isEmpty() ? u"failed"_s : u"invalid"_s;
}

} // namespace

// The catch at the end takes only CiteStop, so a CliFailure from the operand checks, or whatever
// Load throws, passes to the caller, and no JSON outcome is written for it.
int RunCiteCommand(const CliArgs& Args,
                   const std::function<const TemplateSet&(const QString&)>& Load, QIODevice& Out,
                   QIODevice& Err) {
    const QStringList& Operands = Args.Operands();
    if (Operands.size() > 1)
        throw CliFailure{csUsage, FormatS(tr_("Unexpected argument %s"), {Operands.at(1)})};
    if (Operands.isEmpty() || Operands.first().trimmed().isEmpty())
        throw CliFailure{csUsage, tr_("cite needs a DOI, an ISBN, a PubMed id or a web address")};
    const QString Text = Operands.first();
    const bool Json = Args.Has(u"--json"_s);
    try {
        const TemplateSet& Set = Load(Args.Value(u"--templates"_s));
        if (Set.LangCount() == 0)
            throw CiteStop{csError, TemplateSet::NoLanguageMessage(), u"failed"_s};
        const QString Code = Args.Value(u"--lang"_s);
        // IndexOfCode gives a negative number for an unknown code, so a file without "en" falls
        // back to 0, the first language. The count check above makes index 0 valid.
        int Lang = qMax(0, Set.IndexOfCode(u"en"_s));
        if (!Code.isEmpty() && (Lang = Set.IndexOfCode(Code)) < 0)
            throw CiteStop{csError,
                           FormatS(tr_("Unknown language %s: the template file lists %s"),
                                   {Code, Set.LangCodes().join(u", "_s)}),
                           u"failed"_s};

        Autofill Lookup(ReadAddresses());
        const AutofillOutcome Outcome = Lookup.FindAndWait(Text);
        if (Outcome.Result != AutofillOutcome::Found) {
            // Both results end with the same status; only the outcome word in the JSON keeps them
            // apart.
            const bool Missing = Outcome.Result == AutofillOutcome::NotFound ||
                                 Outcome.Result == AutofillOutcome::NotACitation;
            throw CiteStop{Missing ? int(csNoMatch) : int(csError),
                           Autofill::Message(Outcome, Text), OutcomeWord(Outcome)};
        }
        const WrittenCitation Written =
            WriteFoundCitation(Outcome.Citation, Set, Lang, QDate::currentDate());
        QString Citation = Written.Text;
        // Has and Value are asked separately because --ref may stand without a name.
        if (Args.Has(u"--ref"_s))
            Citation = WrapInRef(Citation, Args.Value(u"--ref"_s));
        QByteArray Bytes;
        if (Json) {
            // The keys below join the record's own in one object, so a record key of the same name
            // would be replaced.
            QJsonObject Object = Outcome.Citation.ToJson();
            Object[u"outcome"_s] = u"found"_s;
            Object[u"lang"_s] = Set.LangCodes().at(Lang);
            if (!Outcome.Service.isEmpty())
                Object[u"service"_s] = Outcome.Service;
            Object[u"citation"_s] = Citation;
            // Present even when it is an empty array, unlike the service, author and editor keys,
            // which appear only when they hold something.
            Object[u"unplaced"_s] = QJsonArray::fromStringList(Written.Unplaced);
            if (!Written.UnplacedAuthors.isEmpty())
                Object[u"unplaced_authors"_s] = QJsonArray::fromStringList(Written.UnplacedAuthors);
            if (!Written.UnplacedEditors.isEmpty())
                Object[u"unplaced_editors"_s] = QJsonArray::fromStringList(Written.UnplacedEditors);
            Bytes = QJsonDocument(Object).toJson(QJsonDocument::Compact);
            Bytes += '\n';
        } else {
            Bytes = (Citation + u'\n').toUtf8();
        }
        // A failed write lands in the catch below like the other failures, so the reason still
        // reaches Err.
        if (!WriteAll(Out, Bytes))
            throw CiteStop{
                csError,
                FormatS(tr_("Cannot write %s: %s"), {tr_("standard output"), Out.errorString()}),
                u"failed"_s};
        return csOk;
    } catch (const CiteStop& S) {
        // The results of these writes are not looked at, because the status returned already
        // reports the failure.
        if (Json)
            WriteAll(Out, QByteArray(QJsonDocument(QJsonObject{{u"outcome"_s, S.Outcome},
                                                               {u"message"_s, S.Message}})
                                         .toJson(QJsonDocument::Compact) +
                                     '\n'));
        WriteAll(Err, QString(u"citomat-cli: "_s + S.Message + u'\n').toUtf8());
        return S.Status;
    }
}
