// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a citation back: reference tag, kind and language, fields, authors,
// months, and the text that fits nowhere.
#include <QTest>

#include "citation/AuthorTable.h"
#include "citation/RefTag.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"
#include "import/CitationImport.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// The order under [Languages] sets the indexes: en 0, fr 1, es 2, it 3. Several entries exist for
// particular rows: the Spanish and Italian templates share a name except for letter case, "cite
// web" is also listed under CiteNew, the Italian months stop at March, and Modèle is a namespace
// name of the French edition. Semicolons part the alternative names of one field. Changing an
// entry can change what a row proves.
const QString Vocabulary =
    u"[Languages]\nLangsCount=4\nLangs0=en:English\nLangs1=fr:Français\nLangs2=es:Español\n"
    "Langs3=it:Italiano\n"
    "[Months]\n"
    "en=January;February;March;April;May;June;July;August;September;October;November;December\n"
    "fr=janvier;février;mars;avril;mai;juin;juillet;août;septembre;octobre;novembre;décembre\n"
    "es=enero;febrero;marzo;abril;mayo;junio;julio;agosto;septiembre;octubre;noviembre;diciembre\n"
    "it=gennaio;febbraio;marzo\n"
    "[CiteWeb-en]\nini=cite web;cite website\nurl=url;URL\ntitle=title\ndate=date\n"
    "month=month\nyear=year\naccessdate=accessdate;access-date\npublisher=publisher\n"
    "first=first;given\nlast=last;surname\nauthor=author\nauthorlink=authorlink\n"
    "last_num=9\nauthor_num=9\n"
    "[CiteJournal-en]\nini=cite journal\ntitle=title\njournal=journal\n"
    "[CiteBook-en]\nini=cite book\ntitle=title\n"
    "[CiteNew-en]\nini=cite news;cite web\ntitle=title\n"
    "[CiteWeb-fr]\nini=Lien web\nurl=url\ntitle=titre\nmonth=mois;month\nyear=année\n"
    "last=nom\nfirst=prénom\n"
    "[CiteWeb-es]\nini=Cita web\nurl=url\ntitle=título\nmonth=mes\nlast=apellido\n"
    "first=nombre\n"
    "[CiteWeb-it]\nini=cita WEB\nurl=url\ntitle=titolo\nmonth=mese\nlast=cognome\nfirst=nome\n"
    "[Edition-fr]\nprefixes=Modèle\n"_s;

// Values and staged authors of a record as lines: "label=value", "N: f|l|a|k".
QString Describe(const CitationRecord& V) {
    // Lines follow the order of the record's labels, not of the call, so expected values list url
    // before title even where the call has them the other way round. Empty values are left out, so
    // a field that was cleared looks the same as one never filled.
    QStringList Lines;
    for (qsizetype K = 0; K < V.Labels().size(); ++K)
        if (!V.Values().at(K).isEmpty())
            Lines << V.Labels().at(K) + u'=' + V.Values().at(K);
    for (int R = 0; R < int(V.PreGrid.size()); ++R) {
        const AuthorRow& Row = V.PreGrid[size_t(R)];
        const QString Cells = Row[0] + u'|' + Row[1] + u'|' + Row[2] + u'|' + Row[3];
        if (Cells != u"|||"_s)
            Lines << QString::number(R + 1) + u": "_s + Cells;
    }
    return Lines.join(u'\n');
}

} // namespace

// The template set is loaded once and shared by all tests, while the records that an import writes
// to are made anew before each test function and each data row. A test can therefore fill records
// beforehand without affecting the next one.
class TestCitationimport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void import_data();
    void import();
    void referenceTag_data();
    void referenceTag();
    void referenceNameRoundTrip_data();
    void referenceNameRoundTrip();
    void replacesTheKindsValuesOnly();
    void renderedValuesComeBack();
    void preGridRows_data();
    void preGridRows();
    void badInput_data();
    void badInput();
    void hugeText();

private:
    ImportResult Import(const QString& Text, const QString& Current = u"en"_s);

    TemplateSet FSet;
    // FOwned holds the records and FValues only points to them. The two must be changed together,
    // or an entry of FValues would point to a deleted record.
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> FOwned;
    ValueRecords FValues{};
};

void TestCitationimport::initTestCase() {
    TypedIniFile Ini{QString()};
    Ini.SetText(Vocabulary);
    FSet.Load(Ini);
    // Indexes 2 and 3 are Spanish and Italian. Both answer to "Cita web", and loading must have
    // set OtherRec on both.
    QVERIFY(FSet.Rec(ckWeb, 2).OtherRec && FSet.Rec(ckWeb, 3).OtherRec);
}

void TestCitationimport::init() {
    for (int K = 0; K < CiteKindCount; ++K) {
        // The assignment deletes the record of the previous test, so the pointer in FValues is
        // renewed right after it.
        FOwned[K] = NewRecord(CiteKind(K));
        FValues[K] = FOwned[K].get();
    }
}

ImportResult TestCitationimport::Import(const QString& Text, const QString& Current) {
    // Current is the language that month names are turned into; the language of the call itself is
    // found from its template name. The rows are written with \n alone, so the text passes through
    // ToCrlf first.
    return ImportCitation(FSet, FSet.IndexOfCode(Current), ToCrlf(Text), FValues);
}

// An empty kind means that no match is expected; import then ignores the columns after it. Values
// uses the line format of Describe, and notFound has one "name = value" line per parameter that
// found no field.
void TestCitationimport::import_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("kind"); // "" when nothing matches
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("values"); // Describe() of the filled record
    QTest::addColumn<QString>("notFound");

    QTest::newRow("template name in other letter case")
        << u"{{Cite Web|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s << u"url=u"_s << QString();
    // The import reads a call only at the start of the text, or right after a reference tag, and
    // does not search for one further on.
    QTest::newRow("text before the braces") << u"See {{cite web|url=u}}"_s << u"en"_s << QString()
                                            << QString() << QString() << QString();
    QTest::newRow("spaces and line breaks are free")
        << u"{{ cite web\n | url = u \n| title =\nT\n}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u\ntitle=T"_s << QString();
    QTest::newRow("wiki link with a bar stays whole")
        << u"{{cite web|title=[[Main Page|main]] x|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u\ntitle=[[Main Page|main]] x"_s << QString();
    QTest::newRow("further equals signs belong to the value")
        << u"{{cite web |title = a = b}}"_s << u"en"_s << u"web"_s << u"en"_s << u"title=a = b"_s
        << QString();
    // url and URL are alternatives of one field, so this is a repeat although the spelling
    // differs.
    QTest::newRow("a repeated parameter keeps the later value")
        << u"{{cite web|url=a|URL=b}}"_s << u"en"_s << u"web"_s << u"en"_s << u"url=b"_s
        << QString();
    QTest::newRow("alternatives, ASCII case ignored")
        << u"{{cite web|Access-Date=2020}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"accessdate=2020"_s << QString();
    // The number at the end of a name picks the row, and no number means row 1, so author=Homer
    // lands there. Row 12 is staged as well, although the vocabulary sets last_num to 9.
    QTest::newRow("numbered author parts")
        << u"{{cite web|last2=Doe|first2=Jane|author=Homer|SURNAME3=Roe|last12= x}}"_s << u"en"_s
        << u"web"_s << u"en"_s << u"1: ||Homer|\n2: Jane|Doe||\n3: |Roe||\n12: |x||"_s << QString();
    // Rows start at 1, so last0 matches no field and is listed as not found rather than added to
    // row 1.
    QTest::newRow("no row 0") << u"{{cite web|last0=Zero|last=One}}"_s << u"en"_s << u"web"_s
                              << u"en"_s << u"1: |One||"_s << u"last0 = Zero"_s;
    QTest::newRow("gaps in author rows are staged as numbered")
        << u"{{cite web|last=A|last3=C}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"1: |A||\n3: |C||"_s << QString();
    // Name and value are trimmed and split at the first equals sign only, so " lang =fr=x" gives
    // "lang = fr=x". A parameter without a sign is listed with an empty value.
    QTest::newRow("unknown parameters are listed as written")
        << u"{{cite web|url=u|format=PDF| lang =fr=x|orphan}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u"_s << u"format = PDF\nlang = fr=x\norphan = "_s;
    QTest::newRow("a call without parameters")
        << u"{{cite web}}"_s << u"en"_s << u"web"_s << u"en"_s << QString() << QString();
    // "cite web" is listed for both web and news, and both know title, so only the order of the
    // kinds decides.
    QTest::newRow("first kind that knows the name wins")
        << u"{{cite web|title=T}}"_s << u"en"_s << u"web"_s << u"en"_s << u"title=T"_s << QString();
    QTest::newRow("news by its own name") << u"{{cite news|title=T}}"_s << u"en"_s << u"news"_s
                                          << u"en"_s << u"title=T"_s << QString();

    // Italian knows all four parameters and Spanish only url, so Italian is chosen although
    // Spanish comes first in the list.
    QTest::newRow("shared name: better coverage wins")
        << u"{{Cita web|titolo=T|nome=N|cognome=C|url=u}}"_s << u"en"_s << u"web"_s << u"it"_s
        << u"url=u\ntitle=T\n1: N|C||"_s << QString();
    QTest::newRow("shared name: the other language")
        << u"{{Cita web|título=T|apellido=C|url=u}}"_s << u"en"_s << u"web"_s << u"es"_s
        << u"url=u\ntitle=T\n1: |C||"_s << QString();
    // Both languages know url and neither knows zzz, so the count is equal and Spanish, index 2,
    // goes before Italian, index 3.
    QTest::newRow("shared name: a tie goes to the first listed")
        << u"{{CITA WEB|url=u|zzz=1}}"_s << u"en"_s << u"web"_s << u"es"_s << u"url=u"_s
        << u"zzz = 1"_s;

    // The month is translated by its place in the list: mars is third in French, and the third
    // English month is March.
    QTest::newRow("month into the current language")
        << u"{{Lien web|mois=mars|année=2001}}"_s << u"en"_s << u"web"_s << u"fr"_s
        << u"year=2001\nmonth=March"_s << QString();
    // Here "month" is the second alternative of the French field, and the value is found without
    // regard to letter case.
    QTest::newRow("month by any alternative, in any letter case")
        << u"{{Lien web|month=MARS}}"_s << u"es"_s << u"web"_s << u"fr"_s << u"month=marzo"_s
        << QString();
    QTest::newRow("month back the other way")
        << u"{{cite web|month=March}}"_s << u"fr"_s << u"web"_s << u"en"_s << u"month=mars"_s
        << QString();
    QTest::newRow("numeric month stays")
        << u"{{Lien web|mois=3}}"_s << u"en"_s << u"web"_s << u"fr"_s << u"month=3"_s << QString();
    QTest::newRow("month in the current language stays")
        << u"{{Lien web|mois=mars}}"_s << u"fr"_s << u"web"_s << u"fr"_s << u"month=mars"_s
        << QString();
    QTest::newRow("unknown month stays") << u"{{Lien web|mois=brumaire}}"_s << u"en"_s << u"web"_s
                                         << u"fr"_s << u"month=brumaire"_s << QString();
    // April is fourth in the English list but the Italian one has three entries, so there is no
    // counterpart and the value is kept as written.
    QTest::newRow("month beyond the current language's list stays")
        << u"{{cite web|month=April}}"_s << u"it"_s << u"web"_s << u"en"_s << u"month=April"_s
        << QString();

    // The comment stays part of the second parameter's name, so "title<!-- = -->" matches no field
    // and goes to the not found text; the plain title after it fills the field.
    QTest::newRow("bars and equals signs in a comment")
        << u"{{cite web|url=u<!-- |title=x -->|title<!-- = -->=T|title=V}}"_s << u"en"_s << u"web"_s
        << u"en"_s << u"url=u<!-- |title=x -->\ntitle=V"_s << u"title<!-- = --> = T"_s;
    QTest::newRow("closing braces in a comment")
        << u"<ref>{{cite web|url=u<!-- }} -->|title=T}}</ref>"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u<!-- }} -->\ntitle=T"_s << QString();
    QTest::newRow("bars and braces in nowiki")
        << u"{{cite web|title=a<nowiki>|}}</nowiki>b|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u\ntitle=a<nowiki>|}}</nowiki>b"_s << QString();
    QTest::newRow("template parameters stay whole")
        << u"{{cite web|title={{{1|x}}}|url={{{url|}}}}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url={{{url|}}}\ntitle={{{1|x}}}"_s << QString();
    // The only equals sign is inside the nested call, so the parameter is positional and is listed
    // whole, with an empty value.
    QTest::newRow("an equals sign in a nested call is no name")
        << u"{{cite web|{{x|a=b}}|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s << u"url=u"_s
        << u"{{x|a=b}} = "_s;

    // The blank after the closing braces is allowed too.
    QTest::newRow("name: underscores and runs of blanks are one space")
        << u"{{ Cite_web |url=u}} "_s << u"en"_s << u"web"_s << u"en"_s << u"url=u"_s << QString();
    QTest::newRow("name: doubled inner space and a tab")
        << u"{{cite  \t web|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s << u"url=u"_s << QString();
    QTest::newRow("name: the template namespace, in any letter case")
        << u"{{template : Cite web|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s << u"url=u"_s
        << QString();
    // Modèle comes from the prefixes under [Edition-fr] and is accepted although the current
    // language is English.
    QTest::newRow("name: an edition's own namespace name")
        << u"{{Modèle:Lien web|url=u}}"_s << u"en"_s << u"web"_s << u"fr"_s << u"url=u"_s
        << QString();
    // For matching, comments are dropped from the name. SplitCall, in contrast, leaves them in the
    // extent it reports.
    QTest::newRow("name: comment after and inside it, bar in the comment")
        << u"{{cite <!-- | -->web<!-- x -->\n|url=u}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u"_s << QString();
    QTest::newRow("name: a page of the main namespace is no template")
        << u"{{:cite web|url=u}}"_s << u"en"_s << QString() << QString() << QString() << QString();
    // Vorlage is not among the prefixes of the vocabulary, so the part before the colon is not
    // taken off and no name matches.
    QTest::newRow("name: another namespace is no template")
        << u"{{Vorlage:cite web|url=u}}"_s << u"en"_s << QString() << QString() << QString()
        << QString();
    QTest::newRow("name: a longer name is another")
        << u"{{cite webbing|url=u}}"_s << u"en"_s << QString() << QString() << QString()
        << QString();

    // A later alias replaces an earlier value only if it has text of its own; compare the repeated
    // parameter above, where the later one wins. Here both orders of url and accessdate end with
    // the filled value.
    QTest::newRow("an empty alias keeps the filled one")
        << u"{{cite web|access-date=2020-01-01 |accessdate= |url=u|URL=}}"_s << u"en"_s << u"web"_s
        << u"en"_s << u"url=u\naccessdate=2020-01-01"_s << QString();
    QTest::newRow("an empty alias before the filled one")
        << u"{{cite web|accessdate=|access-date=2020}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"accessdate=2020"_s << QString();
    // The same rule for author cells: surname= does not clear last=Doe, and a value of blanks, as
    // in first2, counts as empty.
    QTest::newRow("an empty author part keeps the filled one")
        << u"{{cite web|last=Doe|surname=|given2=J|first2= }}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"1: |Doe||\n2: J|||"_s << QString();

    QTest::newRow("nested call stays whole")
        << u"{{cite web |title={{lang|fr|Paris}} |url=u}}"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u\ntitle={{lang|fr|Paris}}"_s << QString();
    // Six braces stand at the end: two each for y, x and the citation itself. The {{!}} outside x
    // is read back as a bar.
    QTest::newRow("nested call at the end")
        << u"<ref>{{cite web |url=u |title=A {{!}} B {{x|{{y|z}}}}}}</ref>"_s << u"en"_s << u"web"_s
        << u"en"_s << u"url=u\ntitle=A | B {{x|{{y|z}}}}"_s << QString();
    // What rendering escapes comes back as the user typed it; inside a nested
    // call it stays, and so does an unplaced parameter and an address's %7C.
    QTest::newRow("escaped forms are read back")
        << u"{{cite web |title=Report {{!}} The Guardian &#124; &#123;&#123;x&#125;&#125; "
           u"{{lang|fr|a {{!}} b}} |url=http://a.b/?q=1%7C2 |author=A {{!}} B "
           u"|authorlink=[[A|B]] |foo=a {{!}} b}}"_s
        << u"en"_s << u"web"_s << u"en"_s
        << u"url=http://a.b/?q=1%7C2\ntitle=Report | The Guardian | {{x}} "
           u"{{lang|fr|a {{!}} b}}\n1: ||A | B|[[A|B]]"_s
        << u"foo = a {{!}} b"_s;
    // Unlike SplitCall, the import accepts a call whose closing braces are missing and takes the
    // last parameter up to the end of the text.
    QTest::newRow("unclosed outer call keeps the nested one")
        << u"{{cite web |title={{lang|fr|Paris}} |url=u"_s << u"en"_s << u"web"_s << u"en"_s
        << u"url=u\ntitle={{lang|fr|Paris}}"_s << QString();
}

void TestCitationimport::import() {
    QFETCH(QString, text);
    QFETCH(QString, current);
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, values);
    QFETCH(QString, notFound);

    // Every kind starts with an old title. Rows that expect no title line thus also show that a
    // match clears earlier values, and rows without a match show that nothing is touched.
    for (int K = 0; K < CiteKindCount; ++K)
        FValues[K]->SetVal(u"title"_s, u"old"_s);
    const ImportResult R = Import(text, current);
    QCOMPARE(R.Matched, !kind.isEmpty());
    if (!R.Matched) {
        QVERIFY(R.NotFound.isEmpty());
        for (int K = 0; K < CiteKindCount; ++K)
            QCOMPARE(Describe(*FValues[K]), u"title=old"_s);
        return;
    }
    QCOMPARE(KindName(R.Kind), kind);
    QCOMPARE(FSet.LangCodes().at(R.SourceLang), source);
    // The record is picked by the kind the import reports, which the lines above have already
    // compared with the row.
    QCOMPARE(Describe(*FValues[R.Kind]), values);
    // NotFoundText parts its lines with \r\n, while the rows are written with \n.
    QCOMPARE(ReplaceAll(R.NotFoundText(), u"\r\n"_s, u"\n"_s), notFound);
}

// The column other holds what is left in the tag besides the name, with its leading blank, so that
// it can be put back behind a name unchanged.
void TestCitationimport::referenceTag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hadTag");
    QTest::addColumn<bool>("hasName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");
    const QString Call = u"{{cite web|url=u}}"_s;
    QTest::newRow("name in quotes") << u"<ref name=\"Smith 2001\">"_s + Call + u"</ref>"_s << true
                                    << true << u"Smith 2001"_s << QString();
    QTest::newRow("name in single quotes")
        << u"<ref name='smith'>"_s + Call + u"</ref>"_s << true << true << u"smith"_s << QString();
    // The closing </ref> is missing in this row and some others; the tag and the call must be read
    // all the same.
    QTest::newRow("name in single quotes holding double ones")
        << u"<ref name='say \"hi\"'>"_s + Call << true << true << u"say \"hi\""_s << QString();
    // Without quotes the name stops at the first blank. The rest, " 2001", is kept as other text
    // instead of being lost.
    QTest::newRow("name without quotes ends at a blank")
        << u"<ref name=Smith 2001>"_s + Call + u"</ref>"_s << true << true << u"Smith"_s
        << u" 2001"_s;
    QTest::newRow("spaces around the equals sign and before the end")
        << u"<ref  name = \"sp\" >"_s + Call << true << true << u"sp"_s << QString();
    QTest::newRow("any letter case")
        << u"<REF NAME=\"up\">"_s + Call + u"</REF>"_s << true << true << u"up"_s << QString();
    QTest::newRow("group kept beside the name")
        << u"<ref name=\"a\" group=\"n\">"_s + Call + u"</ref>"_s << true << true << u"a"_s
        << u" group=\"n\""_s;
    QTest::newRow("group without a name") << u"<ref group=\"n\">"_s + Call + u"</ref >"_s << true
                                          << false << QString() << u" group=\"n\""_s;
    QTest::newRow("character references in the name")
        << u"<ref name=\"a&quot;b&#39;c&amp;d\">"_s + Call << true << true << u"a\"b'c&d"_s
        << QString();
    // The attribute is there but holds only a blank, so HasName is false and the name comes back
    // empty, not as a blank.
    QTest::newRow("blank name is none")
        << u"<ref name=\" \">"_s + Call << true << false << QString() << QString();
    QTest::newRow("plain tag") << u"<ref>"_s + Call + u"</ref>"_s << true << false << QString()
                               << QString();
    QTest::newRow("no tag") << Call << false << false << QString() << QString();
    // The text begins with <ref, but the tag name goes on, so it is no reference tag. The call
    // then does not stand at the start and is not matched either.
    QTest::newRow("another tag is not a reference")
        << u"<references>"_s + Call << false << false << QString() << QString();
}

void TestCitationimport::referenceTag() {
    QFETCH(QString, text);
    QFETCH(bool, hadTag);
    QFETCH(bool, hasName);
    QFETCH(QString, name);
    QFETCH(QString, other);
    const ImportResult R = Import(text);
    QCOMPARE(R.HadRefTag, hadTag);
    QCOMPARE(R.HasName, hasName);
    QCOMPARE(R.RefName, name);
    QCOMPARE(R.RefOther, other);
    // A match is expected if the text starts with the call itself or with a tag that was
    // recognised; only the <references> row fails this. front() needs a text that is not empty,
    // which every row provides.
    QCOMPARE(R.Matched, text.front() != u'<' || hadTag);
    // The call is read whole, closing tag and all, with nothing left in the url.
    if (R.Matched)
        QCOMPARE(Describe(*FValues[ckWeb]), u"url=u"_s);
}

// Any name the user types is written so that reading the tag gives it back.
void TestCitationimport::referenceNameRoundTrip_data() {
    // The second column is the exact tag to be written. Double quotes are the usual choice, single
    // ones are used when the name has double quotes only, and with both kinds in the name the
    // double ones are written as &quot;.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::newRow("plain") << u"Smith 2001"_s << u"<ref name=\"Smith 2001\">"_s;
    QTest::newRow("double quotes") << u"say \"hi\""_s << u"<ref name='say \"hi\"'>"_s;
    QTest::newRow("both quotes") << u"it's \"x\""_s << u"<ref name=\"it's &quot;x&quot;\">"_s;
    // A bare > would end the tag in the middle of the name.
    QTest::newRow("closing angle") << u"a>b"_s << u"<ref name=\"a&gt;b\">"_s;
    // None of these is a valid character reference, so reading leaves them alone and the
    // ampersands need no escaping.
    QTest::newRow("numbers with blanks or other signs are text")
        << u"&#x 22;&#34x;&#+34;"_s << u"<ref name=\"&#x 22;&#34x;&#+34;\">"_s;
    // An ampersand is escaped only where it would otherwise be read as a reference. The one in
    // AT&T stays, but "&amp;" must become "&amp;amp;", or it would come back as a single
    // ampersand.
    QTest::newRow("ampersands") << u"AT&T &amp;"_s << u"<ref name=\"AT&T &amp;amp;\">"_s;
}

void TestCitationimport::referenceNameRoundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QCOMPARE(RefOpenTag(name), tag);
    RefTagParts Parts;
    // The return value is the length of the opening tag, which is also the position where the call
    // begins.
    QCOMPARE(ReadRefOpenTag(QString(tag + u"{{cite web}}"_s), Parts), tag.size());
    QCOMPARE(Parts.Name, name);
    QVERIFY(Parts.Other.isEmpty());
    // Other attributes go between the name and the closing angle, so the expected text is the tag
    // without its last character, then the group, then the angle again.
    QCOMPARE(RefOpenTag(name, u" group=\"n\""_s), tag.chopped(1) + u" group=\"n\">"_s);
    QVERIFY(RefReuseTag(name).endsWith(u" />"_s));
    // The reuse tag closes itself and has no call inside, so it is not an opening tag and reading
    // returns -1.
    QCOMPARE(ReadRefOpenTag(RefReuseTag(name), Parts), -1);
}

void TestCitationimport::replacesTheKindsValuesOnly() {
    FValues[ckWeb]->SetVal(u"url"_s, u"old"_s);
    // Index 4 is the fifth author. The import below names no author, so this cell must be emptied
    // along with the old url.
    FValues[ckWeb]->PreGrid[4][laLast] = u"old"_s;
    FValues[ckJournal]->SetVal(u"title"_s, u"keep"_s);
    const ImportResult R = Import(u"{{cite web|title=new}}"_s);
    QVERIFY(R.Matched);
    QCOMPARE(Describe(*FValues[ckWeb]), u"title=new"_s);
    // Only the record of the matched kind is written; the journal title must survive an import of
    // a web citation.
    QCOMPARE(Describe(*FValues[ckJournal]), u"title=keep"_s);
}

// Values with bars and stray braces, created and read back, are what was typed.
void TestCitationimport::renderedValuesComeBack() {
    // Typed plays the record the user filled in, separate from FValues, so whatever is compared at
    // the end can only have come through the rendered text.
    auto Typed = NewRecord(ckWeb);
    AuthorTable Authors;
    Authors.Append();
    Authors.SetField(laLast, u"Smith | Jones }}"_s);
    Authors.Post();
    // For rendering, authors come from the table; the import stages them in PreGrid instead, where
    // Describe reads them.
    Typed->SetDataSet(&Authors);
    Typed->SetVal(u"title"_s, u"Climate report | The Guardian {{ [[x"_s);
    Typed->SetVal(u"publisher"_s, u"{{lang|fr|Le Monde}} }}}"_s);
    const QString Created = FSet.Rec(ckWeb, FSet.IndexOfCode(u"en"_s)).Render(*Typed);
    // The title and the author both hold " | ". Left as typed, such a bar would split the
    // parameter when the call is read back, so it must not appear in the rendered text.
    QVERIFY2(!Created.contains(u" | "_s), qPrintable(Created));
    const ImportResult R = Import(Created);
    QVERIFY(R.Matched);
    QVERIFY(R.NotFound.isEmpty());
    // The nested call comes back as it was, while the stray braces and open brackets around it are
    // again plain text.
    QCOMPARE(Describe(*FValues[ckWeb]),
             u"title=Climate report | The Guardian {{ [[x\npublisher={{lang|fr|Le Monde}} }}}\n"
             u"1: |Smith | Jones }}||"_s);
}

// The rows expected are those from 1 up to the last filled one, gaps included, followed by one
// empty row. With last=A and last4=D that makes five. When all nine are filled, no empty row is
// added.
void TestCitationimport::preGridRows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows"); // Last of each table row
    QTest::newRow("rows 1 and 2, then an empty one")
        << u"{{cite web|last=A|last2=B}}"_s << QStringList{u"A"_s, u"B"_s, QString()};
    QTest::newRow("row 1 empty") << u"{{cite web|last2=B}}"_s
                                 << QStringList{QString(), u"B"_s, QString()};
    QTest::newRow("a gap keeps its empty rows")
        << u"{{cite web|last=A|last4=D}}"_s
        << QStringList{u"A"_s, QString(), QString(), u"D"_s, QString()};
    QTest::newRow("no authors") << u"{{cite web}}"_s << QStringList{QString()};
    QTest::newRow("all nine") << u"{{cite web|last=1|last2=2|last3=3|last4=4|last5=5|last6=6"
                                 u"|last7=7|last8=8|last9=9}}"_s
                              << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s,
                                             u"6"_s, u"7"_s, u"8"_s, u"9"_s};
}

void TestCitationimport::preGridRows() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QVERIFY(Import(text).Matched);
    AuthorTable Table;
    // The import only stages authors in the record; this call moves them into a table, which is
    // then walked from First until Eof.
    PreGridToTable(*FValues[ckWeb], Table);
    QStringList Got;
    for (Table.First(); !Table.Eof(); Table.Next())
        Got << Table.Field(laLast);
    QCOMPARE(Got, rows);
}

// Only the match is compared here; beyond that, a row passes if reading the broken text ends at
// all.
void TestCitationimport::badInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matched");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u" \r\n\t "_s << false;
    QTest::newRow("lone <ref") << u"<ref"_s << false;
    QTest::newRow("<ref name=") << u"<ref name="_s << false;
    QTest::newRow("<ref name=\" unclosed") << u"<ref name=\"abc"_s << false;
    QTest::newRow("braces only") << u"{{}}}}{{"_s << false;
    // The open link hides no bars for good: the template name is still recognised, so the call
    // counts as matched. What the fields then hold is not checked.
    QTest::newRow("unbalanced brackets") << u"{{cite web|title=[[a|b|c|url=u}}"_s << true;
    QTest::newRow("unbalanced braces") << u"{{cite web|title={{{{x|url=u"_s << true;
    // The length of 12 is needed because the text starts with a zero byte; without it QByteArray
    // would stop there and the row would test an empty text.
    QTest::newRow("binary") << QString::fromLatin1(QByteArray("\0\x01{{\xff\xfe|=|\0}}", 12))
                            << false;
}

void TestCitationimport::badInput() {
    QFETCH(QString, text);
    QFETCH(bool, matched);
    QCOMPARE(Import(text).Matched, matched);
}

void TestCitationimport::hugeText() {
    // Ten megabytes of parameters, many of them unknown, end cleanly and in
    // linear time.
    QString Text = u"{{cite web|url=u"_s;
    // At 19 characters a piece, over half a million pieces are needed to reach the size. Their
    // bars inside a link and a nested call must not split.
    const QString Chunk = u"|x=[[a|b]] {{c|d}} "_s;
    Text.reserve(10 * 1024 * 1024);
    while (Text.size() < 10 * 1024 * 1024)
        Text += Chunk;
    Text += u"}}"_s;
    const ImportResult R = Import(Text);
    QVERIFY(R.Matched);
    QCOMPARE(FValues[ckWeb]->GetVal(u"url"_s), u"u"_s);
    // Every unknown parameter has the same name, x, so this count is reached only if repeats are
    // listed one by one, not merged as they are for a known field.
    QVERIFY(R.NotFound.size() > 100000);
    // The piece ends with a blank before the next bar, and the listed value must come without it.
    QCOMPARE(R.NotFound.first().Value, u"[[a|b]] {{c|d}}"_s);
}

QTEST_GUILESS_MAIN(TestCitationimport)
#include "tst_citationimport.moc"
