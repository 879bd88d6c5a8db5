// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliApp.h"

#include <QFileInfo>
#include <QIODevice>

#include "model/AuthorTable.h"
#include "model/AuthorsValid.h"
#include "model/RefTag.h"
#include "model/TemplateSet.h"
#include "support/CitomatError.h"
#include "support/HlpIniFLoadSave.h"
#include "support/IniFiles.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

namespace {

const QString BuiltInTemplates = u":/data/Templates.ini"_s;

const char* const UsageText =
    "Usage: citomat-cli [--templates FILE] COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  langs                        list the language editions: index, code, name\n"
    "  render --kind KIND --lang CODE [--author FIRST|LAST|AUTHOR|LINK]...\n"
    "         [--ref [NAME]] [LABEL=VALUE]...\n"
    "                               print the citation template of KIND (web, journal,\n"
    "                               book, news) in the language CODE\n"
    "\n"
    "Options:\n"
    "  --templates FILE   read the template file FILE instead of the user's own\n"
    "                     (or, when the user has none, the built-in one)\n"
    "  --ref [NAME]       wrap the citation in <ref>...</ref> (with a name: <ref name=\"NAME\">)\n"
    "  --author F|L|A|K   add an author row: first name, last name, author in one piece,\n"
    "                     link to the author's article (empty parts allowed)\n"
    "  --help, --version\n";

// Why a command ended early, and with which status.
struct TCliFailure {
    int Status;
    QString Message;
};

class TCli {
public:
    TCli(QIODevice& In, QIODevice& Out, QIODevice& Err) : FIn(In), FOut(Out), FErr(Err) {}

    int Run(QStringList Args);

private:
    void Print(const QString& Text) { FOut.write(Text.toUtf8()); }
    void PrintErr(const QString& Text) { FErr.write(Text.toUtf8()); }
    [[noreturn]] static void Fail(int Status, const QString& Message) {
        throw TCliFailure{Status, Message};
    }
    // Takes the value of an option given as "--name VALUE" or "--name=VALUE".
    static bool TakeOption(QStringList& Args, qsizetype& I, const QString& Name, QString& Value);

    void LoadTemplates();
    int Langs(const QStringList& Args);
    int Render(QStringList Args);
    int LangIndex(const QString& Code) const;

    QIODevice& FIn;
    QIODevice& FOut;
    QIODevice& FErr;
    QString FTemplatesFile;
    TTemplateSet FSet;
};

bool TCli::TakeOption(QStringList& Args, qsizetype& I, const QString& Name, QString& Value) {
    const QString& A = Args.at(I);
    if (A == Name) {
        if (I + 1 >= Args.size())
            Fail(csUsage, FormatS(u"Option %s needs a value"_s, {Name}));
        Value = Args.at(I + 1);
        Args.remove(I, 2);
        return true;
    }
    if (A.startsWith(Name + u'=')) {
        Value = A.mid(Name.size() + 1);
        Args.removeAt(I);
        return true;
    }
    return false;
}

// The user's own template file when there is one, else the built-in default. The
// command-line tool only reads: it never creates the user's folder or file.
void TCli::LoadTemplates() {
    QString File = FTemplatesFile;
    if (File.isEmpty()) {
        THlpIniFLoadSave Folders;
        Folders.SetIniFileNameDataPath(u"Templates"_s);
        File = QFileInfo::exists(Folders.IniFileName()) ? Folders.IniFileName() : BuiltInTemplates;
    } else if (!QFileInfo(File).isFile()) {
        Fail(csError, FormatS(u"Template file %s does not exist"_s, {File}));
    }
    const TNewIniFile0 Ini(File);
    if (!Ini.LoadError().isEmpty())
        Fail(csError, Ini.LoadError());
    FSet.Load(Ini);
}

int TCli::LangIndex(const QString& Code) const {
    if (FSet.LangCount() == 0)
        Fail(csError, TTemplateSet::NoLanguageMessage());
    const int Index = FSet.IndexOfCode(Code);
    if (Index < 0)
        Fail(csError, FormatS(u"Unknown language %s: the template file lists %s"_s,
                              {Code, FSet.LangCodes().join(u", "_s)}));
    return Index;
}

int TCli::Langs(const QStringList& Args) {
    if (!Args.isEmpty())
        Fail(csUsage, FormatS(u"Unexpected argument %s"_s, {Args.first()}));
    LoadTemplates();
    for (int I = 0; I < FSet.LangCount(); ++I)
        Print(QString::number(I) + u'\t' + FSet.LangCodes().at(I) + u'\t' + FSet.SL_Langs().at(I) +
              u'\n');
    return csOk;
}

int TCli::Render(QStringList Args) {
    QString KindText, Code, RefName;
    bool WithRef = false;
    QStringList AuthorSpecs, Pairs;
    for (qsizetype I = 0; I < Args.size();) {
        QString Value;
        const QString A = Args.at(I);
        if (TakeOption(Args, I, u"--kind"_s, KindText) || TakeOption(Args, I, u"--lang"_s, Code))
            continue;
        if (TakeOption(Args, I, u"--author"_s, Value)) {
            AuthorSpecs.append(Value);
            continue;
        }
        if (A == u"--ref"_s) {
            WithRef = true;
            Args.removeAt(I);
            // An optional name: the next argument unless it is an option or a pair.
            if (I < Args.size() && !Args.at(I).startsWith(u'-') && !Args.at(I).contains(u'='))
                RefName = Args.takeAt(I);
            continue;
        }
        if (A.startsWith(u"--ref="_s)) {
            WithRef = true;
            RefName = A.mid(6);
            Args.removeAt(I);
            continue;
        }
        if (A.startsWith(u'-') || !A.contains(u'='))
            Fail(csUsage, FormatS(u"Unexpected argument %s"_s, {A}));
        Pairs.append(A);
        ++I;
    }
    if (KindText.isEmpty())
        Fail(csUsage, u"render needs --kind web|journal|book|news"_s);
    if (Code.isEmpty())
        Fail(csUsage, u"render needs --lang CODE"_s);

    const int KindIndex = KindFromName(KindText);
    if (KindIndex < 0)
        Fail(csError, FormatS(u"Unknown kind %s: use web, journal, book or news"_s, {KindText}));
    const TCiteKind Kind = TCiteKind(KindIndex);

    std::unique_ptr<TRecCite0> Values = NewRecCite(Kind);
    for (const QString& Pair : Pairs) {
        const qsizetype Eq = Pair.indexOf(u'=');
        const QString Label = Pair.left(Eq);
        if (Values->LabelIndex(Label) < 0)
            Fail(csError, FormatS(u"Unknown label %s for kind %s; the labels are: %s"_s,
                                  {Label, KindText, Values->SL_Lab().join(u", "_s)}));
        Values->SetVal(Label, Pair.mid(Eq + 1));
    }

    TAuthorTable Authors;
    for (const QString& Spec : AuthorSpecs) {
        const QStringList Parts = Spec.split(u'|');
        if (Parts.size() > LabsAuthorCount)
            Fail(csUsage,
                 FormatS(u"--author takes at most four parts separated by \"|\": %s"_s, {Spec}));
        Authors.Append();
        for (qsizetype P = 0; P < Parts.size(); ++P)
            Authors.SetField(TLabsAuthor(P), Parts.at(P));
        Authors.Post();
    }
    Values->SetDataSet(&Authors);

    LoadTemplates();
    TRecCite0& LangRec = FSet.Rec(Kind, LangIndex(Code));
    QString Message;
    if (!AuthorsValid(Authors, LangRec, Message))
        Fail(csError, FormatS(u"Author row %s: %s"_s, {QString::number(Authors.RecNo()), Message}));

    QString Text = LangRec.RefToCopy(*Values);
    if (WithRef)
        Text = WrapInRef(Text, RefName);
    Print(Text + u'\n');
    return csOk;
}

int TCli::Run(QStringList Args) {
    try {
        for (qsizetype I = 0; I < Args.size();) {
            const QString A = Args.at(I);
            if (A == u"--help"_s || A == u"-h"_s) {
                Print(QString::fromUtf8(UsageText));
                return csOk;
            }
            if (A == u"--version"_s) {
                Print(u"citomat-cli " CITOMAT_VERSION "\n"_s);
                return csOk;
            }
            if (TakeOption(Args, I, u"--templates"_s, FTemplatesFile))
                continue;
            if (A.startsWith(u'-'))
                Fail(csUsage, FormatS(u"Unknown option %s"_s, {A}));
            break;
        }
        if (Args.isEmpty())
            Fail(csUsage, u"No command given"_s);
        const QString Command = Args.takeFirst();
        if (Args.contains(u"--help"_s)) {
            Print(QString::fromUtf8(UsageText));
            return csOk;
        }
        if (Command == u"langs"_s)
            return Langs(Args);
        if (Command == u"render"_s)
            return Render(Args);
        Fail(csUsage, FormatS(u"Unknown command %s"_s, {Command}));
    } catch (const TCliFailure& F) {
        PrintErr(u"citomat-cli: "_s + F.Message + u'\n');
        if (F.Status == csUsage)
            PrintErr(u"Try 'citomat-cli --help'.\n"_s);
        return F.Status;
    } catch (const ECitomat& E) {
        PrintErr(u"citomat-cli: "_s + E.Message() + u'\n');
        return csError;
    }
    return csUsage;
}

} // namespace

int RunCli(const QStringList& Args, QIODevice& In, QIODevice& Out, QIODevice& Err) {
    TCli Cli(In, Out, Err);
    return Cli.Run(Args);
}
