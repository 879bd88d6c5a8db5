// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "text/LanguageNames.h"

using namespace Qt::StringLiterals;

namespace {

// everyNameReadsBack() walks this list, so an edition missing here is not checked at all. A
// missing name is tolerated for an edition such as nl or pl, but not for one that is also in
// FullEditions. An entry added to FullEditions alone would have no effect, because that list is
// only consulted for members of this one.
const QStringList Editions{u"en"_s, u"de"_s, u"es"_s, u"fr"_s, u"it"_s, u"pt"_s, u"nl"_s, u"pl"_s,
                           u"sv"_s, u"ca"_s, u"ru"_s, u"uk"_s, u"cs"_s, u"ja"_s, u"zh"_s};

// The editions every language of the table has a name in.
const QStringList FullEditions{u"en"_s, u"de"_s, u"es"_s, u"fr"_s, u"it"_s, u"pt"_s};

} // namespace

// Qt Test calls each slot once per row of the slot with the same name plus _data, so renaming one
// of a pair means renaming both. everyNameReadsBack() has no rows: it takes its input from the
// language table itself and checks LanguageName() and LanguageCode() against each other.
class TestLanguageNames : public QObject {
    Q_OBJECT

private slots:
    void code_data();
    void code();
    void name_data();
    void name();
    void valueFor_data();
    void valueFor();
    void everyNameReadsBack();
};

// An expected QString() means that no code was recognised. QString compares null and empty as
// equal, so these rows accept either.
void TestLanguageNames::code_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("code");
    QTest::newRow("code") << u"de"_s << u"de"_s;
    QTest::newRow("code in capitals, blanks") << u" EN "_s << u"en"_s;
    QTest::newRow("region kept") << u"en-us"_s << u"en-US"_s;
    QTest::newRow("script kept") << u"zh-hant"_s << u"zh-Hant"_s;
    // Three-letter codes are mapped to the short form: "ger" gives "de", not "ger".
    QTest::newRow("ISO 639-2") << u"ger"_s << u"de"_s;
    QTest::newRow("es name") << u"inglés"_s << u"en"_s;
    QTest::newRow("pt name, capitalised") << u"Alemão"_s << u"de"_s;
    QTest::newRow("de name, lower case") << u"englisch"_s << u"en"_s;
    // A name can be accepted here without being the one written: name_data() expects "neerlandés"
    // for nl in es.
    QTest::newRow("other accepted name") << u"holandés"_s << u"nl"_s;
    QTest::newRow("ru name") << u"Французский"_s << u"fr"_s;
    QTest::newRow("code not in the table") << u"gd"_s << QString();
    QTest::newRow("unknown name") << u"Klingon"_s << QString();
    // A hyphen with nothing after it makes the whole value unreadable; it is not shortened to
    // "en".
    QTest::newRow("malformed code") << u"en-"_s << QString();
    // Lists are taken apart by LanguageValueFor() alone, so a value with a comma is no code here.
    QTest::newRow("list") << u"de, en"_s << QString();
}

void TestLanguageNames::code() {
    QFETCH(QString, value);
    QTEST(LanguageCode(value), "code");
}

void TestLanguageNames::name_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("name");
    QTest::newRow("es") << u"en"_s << u"es"_s << u"inglés"_s;
    QTest::newRow("de capitalised") << u"en"_s << u"de"_s << u"Englisch"_s;
    QTest::newRow("first of the accepted names") << u"nl"_s << u"es"_s << u"neerlandés"_s;
    QTest::newRow("ja") << u"de"_s << u"ja"_s << u"ドイツ語"_s;
    QTest::newRow("code in capitals") << u"FR"_s << u"it"_s << u"francese"_s;
    // There is no fallback to the name of plain "en", which would lose the region without notice.
    QTest::newRow("region has no name") << u"en-US"_s << u"es"_s << QString();
    QTest::newRow("unknown edition") << u"en"_s << u"xx"_s << QString();
    QTest::newRow("unknown code") << u"gd"_s << u"en"_s << QString();
}

void TestLanguageNames::name() {
    QFETCH(QString, code);
    QFETCH(QString, edition);
    QTEST(LanguageName(code, edition), "name");
}

// The conversion is all or nothing: either each item of the list is converted, or the value comes
// back untouched.
void TestLanguageNames::valueFor_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("asName");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("result");
    QTest::newRow("code to name") << u"en"_s << true << u"es"_s << u"inglés"_s;
    // The value is Spanish and the edition German: names are read in any known language, whatever
    // the edition.
    QTest::newRow("name to code") << u"inglés"_s << false << u"de"_s << u"en"_s;
    QTest::newRow("name to name") << u"German"_s << true << u"it"_s << u"tedesco"_s;
    QTest::newRow("list to names") << u"de,en"_s << true << u"fr"_s << u"allemand, anglais"_s;
    QTest::newRow("list of names to codes")
        << u"alemán , Inglés"_s << false << u"en"_s << u"de, en"_s;
    QTest::newRow("region as code") << u"EN-us"_s << false << u"en"_s << u"en-US"_s;
    QTest::newRow("region kept as is for names") << u"en-US"_s << true << u"es"_s << u"en-US"_s;
    // "de" alone would become "alemán", but the unreadable second item keeps the first from being
    // converted too.
    QTest::newRow("one unknown item") << u"de, Klingon"_s << true << u"es"_s << u"de, Klingon"_s;
    // The trailing comma leaves an empty second item, which counts as unreadable.
    QTest::newRow("empty item") << u"de,"_s << false << u"es"_s << u"de,"_s;
    QTest::newRow("empty") << QString() << true << u"es"_s << QString();
}

void TestLanguageNames::valueFor() {
    QFETCH(QString, value);
    QFETCH(bool, asName);
    QFETCH(QString, edition);
    QTEST(LanguageValueFor(value, asName, edition), "result");
}

// A name written for one language must not read as another, in any letter case,
// and the editions the table promises have a name for every language.
void TestLanguageNames::everyNameReadsBack() {
    const QStringList Codes = KnownLanguageCodes();
    // With an empty table the loop below would pass without having checked anything.
    QVERIFY(!Codes.isEmpty());
    for (const QString& Code : Codes) {
        QCOMPARE(LanguageCode(Code), Code);
        for (const QString& Edition : Editions) {
            const QString Name = LanguageName(Code, Edition);
            if (Name.isEmpty()) {
                QVERIFY2(!FullEditions.contains(Edition), qPrintable(Code + u" in "_s + Edition));
                continue;
            }
            QCOMPARE(LanguageCode(Name), Code);
            // toUpper() uses the full Unicode mapping, so a ß in a name would arrive here as SS
            // and still has to be read.
            QCOMPARE(LanguageCode(Name.toUpper()), Code);
        }
    }
}

QTEST_GUILESS_MAIN(TestLanguageNames)
#include "tst_languagenames.moc"
