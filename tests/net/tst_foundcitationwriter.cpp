// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// A found citation written in an edition's vocabulary with the built-in
// template file: dates, language values, access dates, authors (joined where
// the edition has one parameter for all), editors, and what has no place.
#include <QTest>

#include "TestConfig.h"
#include "autofill/FoundCitationWriter.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

namespace {

// One author comes in parts and the other as a whole name, so a row shows how its edition writes
// both forms. The made-up label totalpages is placed by none of the journal rows, which keeps
// their list of unplaced labels from being empty.
FoundCitation Article() {
    FoundCitation C;
    C.Kind = ckJournal;
    C.Set(u"title"_s, u"Cdc42p and Fus2p act together"_s, u"PubMed: title"_s);
    C.Set(u"journal"_s, u"Molecular Biology of the Cell"_s, u"PubMed: fulljournalname"_s);
    C.Set(u"date"_s, u"2012-04"_s, u"PubMed: pubdate"_s);
    C.Set(u"pages"_s, u"1208\u20131218"_s, u"PubMed: pages"_s);
    C.Set(u"language"_s, u"de"_s, u"PubMed: lang"_s);
    C.Set(u"pmc"_s, u"3315798"_s, u"PubMed: articleids"_s);
    C.Set(u"totalpages"_s, u"12"_s, u"made up"_s);
    // The parts stand in the order Last, First, Whole; a name fills either the first two or the
    // third.
    C.Authors = {FoundName{u"Ydenberg"_s, u"C. A."_s, {}}, FoundName{{}, {}, u"GTEx Consortium"_s}};
    return C;
}

// EditorsEtAl says that the list of two is not complete. An edition either writes that into its
// editor parameter or has to report it as unplaced.
FoundCitation Book() {
    FoundCitation C;
    C.Kind = ckBook;
    C.Set(u"title"_s, u"Proceedings"_s, u"Crossref: title"_s);
    C.Set(u"date"_s, u"2000-02-04"_s, u"Crossref: issued"_s);
    C.Editors = {FoundName{u"Taylor"_s, u"B."_s, {}}, FoundName{u"Huchon"_s, u"P."_s, {}}};
    C.EditorsEtAl = true;
    return C;
}

// The bar in the address would end the parameter inside a template, so the rows expect it as %7C.
// No access date is set here, since the writer takes it from the day it is given.
FoundCitation Page() {
    FoundCitation C;
    C.Kind = ckWeb;
    C.Set(u"title"_s, u"Fledging times"_s, u"Crossref: title"_s);
    C.Set(u"date"_s, u"2018"_s, u"Crossref: issued"_s);
    C.Set(u"url"_s, u"https://example.org/a|b"_s, u"page"_s);
    return C;
}

} // namespace

class TestFoundCitationWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void write_data();
    void write();

private:
    // Filled once in initTestCase and only read afterwards, so the rows do not depend on each
    // other.
    TemplateSet FSet;
};

// Qt Test runs this before the first row. If the template file has a load error, the check fails
// here and no row runs against an empty set.
void TestFoundCitationWriter::initTestCase() {
    const TypedIniFile Ini(QStringLiteral(CITOMAT_TEMPLATES_FILE));
    QVERIFY(Ini.LoadError().isEmpty());
    FSet.Load(Ini);
}

// The column which picks the citation: 0 the article, 1 the book, 2 the web page. The column
// unplaced lists field labels first, then authors, then editors, as write() joins them.
void TestFoundCitationWriter::write_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("unplaced");
    QTest::newRow("en journal")
        << u"en"_s << 0
        << u"{{cite journal |title=Cdc42p and Fus2p act together |first=C. A. |last=Ydenberg "
           u"|author2=GTEx Consortium |date=April 2012 |journal=Molecular Biology of the Cell "
           u"|pages=1208–1218 |language=de |pmc=3315798 }}"_s
        << QStringList{u"totalpages"_s};
    // Both authors go into one Autor parameter, each turned to given name first and parted by a
    // comma. The date stays 2012-04, while the English row turns it into April 2012.
    QTest::newRow("de journal, joined authors")
        << u"de"_s << 0
        << u"{{Literatur |Titel=Cdc42p and Fus2p act together |Autor=C. A. Ydenberg, GTEx "
           u"Consortium |Datum=2012-04 |Sammelwerk=Molecular Biology of the Cell "
           u"|Seiten=1208–1218 |Sprache=de |PMC=3315798 }}"_s
        << QStringList{u"totalpages"_s};
    QTest::newRow("fr journal")
        << u"fr"_s << 0
        << u"{{Article |titre=Cdc42p and Fus2p act together |prénom=C. A. |nom=Ydenberg "
           u"|auteur2=GTEx Consortium |date=avril 2012 |périodique=Molecular Biology of the "
           u"Cell |pages=1208–1218 |langue=de |pmcid=3315798 }}"_s
        << QStringList{u"totalpages"_s};
    // This edition wants the name of the language, so the code de becomes alemán. It has no
    // parameter for the PMC number, which therefore turns up among the unplaced labels.
    QTest::newRow("es journal, language by name")
        << u"es"_s << 0
        << u"{{Cita publicación |título=Cdc42p and Fus2p act together |nombre=C. A. "
           u"|apellido=Ydenberg |autor2=GTEx Consortium |fecha=abril de 2012 "
           u"|publicación=Molecular Biology of the Cell |páginas=1208–1218 |idioma=alemán }}"_s
        << QStringList{u"pmc"_s, u"totalpages"_s};
    // Only the first author fits. The second must be reported by name and not dropped silently,
    // and it comes last because authors follow the field labels.
    QTest::newRow("nl journal, one author row")
        << u"nl"_s << 0
        << u"{{Citeer journal |titel=Cdc42p and Fus2p act together |voornaam=C. A. "
           u"|achternaam=Ydenberg |datum=2012-04 |werk=Molecular Biology of the Cell "
           u"|pagina's=1208–1218 |taal=de }}"_s
        << QStringList{u"pmc"_s, u"totalpages"_s, u"GTEx Consortium"_s};
    // The first editor takes the parameter without a number and the second the one ending in 2.
    // Numbered parameters leave no room for the mark of further editors, so it is reported.
    QTest::newRow("en book, numbered editors")
        << u"en"_s << 1
        << u"{{cite book |title=Proceedings |date=4 February 2000 |editor-last=Taylor "
           u"|editor-last2=Huchon |editor-first=B. |editor-first2=P. }}"_s
        << QStringList{u"et al."_s};
    // The joined parameter can carry the "et al." itself, so nothing is left over.
    QTest::newRow("de book, editors joined")
        << u"de"_s << 1
        << u"{{Literatur |Titel=Proceedings |Datum=2000-02-04 |Hrsg=B. Taylor, P. Huchon et "
           u"al. }}"_s
        << QStringList{};
    QTest::newRow("en web, access date today")
        << u"en"_s << 2
        << u"{{cite web |url=https://example.org/a%7Cb |title=Fledging times "
           u"|access-date=6 January 2026 |date=2018 }}"_s
        << QStringList{};
    QTest::newRow("de web")
        << u"de"_s << 2
        << u"{{Internetquelle |url=https://example.org/a%7Cb |titel=Fledging times "
           u"|abruf=2026-01-06 |datum=2018 }}"_s
        << QStringList{};
}

void TestFoundCitationWriter::write() {
    QFETCH(QString, edition);
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(QStringList, unplaced);
    const FoundCitation Found = which == 0 ? Article() : which == 1 ? Book() : Page();
    const int Lang = FSet.IndexOfCode(edition);
    // A code the set does not know gives a negative index, which must not reach the writer.
    QVERIFY(Lang >= 0);
    // The day is passed in, so the expected access dates hold whenever the test runs.
    const WrittenCitation W = WriteFoundCitation(Found, FSet, Lang, QDate(2026, 1, 6));
    QCOMPARE(W.Text, text);
    QCOMPARE(W.Unplaced + W.UnplacedAuthors + W.UnplacedEditors, unplaced);
    QCOMPARE(W.Values->Kind(), Found.Kind);
}

QTEST_GUILESS_MAIN(TestFoundCitationWriter)
#include "tst_foundcitationwriter.moc"
