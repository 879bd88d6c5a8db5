// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a whole template file: languages, month lists, records, shared names,
// namespace prefixes, and the keys that template names are compared by.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/CitomatError.h"
#include "citation/TemplateName.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"
#include "support/RecordingMessageSink.h"

using namespace Qt::StringLiterals;

namespace {

// The text takes the same SetText and Load path for nearly every test here, so no file on disk is
// needed. The set is returned by value and stays usable after the local TypedIniFile is gone.
TemplateSet LoadText(const QString& Text) {
    TypedIniFile Ini{QString()};
    Ini.SetText(Text);
    TemplateSet Set;
    Set.Load(Ini);
    return Set;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, and Qt
// Test runs that slot once per row. A column's name and type must match the QFETCH that reads it,
// or the test aborts at run time.
class TestTemplateset : public QObject {
    Q_OBJECT

private slots:
    void languagesAndMonths();
    void sharedNames_data();
    void sharedNames();
    void indexErrors();
    void nameKeys_data();
    void nameKeys();
    void badFiles_data();
    void badFiles();
    void invalidUtf8File();
    void namesThatBreakMarkup_data();
    void namesThatBreakMarkup();
};

void TestTemplateset::languagesAndMonths() {
    // Langs0 holds two colons and is split at the first, so the name keeps the second. Langs1 has
    // no colon and no month list. Both gaps must come back as empty strings in their place, so
    // that one index means the same language in every list.
    const TemplateSet Set = LoadText(u"[Languages]\nLangsCount=3\n"
                                     u"Langs0=en:English: the language\n"
                                     u"Langs1=xx\n"
                                     u"Langs2=fr:Français\n"
                                     u"[Months]\nen=January;February\nfr=janvier;février\n"
                                     u"[CiteWeb-fr]\nini=Lien web\ntitle=titre\n"
                                     u"[CiteBook-en]\nini=cite book\n"_s);
    QCOMPARE(Set.LangCount(), 3);
    QCOMPARE(Set.LangNames(), QStringList({u"English: the language"_s, QString(), u"Français"_s}));
    QCOMPARE(Set.LangCodes(), QStringList({u"en"_s, u"xx"_s, u"fr"_s}));
    QCOMPARE(Set.MonthLists(),
             QStringList({u"January;February"_s, QString(), u"janvier;février"_s}));
    // Only web-fr and book-en have a section, yet every kind must hold three records. Callers can
    // then pair any kind with any language index without asking whether the file had a section for
    // it.
    for (int K = 0; K < CiteKindCount; ++K) {
        QCOMPARE(Set.Records(CiteKind(K)).size(), size_t(3));
        QCOMPARE(Set.Rec(CiteKind(K), 2).Kind(), CiteKind(K));
        QCOMPARE(Set.Rec(CiteKind(K), 1).Lang(), u"xx"_s);
    }
    QCOMPARE(Set.Rec(ckWeb, 2).GetVal(u"title"_s), u"titre"_s);
    QCOMPARE(Set.Rec(ckBook, 0).TemplateNames(), QStringList{u"cite book"_s});
    QCOMPARE(Set.IndexOfCode(u"fr"_s), 2);
    // A code the file does not list gives -1, which is not a valid index for Rec.
    QCOMPARE(Set.IndexOfCode(u"de"_s), -1);
}

// A mark string is read by language index: "110" says that the records of a and b share a name
// with another language and that the record of c does not.
void TestTemplateset::sharedNames_data() {
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QString>("webMarks"); // OtherRec of the web records, one char each
    QTest::addColumn<QString>("journalMarks");
    QTest::newRow("same name in other letter case")
        << u"[CiteWeb-a]\nini=Cite web\n[CiteWeb-b]\nini=cite WEB\n[CiteWeb-c]\nini=own\n"_s
        << u"110"_s << u"000"_s;
    // The match is between the second name of a and the third of c, so comparing only first names
    // would miss it. Language b has no section and stays unmarked.
    QTest::newRow("shared through a later name")
        << u"[CiteWeb-a]\nini=x;cite web\n[CiteWeb-c]\nini=y;z;CITE web\n"_s << u"101"_s
        << u"000"_s;
    QTest::newRow("three languages") << u"[CiteWeb-a]\nini=w\n[CiteWeb-b]\nini=w\n"
                                        u"[CiteWeb-c]\nini=w\n"_s
                                     << u"111"_s << u"000"_s;
    // The web record of a holds the same name as two journal records, but names are compared
    // within one kind. So web gives 000 and journal 011.
    QTest::newRow("only the same kind counts")
        << u"[CiteWeb-a]\nini=Literatur\n[CiteJournal-b]\nini=Literatur\n"
           u"[CiteJournal-c]\nini=literatur\n"_s
        << u"000"_s << u"011"_s;
    // Both names come down to "cite web": the underscore and the double space count as one space,
    // and the prefix is dropped although no section here lists prefixes.
    QTest::newRow("same name as the wiki reads it")
        << u"[CiteWeb-a]\nini=Cite_web\n[CiteWeb-b]\nini=Template:cite  web\n"_s << u"110"_s
        << u"000"_s;
    // The two spellings in a are one name, but both belong to the same record. A mark needs a
    // second language, so counting names without noting their record would fail here.
    QTest::newRow("a name repeated within one record")
        << u"[CiteWeb-a]\nini=w;W\n[CiteWeb-b]\nini=v\n"_s << u"000"_s << u"000"_s;
}

void TestTemplateset::sharedNames() {
    QFETCH(QString, sections);
    QFETCH(QString, webMarks);
    QFETCH(QString, journalMarks);
    // The language list is the same for every row, and a row adds only its record sections. A
    // language without a section still has a record, so the loop below can ask for all three.
    const TemplateSet Set =
        LoadText(u"[Languages]\nLangsCount=3\nLangs0=a:A\nLangs1=b:B\nLangs2=c:C\n"_s + sections);
    QString Web, Journal;
    for (int L = 0; L < 3; ++L) {
        Web += Set.Rec(ckWeb, L).OtherRec ? u'1' : u'0';
        Journal += Set.Rec(ckJournal, L).OtherRec ? u'1' : u'0';
    }
    QCOMPARE(Web, webMarks);
    QCOMPARE(Journal, journalMarks);
}

void TestTemplateset::indexErrors() {
    const TemplateSet Empty = LoadText(QString());
    QCOMPARE(Empty.LangCount(), 0);
    // The message is compared too, so the exception is caught by hand. QFAIL is reached only if
    // Rec returns instead of throwing.
    try {
        Empty.Rec(ckWeb, 0);
        QFAIL("no language");
    } catch (const IndexError& E) {
        QCOMPARE(E.Message(), u"No language is selected: the template file lists no languages"_s);
    }
    const TemplateSet One = LoadText(u"[Languages]\nLangsCount=1\nLangs0=en:English\n"_s);
    // With one language the only valid index is 0. One past the end and a negative index must both
    // throw rather than read outside the list.
    QVERIFY_THROWS_EXCEPTION(IndexError, One.Rec(ckNews, 1));
    QVERIFY_THROWS_EXCEPTION(IndexError, One.Rec(ckNews, -1));
}

// The prefixes of every edition, and names read through them.
void TestTemplateset::nameKeys_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("key"); // empty: no template
    QTest::newRow("letter case, the first letter as the others") << u"cITE Web"_s << u"cite web"_s;
    // The line break here is at the end and is trimmed with the blanks. A line break between
    // words, as in a later row, makes the name no template at all.
    QTest::newRow("underscores, tabs and runs of spaces") << u" cite_ \t_web\n"_s << u"cite web"_s;
    // The no-break space and the ideographic space together become one plain space, while the
    // direction marks at both ends vanish without leaving one.
    QTest::newRow("spaces the wiki reads as spaces, direction marks")
        << u"\u200Ecite\u00A0\u3000web\u200F"_s << u"cite web"_s;
    // The closed comments go and one space is left between the words. The open comment runs to the
    // end of the text and takes its content with it.
    QTest::newRow("comments, one never closed")
        << u"<!--a-->cite <!-- | -->web<!-- b"_s << u"cite web"_s;
    QTest::newRow("a comment joins what is around it") << u"cite<!---->web"_s << u"citeweb"_s;
    QTest::newRow("the template namespace") << u"Template:Cite web"_s << u"cite web"_s;
    // Blanks and underscores before the colon are dropped before the prefix is compared, so
    // "template _" still matches "template".
    QTest::newRow("spaces around the colon") << u"template _: cite web"_s << u"cite web"_s;
    QTest::newRow("an edition's namespace") << u"VORLAGE:Internetquelle"_s << u"internetquelle"_s;
    QTest::newRow("written with its colon") << u"modèle:Lien web"_s << u"lien web"_s;
    // Only the first prefix is taken off. What follows is an ordinary name that happens to hold a
    // colon, so the key is "template:x" and not "x".
    QTest::newRow("one prefix only") << u"Vorlage:Template:x"_s << u"template:x"_s;
    QTest::newRow("another namespace stays") << u"Help:x"_s << u"help:x"_s;
    // A leading colon points to the main namespace, so the key is empty. If a template prefix
    // follows the colon, as in the next row, the name is a template again.
    QTest::newRow("a page of the main namespace") << u":cite web"_s << QString();
    QTest::newRow("the template namespace after one") << u":Template:x"_s << u"x"_s;
    QTest::newRow("a line break inside") << u"cite\nweb"_s << QString();
    QTest::newRow("a namespace alone") << u"Template: "_s << QString();
    QTest::newRow("blank") << u" <!-- x --> "_s << QString();
}

void TestTemplateset::nameKeys() {
    QFETCH(QString, written);
    QFETCH(QString, key);
    const TemplateSet Set = LoadText(u"[Languages]\nLangsCount=3\nLangs0=de\nLangs1=fr\nLangs2=it\n"
                                     u"[Edition-de]\nprefixes=Vorlage; template ;vorlage\n"
                                     u"[Edition-fr]\nprefixes=Modèle:\n"
                                     u"[CiteWeb-de]\nini=Internetquelle\n"_s);
    // Prefixes are stored trimmed, in lower case and without their colon, in the order they first
    // appear. The second vorlage of the German list is therefore dropped, and three remain of the
    // four written.
    QCOMPARE(Set.NamespacePrefixes(), QStringList({u"vorlage"_s, u"template"_s, u"modèle"_s}));
    QCOMPARE(TemplateNameKey(written, Set.NamespacePrefixes()), key);
    // The record's only name is Internetquelle, so HasTemplateName must be true just for the row
    // whose key is "internetquelle". This ties the record's lookup to the same key rules.
    QCOMPARE(Set.Rec(ckWeb, 0).HasTemplateName(written, Set.NamespacePrefixes()),
             key == u"internetquelle"_s);
}

// Broken files load without a crash or a hang and give the defaults.
void TestTemplateset::badFiles_data() {
    // A lastNum of -1 marks rows that load no language. It is never compared, because there is no
    // record to read it from.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("langs");
    QTest::addColumn<QString>("firstCode");
    QTest::addColumn<int>("lastNum");
    QTest::newRow("empty") << QString() << 0 << QString() << -1;
    // The entries are read up to the count, so without LangsCount the Langs0 line is ignored and
    // the set is empty.
    QTest::newRow("no count") << u"[Languages]\nLangs0=en:English\n"_s << 0 << QString() << -1;
    // The unclosed header and the lines without an equals sign are skipped. The nonsense line
    // inside the section does not end it, so last_num=7 after it is still read.
    QTest::newRow("garbage lines")
        << u"garbage\n]]]\n[Languages\n[Languages]\n==\nLangsCount=1\nLangs0=en\n"
           u"[CiteWeb-en]\nnonsense line\nlast_num=7\n"_s
        << 1 << u"en"_s << 7;
    // Section names are compared without regard to letter case, so [citeweb-EN] repeats
    // [CiteWeb-en]. The first of each pair wins: the count is 1 and not 5, and last_num is 2 and
    // not 3.
    QTest::newRow("duplicate sections: the first counts")
        << u"[Languages]\nLangsCount=1\nLangs0=en\n[Languages]\nLangsCount=5\n"
           u"[CiteWeb-en]\nlast_num=2\n[citeweb-EN]\nlast_num=3\n"_s
        << 1 << u"en"_s << 2;
    // The last value is 1 because there is no CiteWeb-en section, so the record keeps its default
    // last_num.
    QTest::newRow("huge count is capped") << u"[Languages]\nLangsCount=2000000000\nLangs0=en\n"_s
                                          << TemplateSet::MaxLangs << u"en"_s << 1;
    // A short file that lists 10000 languages (four records each) took seconds to
    // load under the sanitizers: fuzz/regressions/templateset/many-languages.
    QTest::newRow("a count without entries")
        << u"[Languages]\nLangsCount=10000\n"_s << TemplateSet::MaxLangs << QString() << 1;
    QTest::newRow("negative count") << u"[Languages]\nLangsCount=-4\n"_s << 0 << QString() << -1;
    // The value is held at the upper limit. Keeping just the low eight bits of 100000 would give
    // 160 instead of 255.
    QTest::newRow("limits out of range")
        << u"[Languages]\nLangsCount=1\nLangs0=en\n[CiteWeb-en]\nlast_num=100000\n"_s << 1
        << u"en"_s << 255;
}

void TestTemplateset::badFiles() {
    QFETCH(QString, text);
    QFETCH(int, langs);
    QFETCH(QString, firstCode);
    QFETCH(int, lastNum);
    const TemplateSet Set = LoadText(text);
    QCOMPARE(Set.LangCount(), langs);
    // Month lists and records must be as long as the language list even for broken input, since
    // they share its index.
    QCOMPARE(Set.MonthLists().size(), langs);
    QCOMPARE(int(Set.Records(ckNews).size()), langs);
    // An empty list has no first element, and Rec throws when there are no languages, so these
    // checks need at least one.
    if (langs > 0) {
        QCOMPARE(Set.LangCodes().first(), firstCode);
        QCOMPARE(int(Set.Rec(ckWeb, 0).last_num), lastNum);
    }
}

void TestTemplateset::invalidUtf8File() {
    // The directory and the file in it are removed when Dir goes out of scope, also when a check
    // fails and returns early.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(u"Templates.ini"_s);
    QFile F(Path);
    QVERIFY(F.open(QIODevice::WriteOnly));
    // Latin-1 bytes, not valid UTF-8, and a stray NUL and control bytes.
    static const char Bytes[] = "[Languages]\r\nLangsCount=1\r\nLangs0=fr:Fran\xe7"
                                "ais\r\n[CiteWeb-fr]\r\nini=Lien web\r\ntitle=titre\x01\r\n"
                                "\0\xff\xfe garbage\r\n";
    // The length comes from the array because the data holds a NUL, at which a string function
    // would stop. The 1 taken off is the terminating NUL of the literal, and the literal is split
    // after \xe7 because the "a" that follows would be read as another hex digit.
    F.write(Bytes, sizeof(Bytes) - 1);
    // Closing writes out what QFile still buffers. Without it the TypedIniFile below could read an
    // empty or partial file.
    F.close();
    const TypedIniFile Ini(Path);
    TemplateSet Set;
    Set.Load(Ini);
    // Byte E7 is ç in Latin-1, so the file is still read as text when it fails as UTF-8. The
    // control byte after "titre" must not reach the value checked below.
    QCOMPARE(Set.LangNames(), QStringList{u"Français"_s});
    QCOMPARE(Set.Rec(ckWeb, 0).TemplateNames(), QStringList{u"Lien web"_s});
    QCOMPARE(Set.Rec(ckWeb, 0).GetVal(u"title"_s), u"titre"_s);
}

// A name that would end the call, start a parameter or give a value where the
// file means a name is not used, and the warning names its section and key.
void TestTemplateset::namesThatBreakMarkup_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("kept");
    QTest::newRow("closing braces") << u"title"_s << u"titre;a}}b"_s << u"titre"_s;
    QTest::newRow("bar") << u"title"_s << u"x|y;titre"_s << u"titre"_s;
    // The empty first entry has a place of its own and is kept. Only "a=b" goes, so the result is
    // ";titre" and not "titre".
    QTest::newRow("equals sign") << u"title"_s << u";titre;a=b"_s << u";titre"_s;
    QTest::newRow("opening braces") << u"last"_s << u"nom;{{x"_s << u"nom"_s;
    QTest::newRow("template name with a bar")
        << u"ini"_s << u"Lien web;Lien|web"_s << u"Lien web"_s;
}

void TestTemplateset::namesThatBreakMarkup() {
    QFETCH(QString, key);
    QFETCH(QString, names);
    QFETCH(QString, kept);
    // The sink has to exist before LoadText runs, because the warnings are raised while the file
    // is loading.
    RecordingMessageSink Messages;
    // The line under test comes first: of two lines with one key, the first counts.
    const TemplateSet Set =
        LoadText(u"[Languages]\nLangsCount=1\nLangs0=fr\n[CiteWeb-fr]\n"_s + key + u'=' + names +
                 u"\nini=Lien web\ntitle=titre\nlast=nom\n"_s);
    const CitationRecord& Rec = Set.Rec(ckWeb, 0);
    // The three keys end up in different parts of the record: template names in their own list,
    // author names in an array by label, and the others in Values at the index of their label.
    const QString Read = key == u"ini"_s    ? Rec.TemplateNames().join(u';')
                         : key == u"last"_s ? Rec.AuthorNames[laLast]
                                            : Rec.Values().at(Rec.LabelIndex(key));
    QCOMPARE(Read, kept);
    // One bad name must give exactly one warning. The ignored second line with the same key must
    // not add another.
    QCOMPARE(Messages.Entries.size(), 1);
    QCOMPARE(Messages.Entries[0].Kind, MsgDlgType::mtWarning);
    QVERIFY2(Messages.Entries[0].Text.contains(u"[CiteWeb-fr] "_s + key + u": "_s),
             qPrintable(Messages.Entries[0].Text));

    // A good file says nothing.
    Messages.Entries.clear();
    LoadText(u"[Languages]\nLangsCount=1\nLangs0=fr\n[CiteWeb-fr]\nini=Lien web\ntitle=titre\n"_s);
    QVERIFY(Messages.Entries.isEmpty());
}

// The test needs no window system, so it runs with a core application only. The moc file is
// included below because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTemplateset)
#include "tst_templateset.moc"
