// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a whole article's citations to another language edition: what is
// rewritten, what is kept and why, and, over every article of the corpus and
// every language, that no value is ever lost or changed and that nothing
// outside the calls moves.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "TestConfig.h"
#include "base/CitomatError.h"
#include "base/Translation.h"
#include "citation/TemplateSet.h"
#include "convert/ArticleConversion.h"
#include "files/TypedIniFile.h"
#include "import/CitationImport.h"
#include "support/BuiltInSet.h"
#include "text/LanguageNames.h"
#include "text/TextUtil.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

int Lang(const QString& Code) {
    return BuiltInSet().IndexOfCode(Code);
}

// "name:reason" for each loss, as the cases spell them.
QStringList Losses(const CitationResult& R) {
    QStringList Out;
    for (const ParamLoss& L : R.Losses)
        Out.append(L.Param + u':' + LossKey(L.Kind));
    return Out;
}

// What the import reads from a call: each field by its label, with dates,
// month names and language values in one form whatever the edition wrote, and
// the authors as one list of names, as a template with one parameter for all
// authors holds them.
struct ReadCase {
    bool Matched = false;
    CiteKind Kind = ckWeb;
    int Lang = -1;
    QMap<QString, QString> Fields;
    QString Authors;
    QStringList Unplaced; // parameters with a value that found no place
};

QString Normal(const QString& Label, const QString& Value) {
    static const DateReader Dates = [] {
        QList<QStringList> Months;
        for (const QString& List : BuiltInSet().MonthLists())
            Months.append(List.split(u';'));
        return DateReader(Months);
    }();
    if (IsDateLabel(Label) || Label == u"month"_s) {
        if (const std::optional<WikiDate> D = Dates.Read(Value))
            return FormatS(u"%s-%s-%s"_s, {QString::number(D->Year), QString::number(D->Month),
                                           QString::number(D->Day)});
        if (const std::optional<WikiDate> M = Dates.Read(QString(Value + u" 2000"_s)))
            return u"month "_s + QString::number(M->Month);
    }
    if (Label == u"language"_s) {
        QStringList Codes;
        for (const QString& Item : Value.split(u','))
            Codes.append(LanguageCode(Item.trimmed()).toLower());
        if (!Codes.contains(QString()))
            return Codes.join(u',');
    }
    return Value;
}

ReadCase Read(const QString& Call, int CurrentLang) {
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    ValueRecords Records{};
    for (int K = 0; K < CiteKindCount; ++K) {
        Owned[K] = NewRecord(CiteKind(K));
        Records[K] = Owned[K].get();
    }
    const ImportResult R = ImportCitation(BuiltInSet(), CurrentLang, ToCrlf(Call), Records);
    ReadCase Out;
    Out.Matched = R.Matched;
    Out.Kind = R.Kind;
    Out.Lang = R.SourceLang;
    if (!R.Matched)
        return Out;
    const CitationRecord& V = *Records[R.Kind];
    for (qsizetype K = 0; K < V.Labels().size(); ++K) {
        QString Label = V.Labels().at(K);
        // The work a page or an article belongs to, under its kind's label.
        if (Label == u"booktitle"_s || Label == u"journal"_s)
            Label = u"work"_s;
        if (!V.Values().at(K).isEmpty())
            Out.Fields.insert(Label, V.Values().at(K));
    }
    // A value the target has no parameter of its own for moves to a kindred
    // one: a bare year to the date, a page to the pages, an author list to
    // the author.
    const auto Move = [&Out](const QString& From, const QString& To) {
        if (Out.Fields.contains(From) && !Out.Fields.contains(To))
            Out.Fields.insert(To, Out.Fields.take(From));
    };
    Move(u"year"_s, u"date"_s);
    // A working link is how every edition shows a link without a state.
    if (QStringList{u"live"_s, u"no"_s, u"non"_s, u"nee"_s, u"não"_s, u"nein"_s}.contains(
            Out.Fields.value(u"urlstatus"_s), Qt::CaseInsensitive))
        Out.Fields.remove(u"urlstatus"_s);
    Move(u"page"_s, u"pages"_s);
    for (auto It = Out.Fields.begin(); It != Out.Fields.end(); ++It)
        It.value() = Normal(It.key(), It.value());
    QStringList Names;
    if (Out.Fields.contains(u"vauthors"_s))
        Names.append(Out.Fields.take(u"vauthors"_s));
    for (const AuthorRow& Row : V.PreGrid) {
        QString Name = Row[laAuthor].isEmpty()
                           ? QString(Row[laFirst] + u' ' + Row[laLast]).trimmed()
                           : Row[laAuthor];
        if (!Name.isEmpty() && !Row[laLink].isEmpty())
            Name = u"[["_s + Row[laLink] + u'|' + Name + u"]]"_s;
        if (!Name.isEmpty())
            Names.append(Name);
    }
    Out.Authors = Names.join(u", "_s);
    for (const UnplacedParam& N : R.NotFound)
        if (!TrimBlanks(N.Value).isEmpty())
            Out.Unplaced.append(N.Name);
    return Out;
}

// The text between the outermost citation calls, and the calls themselves.
struct SplitCase {
    QStringList Between;
    QStringList Calls; // every call, nested ones too, in the order of the text
    QList<bool> HasNested;
};

SplitCase Split(const QString& Text) {
    const CitationFinder Finder(BuiltInSet());
    const QList<CitationCall> Calls = Finder.Find(QStringView(Text));
    SplitCase S;
    qsizetype Pos = 0;
    for (int K = 0; K < Calls.size(); ++K) {
        const CitationCall& C = Calls.at(K);
        S.Calls.append(Text.mid(C.Start, C.End - C.Start));
        S.HasNested.append(K + 1 < Calls.size() && Calls.at(K + 1).Parent == K);
        if (C.Parent >= 0)
            continue;
        S.Between.append(Text.mid(Pos, C.Start - Pos));
        Pos = C.End;
    }
    S.Between.append(Text.mid(Pos));
    return S;
}

QString ReadArticle(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(File.readAll());
}

} // namespace

class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void nestedCitations();
    void reportsLinesAndTemplates();
    void utf8AgreesWithUtf16();
    void piecesAgreeWithWhole_data();
    void piecesAgreeWithWhole();
    void piecesStopOnFailure();
    void badBytesStayPut();
    void progressCanStop();
    void stopsInsideOneLargeCitation();
    void unknownTarget();
    void namespacePrefixes();
    void corpusRoundTrip();
};

void TestConvert::convert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("losses");

    const QString Web = u"{{cite web |url=U |title=T |via=V }}"_s;
    QTest::newRow("names change in place, layout and reference tag kept")
        << u"x <ref name=\"s\">{{cite web\n |url=U\n |title=T\n |last=Smith |first=J\n "
           u"|accessdate=2020-01-02\n}}</ref> y"_s
        << u"fr"_s << false
        << u"x <ref name=\"s\">{{Lien web\n |url=U\n |titre=T\n |nom=Smith |prénom=J\n "
           u"|consulté le=2020-01-02\n}}</ref> y"_s
        << QStringList{};
    QTest::newRow("a parameter the target lacks goes into the hidden comment")
        << Web << u"fr"_s << false << u"{{Lien web |url=U |titre=T <!-- citomat: |via=V --> }}"_s
        << QStringList{u"via:carried"_s};
    const QString Commented = u"{{cite web |url=U |title=T |via=V <!-- a note --> }}"_s;
    QTest::newRow("kept for a value that cannot stand in a comment")
        << Commented << u"fr"_s << false << Commented << QStringList{u"via:no_target_name"_s};
    QTest::newRow("lossy drops it and says so")
        << Commented << u"fr"_s << true << u"{{Lien web |url=U |titre=T }}"_s
        << QStringList{u"via:no_target_name"_s};
    QTest::newRow("numbered field without a name in the target")
        << u"{{cite book |title=T |agency=E |editor-last2=X}}"_s << u"fr"_s << false
        << u"{{Ouvrage |titre=T <!-- citomat: |agency=E |editorlast2=X --> }}"_s
        << QStringList{u"agency:carried"_s, u"editor-last2:carried"_s};
    const QString Carried =
        u"{{Literatur |Titel=T |Sammelwerk=J <!-- citomat: |archiveurl=http://a.org "
        u"|archivedate=2020-01-07 |s2cid=5 --> }}"_s;
    QTest::newRow("carried values come back where the target has them")
        << Carried << u"fr"_s << false
        << u"{{Article |titre=T |périodique=J |archiveurl=http://a.org "
           u"|archivedate=2020-01-07 |s2cid=5 }}"_s
        << QStringList{};
    QTest::newRow("in its own language the hidden comment stays")
        << Carried << u"de"_s << false << Carried << QStringList{};
    QTest::newRow("a page where the target has only pages")
        << u"{{cite book |title=T |page=5}}"_s << u"fr"_s << false
        << u"{{Ouvrage |titre=T |passage=5}}"_s << QStringList{};
    QTest::newRow("in its own language nothing changes")
        << u"{{cite web |url=U |page=5 |accessdate=June 2, 2007|work=W|id=|access-date=}}"_s
        << u"en"_s << false
        << u"{{cite web |url=U |page=5 |accessdate=June 2, 2007|work=W|id=|access-date=}}"_s
        << QStringList{};
    QTest::newRow("value spanning lines stays as written")
        << u"{{cite web |url=U |title=One\r\ntwo}}"_s << u"es"_s << false
        << u"{{Cita web |url=U |título=One\r\ntwo}}"_s << QStringList{};
    QTest::newRow("dates and languages in the target's form")
        << u"{{cite web |url=U |date=June 2007 |access-date=27 June 2007 |language=German}}"_s
        << u"de"_s << false
        << u"{{Internetquelle |url=U |datum=2007-06 |abruf=2007-06-27 |sprache=de}}"_s
        << QStringList{};
    QTest::newRow("language names where the target writes names")
        << u"{{Lien web |url=U |titre=T |langue=en |consulté le=15 novembre 2011}}"_s << u"es"_s
        << false
        << u"{{Cita web |url=U |título=T |idioma=inglés |fechaacceso=15 de noviembre de 2011}}"_s
        << QStringList{};
    QTest::newRow("a date that cannot be read is kept and named")
        << u"{{cite web |url=U |access-date=circa 2007}}"_s << u"de"_s << false
        << u"{{Internetquelle |url=U |abruf=circa 2007}}"_s
        << QStringList{u"access-date:date_unread"_s};
    QTest::newRow("two parameters feeding one field")
        << u"{{cite web |url=U |accessdate=2020-01-01 |access-date=2020-01-02}}"_s << u"pt"_s
        << false << u"{{cite web |url=U |accessdate=2020-01-01 |access-date=2020-01-02}}"_s
        << QStringList{u"accessdate:overwritten"_s};
    QTest::newRow("an empty alias after the filled one loses nothing")
        << u"{{cite web |url=U |accessdate=2020-01-02 |access-date= }}"_s << u"fr"_s << false
        << u"{{Lien web |url=U |consulté le=2020-01-02 }}"_s << QStringList{};
    QTest::newRow("a name as the wiki reads it")
        << u"{{ Template:Cite_web<!-- c --> |url=U}}"_s << u"fr"_s << false
        << u"{{ Lien web |url=U}}"_s << QStringList{};
    QTest::newRow("the same value twice loses nothing")
        << u"{{cite web|url=U|title=T|title=T}}"_s << u"fr"_s << false
        << u"{{Lien web|url=U|titre=T|titre=T}}"_s << QStringList{};
    QTest::newRow("an empty alias beside a filled one goes, unknown empty ones too")
        << u"{{cite web|url=U|archive-url=|bogus=|access-date=|accessdate=2020-01-01 |}}"_s
        << u"it"_s << false << u"{{Cita web|url=U|urlarchivio=|accesso=2020-01-01 |}}"_s
        << QStringList{};
    QTest::newRow("parameter without a name")
        << u"{{cite web|U|title=T}}"_s << u"en"_s << false << u"{{cite web|U|title=T}}"_s
        << QStringList{u"U:unplaced"_s};
    QTest::newRow("every author in the one parameter of the target")
        << u"{{cite web|url=U|author=A|last2=L|first2=F|author-link2=Lk}}"_s << u"de"_s << false
        << u"{{Internetquelle|url=U|autor=A, [[Lk|F L]]}}"_s << QStringList{};
    QTest::newRow("authors past the ninth")
        << u"{{cite journal|title=T|last12=L|first12=F|author3-link=X}}"_s << u"it"_s << false
        << u"{{Cita pubblicazione|titolo=T|cognome12=L|nome12=F|wkautore3=X}}"_s << QStringList{};
    QTest::newRow("author rows keep their numbers across a gap")
        << u"{{cite book|title=T|last=A|last3=C}}"_s << u"it"_s << false
        << u"{{Cita libro|titolo=T|cognome=A|cognome3=C}}"_s << QStringList{};
    QTest::newRow("month name translated")
        << u"{{cite journal|title=T|year=2001|month=March}}"_s << u"fr"_s << false
        << u"{{Article|titre=T|année=2001|mois=mars}}"_s << QStringList{};
    QTest::newRow("template name shared by two languages")
        << u"{{Cita web|url=U|título=T}}"_s << u"it"_s << false << u"{{Cita web|url=U|titolo=T}}"_s
        << QStringList{};
    // Conversion edits names in place and never renders values: a value
    // written with {{!}} or entities stays byte for byte, not escaped again.
    QTest::newRow("escaped bars stay as written")
        << u"{{cite web |url=U?a=1%7C2 |title=A {{!}} B &#124; C &#125;&#125; }}"_s << u"fr"_s
        << false << u"{{Lien web |url=U?a=1%7C2 |titre=A {{!}} B &#124; C &#125;&#125; }}"_s
        << QStringList{};
    QTest::newRow("escaped bars in its own language")
        << u"{{cite web |url=U |title=A {{!}} B}}"_s << u"en"_s << false
        << u"{{cite web |url=U |title=A {{!}} B}}"_s << QStringList{};
    QTest::newRow("escaped bars in authors joined into one parameter")
        << u"{{cite web|url=U|last=A {{!}} B|first=F|author2=C {{!}} D}}"_s << u"de"_s << false
        << u"{{Internetquelle|url=U|autor=F A {{!}} B, C {{!}} D}}"_s << QStringList{};
    QTest::newRow("closing braces in a comment stay in their value")
        << u"{{cite web|url=U<!-- }} -->|title=T}}"_s << u"fr"_s << false
        << u"{{Lien web|url=U<!-- }} -->|titre=T}}"_s << QStringList{};
}

void TestConvert::convert() {
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(bool, lossy);
    QFETCH(QString, expected);
    QFETCH(QStringList, losses);
    ConvertOptions Options;
    Options.Lossy = lossy;
    const ConvertResult R = ConvertArticle(BuiltInSet(), Lang(target), text, Options);
    QCOMPARE(R.Text, expected);
    QCOMPARE(R.Report.Found, 1);
    QCOMPARE(R.Report.Citations.size(), 1);
    const CitationResult& C = R.Report.Citations.first();
    QCOMPARE(Losses(C), losses);
    const bool Blocking = std::any_of(losses.cbegin(), losses.cend(), [](const QString& L) {
        return !L.endsWith(u":date_unread"_s) && !L.endsWith(u":carried"_s);
    });
    const CitationOutcome Outcome = !Blocking          ? CitationOutcome::Converted
                                    : expected == text ? CitationOutcome::Kept
                                                       : CitationOutcome::Lossy;
    QCOMPARE(OutcomeKey(C.Outcome), OutcomeKey(Outcome));
    QCOMPARE(R.Report.Converted + R.Report.Kept + R.Report.Lossy, 1);
}

// A citation inside another is converted on its own, whether the one around it
// is rewritten or kept, and the one around it is then read with its new text.
// Nesting without end stops being taken apart, instead of exhausting the stack.
void TestConvert::nestedCitations() {
    const QString Kept = u"{{cite web|url=U|quote={{cite book|title=B}}|unknown=A}}"_s;
    ConvertResult R = ConvertArticle(BuiltInSet(), Lang(u"fr"_s), Kept, {});
    QCOMPARE(R.Text, u"{{cite web|url=U|quote={{Ouvrage|titre=B}}|unknown=A}}"_s);
    QCOMPARE(R.Report.Found, 2);
    QCOMPARE(R.Report.Kept, 1);
    QCOMPARE(R.Report.Converted, 1);

    const QString Both = u"{{cite web|url=U|quote={{cite book|title=B}}}}"_s;
    R = ConvertArticle(BuiltInSet(), Lang(u"fr"_s), Both, {});
    QCOMPARE(R.Text, u"{{Lien web|url=U|citation={{Ouvrage|titre=B}}}}"_s);
    QCOMPARE(R.Report.Converted, 2);

    const QString Deep = u"{{cite web|title="_s.repeated(5000) + u"x"_s + u"}}"_s.repeated(5000);
    R = ConvertArticle(BuiltInSet(), Lang(u"fr"_s), Deep, {});
    QCOMPARE(R.Report.Found, 5000);
    // The outer 33 levels are rewritten; the rest stay inside the 33rd as written.
    QCOMPARE(R.Report.Converted, 33);
    QCOMPARE(R.Report.Kept, 5000 - 33);
    QCOMPARE(R.Report.Citations.last().Losses.first().Kind, LossKind::TooDeep);
    QVERIFY(R.Text.startsWith(u"{{Lien web|titre={{Lien web|titre="_s));
    QVERIFY(R.Text.contains(u"{{cite web|title="_s.repeated(5000 - 33) + u"x"_s));
}

void TestConvert::reportsLinesAndTemplates() {
    const QString Text = u"a\r\nb\n<ref>{{Cite Web|url=U|foo=1}}</ref>\n\n{{cite book\n|title=T}} "
                         u"{{cite news|title=N|bar=2}}"_s;
    const ConvertResult R = ConvertArticle(BuiltInSet(), Lang(u"en"_s), Text, {});
    QCOMPARE(R.Report.Citations.size(), 3);
    const CitationResult& First = R.Report.Citations.at(0);
    QCOMPARE(First.Line, 3);
    QCOMPARE(First.Template, u"Cite Web"_s);
    QCOMPARE(Text.mid(First.Start, First.End - First.Start), u"{{Cite Web|url=U|foo=1}}"_s);
    QCOMPARE(R.Report.Citations.at(1).Line, 5);
    QCOMPARE(R.Report.Citations.at(2).Line, 6);
    QCOMPARE(R.Report.Citations.at(2).Template, u"cite news"_s);
    QCOMPARE(Losses(R.Report.Citations.at(2)), QStringList{u"bar:unplaced"_s});
    QCOMPARE(R.Report.Kept, 2);
    QCOMPARE(R.Report.Converted, 1);

    // Enough citations to be shared out in many pieces, each numbering its own
    // lines: the numbers must still run on across them.
    QString Long;
    QList<int> Expected;
    int Line = 1;
    for (int I = 0; I < 500; ++I) {
        const int Blank = I % 3;
        Long += u"text\n"_s.repeated(Blank);
        Line += Blank;
        Long += u"<ref>{{cite web|url=U|bad=1}}</ref> {{cite book|title="_s + QString::number(I) +
                u"}}\n"_s;
        Expected << Line << Line;
        ++Line;
    }
    const ConvertResult L = ConvertArticle(BuiltInSet(), Lang(u"en"_s), Long, {});
    QList<int> Lines;
    for (const CitationResult& C : L.Report.Citations)
        Lines << C.Line;
    QCOMPARE(Lines, Expected);
}

// The byte path must give exactly what decoding, converting and encoding give.
void TestConvert::utf8AgreesWithUtf16() {
    const QDir Dir(QStringLiteral(CITOMAT_TEST_DATA_DIR "/corpus/articles"));
    for (const QString& Name : {u"es-Literatura_victoriana.wiki"_s, u"de-Berlin.wiki"_s,
                                u"en-Windows_10_version_history.wiki"_s}) {
        QFile File(Dir.filePath(Name));
        QVERIFY2(File.open(QIODevice::ReadOnly), qPrintable(Name));
        const QByteArray Bytes = File.readAll();
        const ConvertResult Text =
            ConvertArticle(BuiltInSet(), Lang(u"fr"_s), QString::fromUtf8(Bytes), {});
        const ConvertUtf8Result Utf8 =
            ConvertArticleUtf8(BuiltInSet(), Lang(u"fr"_s), QByteArrayView(Bytes), {});
        QVERIFY2(Utf8.Utf8 == Text.Text.toUtf8(), qPrintable(Name));
        QCOMPARE(Utf8.Report.Found, Text.Report.Found);
        QCOMPARE(Utf8.Report.Converted, Text.Report.Converted);
        QVERIFY(Text.Report.Converted > 0);
    }
}

void TestConvert::piecesAgreeWithWhole_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pieceSize");         // bytes taken in at a time
    QTest::addColumn<int>("readSize");          // at most this many bytes come from one read
    QTest::addColumn<bool>("severalStretches"); // the text is passed on in more than one stretch

    const QByteArray Web = "{{cite web|url=U|title=T|accessdate=2020-01-02}}";
    QTest::newRow("empty") << QByteArray() << 8 << 3 << false;
    QTest::newRow("no citation") << QByteArray("plain text\nmore\n") << 4 << 1 << false;
    QTest::newRow("citation across stretches") << "ab\n" + Web + "\ncd\n" + Web + Web + "\n"
                                               << 8 << 5 << true;
    QTest::newRow("boundaries inside UTF-8 sequences")
        << QByteArray("x\xc3\xa9\n{{cite web|url=U|title=T\xc3\xa9t\xc3\xa9}}\n\xe2\x82\xac"
                      "\n\xf0\x9f\x98\x80{{cite web|url=V}}\xc3\xb1")
        << 3 << 2 << true;
    QTest::newRow("boundaries inside CR LF")
        << "a\r\n{{cite web\r\n|url=U\r\n|title=T}}\r\n\r\n" + Web + "\r\n"
        << 2 << 3 << true;
    QTest::newRow("nested citations over lines")
        << "x\n{{cite book|title=A\n|quote={{cite web|url=U\n|title=B}}\n}}\n" + Web << 6 << 4
        << true;
    QTest::newRow("brace left open, then citations")
        << "{{ open\n" + Web + "\n" + Web + "\n}} shut\n" + Web + "\n"
        << 8 << 7 << false;
    QTest::newRow("tag closed far on")
        << "<nowiki>\n" + Web + "\n" + QByteArray("line\n").repeated(50) + "</nowiki>\n" + Web << 16
        << 9 << false;
    QTest::newRow("reference never closed") << "a\n<ref>\n" + Web + "\n" + Web << 8 << 64 << false;
    QTest::newRow("comment never closed") << "a\n<!--\n" + Web + "\n" + Web << 8 << 64 << false;
    QTest::newRow("kept and lossy entries in order")
        << QByteArray("{{cite web|url=U|via=<!-- c -->V}}\n{{cite web|url=U|bogus=1}}\n")
               .repeated(40)
        << 50 << 33 << true;
    const QDir Dir(QStringLiteral(CITOMAT_TEST_DATA_DIR "/corpus/articles"));
    QByteArray All;
    for (const QString& Name : Dir.entryList({u"*.wiki"_s}, QDir::Files, QDir::Name)) {
        QFile File(Dir.filePath(Name));
        QVERIFY(File.open(QIODevice::ReadOnly));
        All += File.readAll();
    }
    QTest::newRow("corpus articles, small stretches") << All.left(300000) << 4096 << 1000 << true;
    QTest::newRow("corpus articles, large stretches") << All << 256 * 1024 << 100000 << true;
}

// An article read in pieces converts to the same bytes and the same report as
// the article at once, with the report's entries in the order of the text.
void TestConvert::piecesAgreeWithWhole() {
    QFETCH(QByteArray, text);
    QFETCH(int, pieceSize);
    QFETCH(int, readSize);
    QFETCH(bool, severalStretches);
    const ConvertUtf8Result Whole =
        ConvertArticleUtf8(BuiltInSet(), Lang(u"fr"_s), QByteArrayView(text), {});
    QVERIFY(!Whole.Cancelled);

    ConvertOptions Options;
    Options.PieceSize = pieceSize;
    qsizetype Pos = 0;
    const Utf8Source Source = [&](char* Buffer, qsizetype Room) {
        const qsizetype Count = std::min({Room, qsizetype(readSize), text.size() - Pos});
        std::memcpy(Buffer, text.constData() + Pos, size_t(Count));
        Pos += Count;
        return Count;
    };
    QByteArray Out;
    const Utf8Sink Sink = [&Out](QByteArrayView Piece) {
        Out.append(Piece);
        return true;
    };
    QList<CitationResult> Entries;
    int Stretches = 0;
    const StretchReportSink StretchSink = [&](const ConvertReport& StretchReport) {
        ++Stretches;
        Entries.append(StretchReport.Citations);
        return true;
    };
    ConvertReport Totals;
    int Reports = 0;
    QVERIFY(ConvertUtf8Stream(BuiltInSet(), Lang(u"fr"_s), Source, Options, Sink, StretchSink,
                              Totals, text.size(), [&](qsizetype, qsizetype) {
                                  ++Reports;
                                  return true;
                              }));
    QVERIFY(Out == Whole.Utf8);
    QCOMPARE(Totals.Found, Whole.Report.Found);
    QCOMPARE(Totals.Converted, Whole.Report.Converted);
    QCOMPARE(Totals.Kept, Whole.Report.Kept);
    QCOMPARE(Totals.Lossy, Whole.Report.Lossy);
    QVERIFY(Totals.Citations.isEmpty());
    QCOMPARE(Entries.size(), Whole.Report.Citations.size());
    for (qsizetype K = 0; K < Entries.size(); ++K) {
        const CitationResult &A = Entries.at(K), &B = Whole.Report.Citations.at(K);
        QCOMPARE(A.Start, B.Start);
        QCOMPARE(A.End, B.End);
        QCOMPARE(A.Line, B.Line);
        QCOMPARE(A.Template, B.Template);
        QCOMPARE(int(A.Outcome), int(B.Outcome));
        QCOMPARE(Losses(A), Losses(B));
    }
    if (severalStretches)
        QVERIFY2(Stretches > 1, "read in more than one stretch");
    QVERIFY(Reports > 0);
}

// A read that fails, a write that fails and Stopped each end the conversion
// with false, whatever the stretch.
void TestConvert::piecesStopOnFailure() {
    const QByteArray Text = "{{cite web|url=U|title=T}}\n"_ba.repeated(2000);
    for (const int FailAt : {0, 1, 700, 40000}) {
        for (const int What : {0, 1, 2}) {
            ConvertOptions Options;
            Options.PieceSize = 1024;
            qsizetype Pos = 0, Written = 0;
            std::atomic<bool> Stop{false};
            if (What == 2)
                Options.Stopped = [&Stop] { return Stop.load(); };
            const Utf8Source Source = [&](char* Buffer, qsizetype Room) -> qsizetype {
                if (What == 0 && Pos >= FailAt)
                    return -1; // the input ended short of its size
                const qsizetype Count = std::min(Room, Text.size() - Pos);
                std::memcpy(Buffer, Text.constData() + Pos, size_t(Count));
                Pos += Count;
                return Count;
            };
            const Utf8Sink Sink = [&](QByteArrayView Piece) {
                Written += Piece.size();
                if (What == 2 && Written >= FailAt)
                    Stop = true;
                return !(What == 1 && Written >= FailAt);
            };
            ConvertReport Totals;
            QVERIFY2(
                !ConvertUtf8Stream(BuiltInSet(), Lang(u"fr"_s), Source, Options, Sink, {}, Totals),
                qPrintable(QString::number(FailAt) + u' ' + QString::number(What)));
        }
    }
}

// Bytes that are not UTF-8 are copied through; a call that holds some is kept.
void TestConvert::badBytesStayPut() {
    const QByteArray Bytes =
        "\xff before {{cite web|url=U|title=\xe9t\xe9}} {{cite web|url=V}} \xc3";
    const ConvertUtf8Result R =
        ConvertArticleUtf8(BuiltInSet(), Lang(u"fr"_s), QByteArrayView(Bytes), {});
    QCOMPARE(R.Utf8,
             QByteArray("\xff before {{cite web|url=U|title=\xe9t\xe9}} {{Lien web|url=V}} \xc3"));
    QCOMPARE(R.Report.Kept, 1);
    QCOMPARE(Losses(R.Report.Citations.first()), QStringList{u":unreadable"_s});
}

void TestConvert::progressCanStop() {
    const QString Text = u"<ref>{{cite web|url=U|title=T}}</ref> text\n"_s.repeated(100000);
    int Reports = 0;
    qsizetype Last = 0;
    const ConvertResult Done =
        ConvertArticle(BuiltInSet(), Lang(u"de"_s), Text, {}, [&](qsizetype D, qsizetype T) {
            ++Reports;
            Last = D * 1000 / T;
            return true;
        });
    QVERIFY(!Done.Cancelled);
    QVERIFY(Reports > 10);
    QCOMPARE(Last, 1000);
    QCOMPARE(Done.Report.Converted, 100000);

    const ConvertResult Stopped = ConvertArticle(BuiltInSet(), Lang(u"de"_s), Text, {},
                                                 [](qsizetype D, qsizetype) { return D < 500; });
    QVERIFY(Stopped.Cancelled);
    QVERIFY(Stopped.Text.isEmpty());
}

// A name with an edition's own namespace prefix is read through it.
// One outermost citation holding thousands of nested ones is one piece of
// work; a request to stop is still heard between its citations, from another
// thread as well, and ends the conversion long before its end.
void TestConvert::stopsInsideOneLargeCitation() {
    const int Nested = 20000;
    const QString Text =
        u"{{cite web|title="_s.repeated(Nested) + u"x"_s + u"}}"_s.repeated(Nested);
    std::atomic<int> Asked{0};
    ConvertOptions Options;
    Options.Stopped = [&Asked] { return ++Asked > 50; };
    const ConvertResult R = ConvertArticle(BuiltInSet(), 3, Text, Options);
    QVERIFY(R.Cancelled);
    QVERIFY(R.Text.isEmpty());
    // Asked at least once per nested citation until it said stop, then hardly more.
    QVERIFY2(Asked > 50 && Asked < 200, qPrintable(QString::number(Asked)));
}

void TestConvert::namespacePrefixes() {
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[Languages]\nLangsCount=2\nLangs0=de:Deutsch\nLangs1=en:English\n"
                u"[Edition-de]\nprefixes=Vorlage\n"
                u"[CiteWeb-de]\nini=Internetquelle\nurl=url\n"
                u"[CiteWeb-en]\nini=cite web\nurl=url\n"_s);
    TemplateSet Set;
    Set.Load(Ini);
    const ConvertResult R = ConvertArticle(Set, 1, u"x {{Vorlage:Internetquelle|url=U}}"_s, {});
    QCOMPARE(R.Text, u"x {{cite web|url=U}}"_s);
    QCOMPARE(R.Report.Converted, 1);
}

void TestConvert::unknownTarget() {
    QVERIFY_THROWS_EXCEPTION(IndexError, ConvertArticle(BuiltInSet(), 99, u"x"_s, {}));
}

// Every article of the corpus to every language, and back: outside the calls
// nothing moves; every call keeps every value, or is kept whole with a reason.
void TestConvert::corpusRoundTrip() {
    const TemplateSet& Set = BuiltInSet();
    const QDir Dir(QStringLiteral(CITOMAT_TEST_DATA_DIR "/corpus/articles"));
    const QStringList Files = Dir.entryList({u"*.wiki"_s}, QDir::Files, QDir::Name);
    QCOMPARE(Files.size(), 39);

    QStringList Faults;
    int Converted = 0, Kept = 0;
    // Citations whose template the target edition has, and how many of them
    // were rewritten.
    int Rewritable = 0, Rewritten = 0;
    ConvertOptions LossyOptions;
    LossyOptions.Lossy = true;
    // Checks one conversion From -> To of the same article; values are read
    // with language Current on both sides.
    auto Compare = [&](const QString& Where, const QString& From, const QString& To, int Current) {
        const SplitCase A = Split(From), B = Split(To);
        if (A.Between != B.Between || A.Calls.size() != B.Calls.size()) {
            Faults << Where + u": text outside the calls changed"_s;
            return;
        }
        for (qsizetype K = 0; K < A.Calls.size(); ++K) {
            if (A.Calls[K] == B.Calls[K] || A.HasNested[K])
                continue;
            // Read back, every field holds what it held, in the target's form.
            const ReadCase RA = Read(A.Calls[K], Current), RB = Read(B.Calls[K], Current);
            if (!RB.Matched || RA.Fields != RB.Fields || RA.Authors != RB.Authors ||
                !RB.Unplaced.isEmpty())
                Faults << Where + u": read back differently: "_s + A.Calls[K] + u" -> "_s +
                              B.Calls[K];
        }
    };
    auto CheckReport = [&](const QString& Where, const QString& From, const ConvertResult& R) {
        for (const CitationResult& C : R.Report.Citations) {
            if (C.Outcome == CitationOutcome::Kept && C.Losses.isEmpty())
                Faults << Where + u": kept without a reason at line "_s + QString::number(C.Line);
            // A date it cannot read and a value kept in the hidden comment are
            // only named; anything else lost keeps the call.
            const bool Lost =
                std::any_of(C.Losses.cbegin(), C.Losses.cend(), [](const ParamLoss& L) {
                    return L.Kind != LossKind::DateUnread && L.Kind != LossKind::Carried;
                });
            if (C.Outcome == CitationOutcome::Converted && Lost)
                Faults << Where + u": converted with losses at line "_s + QString::number(C.Line);
            const bool NoTemplate =
                C.Losses.size() == 1 && C.Losses.first().Kind == LossKind::NoTemplate;
            if (!Where.endsWith(u" and back"_s) && !NoTemplate) {
                ++Rewritable;
                Rewritten += C.Outcome == CitationOutcome::Converted;
            }
            const QStringView Call = QStringView(From).sliced(C.Start, C.End - C.Start);
            if (!Call.startsWith(u"{{") || !Call.endsWith(u"}}") || !Call.contains(C.Template))
                Faults << Where + u": wrong extent at line "_s + QString::number(C.Line);
        }
        Converted += R.Report.Converted;
        Kept += R.Report.Kept;
        if (R.Report.Lossy != 0)
            Faults << Where + u": lossy without being asked"_s;
    };

    for (const QString& File : Files) {
        const QString Original = ReadArticle(Dir.filePath(File));
        QVERIFY2(!Original.isEmpty(), qPrintable(File));
        const int Own = Set.IndexOfCode(File.section(u'-', 0, 0));
        QVERIFY2(Own >= 0, qPrintable(File));
        // The six editions the articles come from.
        for (int Target = 0; Target < 6; ++Target) {
            const QString Where = File + u" -> "_s + Set.LangCodes().at(Target);
            const ConvertResult There = ConvertArticle(Set, Target, Original, {});
            CheckReport(Where, Original, There);
            Compare(Where, Original, There.Text, Target);
            // Lossy, every call is rewritten: the walk that weighs a call and
            // the import that fills it agree on all of them. Only a kind the
            // target has no template for (nl and pl have no news template)
            // still keeps its call.
            const ConvertResult Lossy = ConvertArticle(Set, Target, Original, LossyOptions);
            int NoTemplate = 0;
            for (const CitationResult& C : Lossy.Report.Citations)
                NoTemplate += C.Outcome == CitationOutcome::Kept && C.Losses.size() == 1 &&
                              C.Losses.front().Kind == LossKind::NoTemplate;
            if (Lossy.Report.Kept != NoTemplate ||
                Lossy.Report.Converted != There.Report.Converted ||
                Lossy.Report.Lossy + NoTemplate != There.Report.Kept)
                Faults << Where + u": lossy conversion kept "_s +
                              QString::number(Lossy.Report.Kept - NoTemplate) + u" calls"_s;
            if (Target == Own) {
                // A citation already in the article's own language stays as written.
                const SplitCase A = Split(Original), B = Split(There.Text);
                for (qsizetype K = 0; K < A.Calls.size() && K < B.Calls.size(); ++K)
                    if (A.Calls[K] != B.Calls[K] && Read(A.Calls[K], Own).Lang == Own)
                        Faults << Where + u": changed in its own language: "_s + A.Calls[K];
                continue;
            }
            const ConvertResult Back = ConvertArticle(Set, Own, There.Text, {});
            CheckReport(Where + u" and back"_s, There.Text, Back);
            Compare(Where + u" and back"_s, Original, Back.Text, Own);
        }
    }
    qInfo("%d citations converted, %d kept, over every article and language", Converted, Kept);
    qInfo("%d of %d citations whose template the target has were rewritten (%.1f %%)", Rewritten,
          Rewritable, 100.0 * Rewritten / Rewritable);
    for (const QString& F : Faults.mid(0, 30))
        qWarning("%s", qPrintable(F));
    QVERIFY2(Faults.isEmpty(), qPrintable(QString::number(Faults.size()) + u" faults"_s));
    QVERIFY(Converted > 10000);
    // What the target has no parameter for travels in the hidden comment; the
    // rest hold parameters the template file does not know, more authors than
    // the target allows, or values that cannot stand in a comment.
    QVERIFY(Rewritten >= Rewritable * 95 / 100);
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
