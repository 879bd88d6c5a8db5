// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliApp.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <span>

#include "CiteCommand.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "ConvertCommand.h"
#include "DecodeWarnings.h"
#include "base/CitomatError.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/AuthorsValid.h"
#include "citation/ParamNames.h"
#include "citation/RefTag.h"
#include "citation/RequiredFields.h"
#include "citation/TemplateSet.h"
#include "citation/TemplateUpgrade.h"
#include "files/SettingsFile.h"
#include "files/TypedIniFile.h"
#include "files/WholeFile.h"
#include "import/CarriedValues.h"
#include "import/CitationImport.h"
#include "text/TextEncoding.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the command-line tool: RunCli makes one Cli, whose Run reads the leading options, takes the
// command name and hands the parsed arguments to that command's method or function. Render and
// Translate fill a citation record, from arguments or from standard input, and let the record of
// the wanted language in FSet write it out. Fail throws a CliFailure, which Run turns into a
// message and an exit status. A failed write to standard error cannot be reported that way, so it
// sets a flag that RunCli checks at the end.
const QString BuiltInTemplates = u":/data/Templates.ini"_s;

// The usage, translated as one text so that its columns stay together.
QString UsageText() {
    return tr_("Usage: citomat-cli [--templates FILE] COMMAND [OPTIONS]\n"
               "\n"
               "Commands:\n"
               "  langs                        list the language editions: index, code, name\n"
               "  render --kind KIND --lang CODE [--author FIRST|LAST|AUTHOR|LINK]...\n"
               "         [--ref [NAME]] [--no-check] [--] [LABEL=VALUE]...\n"
               "                               print the citation template of KIND (web, journal,\n"
               "                               book, news) in the language CODE\n"
               "  import [--lang CODE] [--json]  read a citation from standard input and show\n"
               "                               its kind, source language, fields and authors\n"
               "  translate --to CODE [--ref [NAME] | --no-ref] [--no-comment]\n"
               "                               read a citation from standard input and write it\n"
               "                               in the vocabulary of the language CODE\n"
               "  convert --to CODE [--lossy] [--report text|json] [--report-file FILE]\n"
               "          [-o OUT] [--] [FILE]\n"
               "                               rewrite every citation of an article in the\n"
               "                               vocabulary of the language CODE, losing nothing\n"
               "  cite [--lang CODE] [--ref [NAME]] [--json] [--] IDENTIFIER\n"
               "                               look a DOI, ISBN, PubMed id or web address up and\n"
               "                               print its citation in the language CODE\n"
               "\n"
               "Options:\n"
               "  --templates FILE   read the template file FILE instead of the user's own\n"
               "                     (or, when the user has none, the built-in one)\n"
               "  --ref [NAME]       wrap the citation in <ref>...</ref> (with a name:\n"
               "                     <ref name=\"NAME\">); translate keeps the tag the\n"
               "                     citation came in unless told\n"
               "  --no-ref           translate: leave the reference tag out\n"
               "  --no-comment       translate: leave out what CODE has no parameter for, instead\n"
               "                     of keeping it in a hidden comment inside the citation\n"
               "  --lang CODE        import: the current language, into which month names are\n"
               "                     translated (default: en when the file has it, else the "
               "first)\n"
               "  --json             import: one JSON object instead of lines\n"
               "  --author F|L|A|K   add an author row: first name, last name, author in one "
               "piece,\n"
               "                     link to the author's article (empty parts allowed)\n"
               "  --help, --version\n") +
           u'\n' +
           tr_("Run 'citomat-cli COMMAND --help' for the options and exit statuses of a command.") +
           u'\n';
}

// The values of V that rendering with LangRec leaves out: fields the kind never
// writes or the language has no name for, and author parts without a name.
// The staged author rows up to the last one with any text.
int FilledRows(const CitationRecord& V) {
    // An empty row before the last filled one is counted too: with text in rows 0 and 2 the result
    // is 3. A grid without text gives 0.
    int Rows = 0;
    for (size_t R = 0; R < V.PreGrid.size(); ++R)
        for (const QString& Cell : V.PreGrid[R])
            if (!Cell.isEmpty())
                Rows = int(R) + 1;
    return Rows;
}

// LangRec holds parameter names where V holds values, and both are read with the same index, so
// the two records must be of the same kind. The walk over Authors moves its current row.
QStringList UnwrittenValues(const CitationRecord& LangRec, const CitationRecord& V,
                            AuthorTable& Authors) {
    QStringList Lines;
    for (qsizetype K = 0; K < V.Labels().size(); ++K) {
        const QString Value = TrimBlanks(V.Values().at(K));
        const QString& Label = V.Labels().at(K);
        if (!Value.isEmpty() &&
            (!LangRec.Writes(Label) || WrittenName(LangRec.Values().at(K)).isEmpty()))
            Lines.append(Label + u'=' + Value);
    }
    // A numbered value is also lost when the language names the label but has no name for that row
    // number.
    for (const CitationRecord::NumberedValue& N : V.MoreRows()) {
        const QStringView Name = WrittenName(LangRec.Values().at(N.Label));
        if (!TrimBlanks(N.Value).isEmpty() &&
            (!LangRec.Writes(V.Labels().at(N.Label)) || NumberedName(Name, N.Row, false).isEmpty()))
            Lines.append(V.Labels().at(N.Label) + QString::number(N.Row) + u'=' + N.Value);
    }
    // A template with one parameter for all authors takes every part.
    const bool Joined = LangRec.JoinsAuthors();
    // Counted from 1, as the reported lines number the authors.
    int Row = 0;
    for (Authors.First(); !Authors.Eof(); Authors.Next()) {
        ++Row;
        for (int P = laFirst; P <= laLink; ++P)
            if (!Authors.Field(AuthorPart(P)).isEmpty() && !Joined &&
                WrittenName(LangRec.AuthorNames[P]).isEmpty())
                Lines.append(u"author "_s + QString::number(Row) + u' ' +
                             AuthorPartKey(AuthorPart(P)) + u'=' + Authors.Field(AuthorPart(P)));
    }
    return Lines;
}

// Text in UTF-8, stray input bytes given back as they came.
QByteArray Utf8(const QString& Text) {
    TextEncoding Encoding = TextEncoding::Utf8;
    return EncodeText(Text, Encoding);
}

// State of one run. The streams are held by reference and must outlive the object. FTemplatesFile
// and FCommand are set while Run reads the arguments and are used later, by LoadTemplates and by
// the usage hint.
class Cli {
public:
    Cli(QIODevice& In, QIODevice& Out, QIODevice& Err) : FIn(In), FOut(Out), FErr(Err) {}

    int Run(QStringList Args);
    // True when a message could not be written to standard error.
    bool ErrFailed() const { return FErrFailed; }

private:
    // A failed write to standard output ends the command with the system's reason.
    void Print(const QString& Text) { PrintBytes(Utf8(Text)); }
    // Takes finished bytes, so that JSON, which is already UTF-8, goes out without another
    // conversion.
    void PrintBytes(QByteArrayView Bytes) {
        if (!WriteAll(FOut, Bytes))
            Fail(csError,
                 FormatS(tr_("Cannot write %s: %s"), {tr_("standard output"), FOut.errorString()}));
    }
    // Records a failure instead of throwing: Run calls this from its catch blocks, and an
    // exception thrown there would leave Run.
    void PrintErr(const QString& Text) {
        if (!WriteAll(FErr, Utf8(Text)))
            FErrFailed = true;
    }
    // Callers rely on this not returning. LangIndex, for one, returns its index right after the
    // check, without an else.
    [[noreturn]] static void Fail(int Status, const QString& Message) {
        throw CliFailure{Status, Message};
    }
    // Takes the value of an option given as "--name VALUE" or "--name=VALUE".
    static bool TakeOption(QStringList& Args, qsizetype& I, const QString& Name, QString& Value);

    void LoadTemplates();
    // Fails for the first operand of a command that takes none.
    static void NoOperands(const CliArgs& Args);
    int Langs(const CliArgs& Args);
    int Render(const CliArgs& Args);
    int Import(const CliArgs& Args);
    int Translate(const CliArgs& Args);
    int LangIndex(const QString& Code) const;
    // Reads standard input as the clipboard would hold it: UTF-8, CR LF line ends.
    QString ReadInput();
    // Imports standard input with CurrentLang into Values; fails with status 3
    // when no kind knows the template.
    ImportResult ImportInput(int CurrentLang, const ValueRecords& Values);

    QIODevice& FIn;
    QIODevice& FOut;
    QIODevice& FErr;
    // Empty leaves the choice of the file to LoadTemplates.
    QString FTemplatesFile;
    // The command being run, when it is one of the table's.
    const CliCommand* FCommand = nullptr;
    // Filled by LoadTemplates, which has to run before LangIndex or Rec is asked for anything.
    TemplateSet FSet;
    bool FErrFailed = false;
};

bool Cli::TakeOption(QStringList& Args, qsizetype& I, const QString& Name, QString& Value) {
    const QString& A = Args.at(I);
    if (A == Name) {
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // a dash.
        if (I + 1 >= Args.size())
            Fail(csUsage, FormatS(tr_("Option %s needs a value"), {Name}));
        Value = Args.at(I + 1);
        Args.remove(I, 2);
        return true;
    }
    // The equals sign is part of the prefix, so a longer option that merely begins with Name does
    // not match. "--name=" with nothing after it gives an empty value.
    if (A.startsWith(Name + u'=')) {
        Value = A.mid(Name.size() + 1);
        Args.removeAt(I);
        return true;
    }
    return false;
}

// The user's own template file when there is one, else the built-in default. The
// command-line tool only reads: it never creates the user's folder or file.
void Cli::LoadTemplates() {
    // A file named on the command line is used as it is; the upgrade against the built-in file
    // applies only to the user's own.
    QString File = FTemplatesFile;
    if (File.isEmpty()) {
        SettingsFile Folders;
        Folders.SetIniFileNameDataPath(u"Templates"_s);
        if (QFileInfo::exists(Folders.IniFileName())) {
            // The user's file, brought up to the built-in one in memory only.
            const UpgradedFile Upgraded =
                UpgradeTemplateFile(Folders.IniFileName(), BuiltInTemplates);
            if (!Upgraded.Error.isEmpty())
                Fail(csError, Upgraded.Error);
            if (Upgraded.Changed) {
                // The upgraded text exists only in memory, so it is loaded through an object
                // without a file name, and the return keeps the older text on disk from being
                // loaded over it. The braces matter: with round brackets C++ would read this line
                // as a function declaration.
                TypedIniFile Ini{QString()};
                Ini.SetText(Upgraded.Text);
                FSet.Load(Ini);
                return;
            }
            File = Folders.IniFileName();
        } else {
            File = BuiltInTemplates;
        }
    } else if (File = PlainFileName(File); !QFileInfo(File).isFile()) {
        // The message repeats the name as it was typed, not the form PlainFileName made of it.
        Fail(csError, FormatS(tr_("Template file %s does not exist"), {FTemplatesFile}));
    }
    // Reached for a named file, the built-in one, or a user file that the upgrade left unchanged.
    const TypedIniFile Ini(File);
    if (!Ini.LoadError().isEmpty())
        Fail(csError, Ini.LoadError());
    FSet.Load(Ini);
}

int Cli::LangIndex(const QString& Code) const {
    // Tested first, because the message for an unknown code lists the available codes and would
    // have none to show.
    if (FSet.LangCount() == 0)
        Fail(csError, TemplateSet::NoLanguageMessage());
    const int Index = FSet.IndexOfCode(Code);
    if (Index < 0)
        Fail(csError, FormatS(tr_("Unknown language %s: the template file lists %s"),
                              {Code, FSet.LangCodes().join(u", "_s)}));
    return Index;
}

void Cli::NoOperands(const CliArgs& Args) {
    if (!Args.Operands().isEmpty())
        Fail(csUsage, FormatS(tr_("Unexpected argument %s"), {Args.Operands().first()}));
}

int Cli::Langs(const CliArgs& Args) {
    // Checked before the template file is read, so a usage mistake is reported even when that file
    // cannot be loaded.
    NoOperands(Args);
    LoadTemplates();
    // One line for each language, its columns separated by tabs and the index counted from 0.
    for (int I = 0; I < FSet.LangCount(); ++I)
        Print(QString::number(I) + u'\t' + FSet.LangCodes().at(I) + u'\t' + FSet.LangNames().at(I) +
              u'\n');
    return csOk;
}

// The arguments are checked and turned into a value record and an author table first. The template
// file is read only after that, so mistakes in the arguments are reported without it.
int Cli::Render(const CliArgs& Args) {
    const QString KindText = Args.Value(u"--kind"_s), Code = Args.Value(u"--lang"_s);
    const bool WithRef = Args.Has(u"--ref"_s);
    const QString RefName = Args.Value(u"--ref"_s);
    const QStringList AuthorSpecs = Args.Values(u"--author"_s);
    // With every operand known to contain an equals sign, the loop further down can split at
    // indexOf without testing for -1.
    for (const QString& Pair : Args.Operands())
        if (!Pair.contains(u'='))
            Fail(csUsage, FormatS(tr_("Unexpected argument %s"), {Pair}));
    if (KindText.isEmpty())
        Fail(csUsage, tr_("render needs --kind web|journal|book|news"));
    if (Code.isEmpty())
        Fail(csUsage, tr_("render needs --lang CODE"));

    const int KindIndex = KindFromName(KindText);
    if (KindIndex < 0)
        Fail(csError, FormatS(tr_("Unknown kind %s: use web, journal, book or news"), {KindText}));
    const CiteKind Kind = CiteKind(KindIndex);

    std::unique_ptr<CitationRecord> Values = NewRecord(Kind);
    for (const QString& Pair : Args.Operands()) {
        // Split at the first equals sign, so the value may contain more of them: "L=a=b" gives the
        // label "L" and the value "a=b".
        const qsizetype Eq = Pair.indexOf(u'=');
        const QString Label = Pair.left(Eq);
        if (Values->LabelIndex(Label) < 0)
            Fail(csError, FormatS(tr_("Unknown label %s for kind %s; the labels are: %s"),
                                  {Label, KindText, Values->Labels().join(u", "_s)}));
        Values->SetVal(Label, Pair.mid(Eq + 1));
    }

    AuthorTable Authors;
    for (const QString& Row : AuthorSpecs) {
        // Empty parts are kept, so position decides the meaning: "||Ann Lee" gives three cells and
        // fills only the third, the author in one piece. Fewer than four parts are accepted.
        const QStringList Cells = Row.split(u'|');
        if (Cells.size() > AuthorPartCount)
            Fail(csUsage,
                 FormatS(tr_("--author takes at most four parts separated by \"|\": %s"), {Row}));
        Authors.Append();
        for (qsizetype P = 0; P < Cells.size(); ++P)
            Authors.SetField(AuthorPart(P), Cells.at(P));
        Authors.Post();
    }
    // Render receives only the value record, so the author table has to be attached to it
    // beforehand.
    Values->SetDataSet(&Authors);

    LoadTemplates();
    // LangIndex searches FSet and therefore has to follow LoadTemplates.
    const CitationRecord& LangRec = FSet.Rec(Kind, LangIndex(Code));
    QString Message;
    // A refused table is left standing on the offending row, which is where RecNo takes the number
    // for the message from.
    if (!AuthorsValid(Authors, LangRec, Message))
        Fail(csError,
             FormatS(tr_("Author row %s: %s"), {QString::number(Authors.RecNo()), Message}));
    // The window's Create refuses the same entry, with the same message.
    if (!Args.Has(u"--no-check"_s)) {
        // All missing fields are gathered first, so the user learns of them in one go.
        QStringList Missing;
        for (const QString& Label : MissingRequired(*Values))
            Missing.append(NeedsSomethingWritten(Label));
        // Run puts the program name before the message. The separator repeats it, so that each
        // further line starts the same way.
        if (!Missing.isEmpty())
            Fail(csError, Missing.join(u"\ncitomat-cli: "_s));
    }

    QString Text = LangRec.Render(*Values);
    if (WithRef)
        Text = WrapInRef(Text, RefName);
    Print(Text + u'\n');
    return csOk;
}

// Read as files are: UTF-8, UTF-16 by its mark, else Windows-1252, so that a
// text saved by an 8-bit editor keeps its accented letters. What is not read as
// characters is reported.
QString Cli::ReadInput() {
    QByteArray Bytes;
    // An empty reason means that the input was read; any other text is the cause of the failure.
    const QString Reason = ReadLimited(FIn, MaxWholeFileSize, Bytes);
    if (!Reason.isEmpty())
        Fail(csError, FormatS(tr_("Cannot read standard input: %s"), {Reason}));
    DecodedText Decoded = DecodeText(Bytes);
    PrintErr(StrayByteWarnings(Bytes, Decoded.StrayBytes, Decoded.StrayAt));
    if (Decoded.OddByte) {
        Decoded.Text.chop(1); // the U+FFFD that stands for the half character
        PrintErr(OddByteWarning(Bytes, false));
    }
    // The importer gets CR LF whatever the input used; the texts of parameters not found are
    // turned back to plain line feeds before printing.
    return ToCrlf(Decoded.Text);
}

ImportResult Cli::ImportInput(int CurrentLang, const ValueRecords& Values) {
    // Standard input is consumed here, so this can run only once for a command.
    const ImportResult R = ImportCitation(FSet, CurrentLang, ReadInput(), Values);
    if (!R.Matched)
        Fail(csNoMatch, tr_("No citation template that the template file knows was found"));
    return R;
}

int Cli::Import(const CliArgs& Args) {
    NoOperands(Args);
    const QString Code = Args.Value(u"--lang"_s);
    const bool Json = Args.Has(u"--json"_s);
    LoadTemplates();
    // LangIndex makes the same test, but it is not called when --lang is missing, and the default
    // index 0 would then point at nothing.
    if (FSet.LangCount() == 0)
        Fail(csError, TemplateSet::NoLanguageMessage());
    const int Current = Code.isEmpty() ? qMax(0, FSet.IndexOfCode(u"en"_s)) : LangIndex(Code);

    // The kind is known only once a template has matched, so the importer gets an empty record for
    // each kind. Owned keeps them alive while Values holds plain pointers to them.
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    ValueRecords Values;
    for (int K = 0; K < CiteKindCount; ++K) {
        Owned[K] = NewRecord(CiteKind(K));
        Values[K] = Owned[K].get();
    }
    const ImportResult R = ImportInput(Current, Values);
    const CitationRecord& V = *Values[R.Kind];
    const QString Source = FSet.LangCodes().at(R.SourceLang);
    // A tag whose name is empty counts as unnamed: null in the JSON, no line in the text.
    const bool Named = R.HasName && !R.RefName.isEmpty();

    if (Json) {
        QJsonObject Object;
        Object[u"kind"_s] = KindName(R.Kind);
        Object[u"source"_s] = Source;
        Object[u"name"_s] = Named ? QJsonValue(R.RefName) : QJsonValue(QJsonValue::Null);
        QJsonObject Fields;
        for (qsizetype K = 0; K < V.Labels().size(); ++K)
            if (!V.Values().at(K).isEmpty())
                Fields[V.Labels().at(K)] = V.Values().at(K);
        // The row number is appended to the label, so row 2 of a label "L" gets the key "L2".
        for (const CitationRecord::NumberedValue& N : V.MoreRows())
            Fields[V.Labels().at(N.Label) + QString::number(N.Row)] = N.Value;
        Object[u"values"_s] = Fields;
        // Rows up to the last one with a name: the staged rows are padded.
        QJsonArray Rows;
        // Empty rows between filled ones stay in the array, so an author's position is kept.
        for (const AuthorRow& Row : std::span(V.PreGrid).first(FilledRows(V))) {
            QJsonArray Cells;
            for (const QString& Cell : Row)
                Cells.append(Cell);
            Rows.append(Cells);
        }
        // Each author is an array of strings in the order of the parts, with empty strings for the
        // missing ones.
        Object[u"authors"_s] = Rows;
        QJsonArray Missing;
        for (const UnplacedParam& N : R.NotFound)
            Missing.append(QJsonObject{{u"name"_s, N.Name}, {u"value"_s, N.Value}});
        Object[u"not_found"_s] = Missing;
        PrintBytes(QByteArray(QJsonDocument(Object).toJson(QJsonDocument::Compact) + '\n'));
        return csOk;
    }

    Print(u"kind: "_s + KindName(R.Kind) + u"\nsource: "_s + Source + u'\n');
    if (Named)
        Print(u"name: "_s + R.RefName + u'\n');
    for (qsizetype K = 0; K < V.Labels().size(); ++K)
        if (!V.Values().at(K).isEmpty())
            Print(V.Labels().at(K) + u'=' + V.Values().at(K) + u'\n');
    for (const CitationRecord::NumberedValue& N : V.MoreRows())
        Print(V.Labels().at(N.Label) + QString::number(N.Row) + u'=' + N.Value + u'\n');
    // Empty rows are skipped here, but the number still comes from the position: text in rows 0
    // and 2 prints as author 1 and author 3.
    for (int Row = 0; Row < FilledRows(V); ++Row) {
        const AuthorRow& Cells = V.PreGrid[size_t(Row)];
        if (std::all_of(Cells.begin(), Cells.end(), [](const QString& C) { return C.isEmpty(); }))
            continue;
        Print(u"author "_s + QString::number(Row + 1) + u": "_s + Cells[laFirst] + u'|' +
              Cells[laLast] + u'|' + Cells[laAuthor] + u'|' + Cells[laLink] + u'\n');
    }
    if (!R.NotFound.isEmpty())
        Print(tr_("Not found:") + u'\n' + ReplaceAll(R.NotFoundText(), u"\r\n"_s, u"\n"_s) + u'\n');
    return csOk;
}

// Reads the citation with the target as current language, then has the target's record write the
// values. Only the citation goes to standard output; warnings and leftovers go to standard error,
// so the output can be piped on.
int Cli::Translate(const CliArgs& Args) {
    NoOperands(Args);
    const QString Code = Args.Value(u"--to"_s), RefName = Args.Value(u"--ref"_s);
    const bool RefGiven = Args.Has(u"--ref"_s), NoRef = Args.Has(u"--no-ref"_s),
               NoComment = Args.Has(u"--no-comment"_s);
    if (Code.isEmpty())
        Fail(csUsage, tr_("translate needs --to CODE"));
    if (RefGiven && NoRef)
        Fail(csUsage, tr_("--ref and --no-ref exclude each other"));
    LoadTemplates();
    // Settled before standard input is read, so an unknown code fails without waiting for input.
    const int Target = LangIndex(Code);

    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    ValueRecords Values;
    for (int K = 0; K < CiteKindCount; ++K) {
        Owned[K] = NewRecord(CiteKind(K));
        Values[K] = Owned[K].get();
    }
    const ImportResult R = ImportInput(Target, Values);
    CitationRecord& V = *Values[R.Kind];
    AuthorTable Authors;
    // The importer leaves the authors as staged rows in the record. They have to be moved into a
    // table and attached before the check and Render can use them.
    PreGridToTable(V, Authors);
    V.SetDataSet(&Authors);
    const CitationRecord& LangRec = FSet.Rec(R.Kind, Target);

    // A refused author row only brings a warning here, while Render stops on it: the citation
    // already exists, and the translation is still printed.
    QString Message;
    // A template with one parameter for all authors takes every row.
    if (!LangRec.JoinsAuthors() && !AuthorsValid(Authors, LangRec, Message))
        PrintErr(FormatS(tr_("Warning: author row %s: %s (the form would refuse to create this)"),
                         {QString::number(Authors.RecNo()), Message}) +
                 u'\n');
    QString Text = LangRec.Render(V);
    // What the target has no parameter for travels in a hidden comment, so
    // that translating on into an edition that has one loses nothing.
    const CarriedValues Carried = CarriedValues::Unwritten(LangRec, V, Authors);
    // Done before the reference tag is added, because the comment belongs inside the citation and
    // not round the tag.
    if (!NoComment)
        Text = CarriedValues::InsertInto(Text, Carried.Comment());
    // --ref replaces the incoming tag altogether, so its old name and other attributes are dropped
    // even when no new name is given. Without --ref or --no-ref, a tag that came with the citation
    // is rebuilt from its parts, and a citation that had none stays bare.
    if (RefGiven)
        Text = WrapInRef(Text, RefName);
    else if (R.HadRefTag && !NoRef)
        Text = WrapInRef(Text, R.HasName ? R.RefName : QString(), R.RefOther);
    Print(Text + u'\n');

    if (!R.NotFound.isEmpty())
        PrintErr(tr_("Not found:") + u'\n' + ReplaceAll(R.NotFoundText(), u"\r\n"_s, u"\n"_s) +
                 u'\n');
    QStringList Unwritten = UnwrittenValues(LangRec, V, Authors);
    // With the comment in use, only what it could not carry is lost, so the list is replaced by
    // Carried.Left. With --no-comment the full list stands.
    if (!NoComment) {
        Unwritten.clear();
        for (const CarriedValues::Entry& E : Carried.Left)
            Unwritten.append(E.Key + u'=' + E.Value);
    }
    if (!Unwritten.isEmpty())
        PrintErr(FormatS(tr_("Not written in %s:"), {Code}) + u'\n' + Unwritten.join(u'\n') +
                 u'\n');
    return csOk;
}

// Args is a private copy that is eaten from the front: leading options, then the command name, and
// what remains belongs to the command.
int Cli::Run(QStringList Args) {
    try {
        // The loop has no step of its own: TakeOption removes what it read, so the next argument
        // moves into the same place.
        for (qsizetype I = 0; I < Args.size();) {
            const QString A = Args.at(I);
            if (A == u"--help"_s || A == u"-h"_s) {
                Print(UsageText());
                return csOk;
            }
            if (A == u"--version"_s) {
                Print(u"citomat-cli " CITOMAT_VERSION "\n"_s);
                return csOk;
            }
            if (TakeOption(Args, I, u"--templates"_s, FTemplatesFile))
                continue;
            // Ends the leading options, so the argument after it is taken as the command even if
            // it begins with a dash.
            if (A == u"--"_s) {
                Args.removeAt(I);
                break;
            }
            if (A.startsWith(u'-'))
                Fail(csUsage, FormatS(tr_("Unknown option %s"), {A}));
            break;
        }
        if (Args.isEmpty())
            Fail(csUsage, tr_("No command given"));
        const QString Command = Args.takeFirst();
        // A command of the table gets its arguments parsed and its help here.
        FCommand = FindCliCommand(Command);
        // Stays empty for a name outside the table. The branches below dereference it unchecked,
        // so every command they name must have an entry in that table.
        std::optional<CliArgs> Parsed;
        if (FCommand) {
            Parsed.emplace(*FCommand, Args);
            // Answered before any template file is loaded, so the help works even when that file
            // is unusable.
            if (Parsed->HelpAsked()) {
                Print(CommandHelpText(*FCommand));
                return csOk;
            }
        }
        if (Command == u"langs"_s)
            return Langs(*Parsed);
        if (Command == u"render"_s)
            return Render(*Parsed);
        if (Command == u"import"_s)
            return Import(*Parsed);
        if (Command == u"translate"_s)
            return Translate(*Parsed);
        if (Command == u"convert"_s) {
            // This command is given a set that is already loaded, while cite gets a function and
            // loads the set itself after checking its operand.
            LoadTemplates();
            return RunConvertCommand(*Parsed, FSet, FIn, FOut, FErr);
        }
        if (Command == u"cite"_s)
            return RunCiteCommand(
                *Parsed,
                [this](const QString& File) -> const TemplateSet& {
                    // A file named after the command replaces one given before it; an empty name
                    // leaves the earlier choice in force.
                    if (!File.isEmpty())
                        FTemplatesFile = File;
                    LoadTemplates();
                    // The reference stays good for the whole command, since FSet belongs to this
                    // object.
                    return FSet;
                },
                FOut, FErr);
        Fail(csUsage, FormatS(tr_("Unknown command %s"), {Command}));
    } catch (const CliFailure& F) {
        PrintErr(u"citomat-cli: "_s + F.Message + u'\n');
        // Only usage errors bring a hint. It is the command's own once the command is known, and
        // the general one for mistakes before that or an unknown command.
        if (F.Status == csUsage)
            PrintErr(FCommand ? CommandUsageHint(*FCommand)
                              : tr_("Try 'citomat-cli --help'.") + u'\n');
        return F.Status;
    } catch (const CitomatError& E) {
        PrintErr(u"citomat-cli: "_s + E.Message() + u'\n');
        return csError;
    }
    return csUsage;
}

} // namespace

int RunCli(const QStringList& Args, QIODevice& In, QIODevice& Out, QIODevice& Err) {
    Cli Cli(In, Out, Err);
    const int Status = Cli.Run(Args);
    // A lost message turns success into an error, as a warning may have gone unseen. A status that
    // already reports a failure is kept, because it says more.
    return Status == csOk && Cli.ErrFailed() ? int(csError) : Status;
}
