// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogues: found and used at run time in the user's language, and
// complete against the template extracted from the sources.
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <clocale>

#include "TestConfig.h"
#include "base/Translation.h"
#include "support/UseLanguage.h"

using namespace Qt::StringLiterals;

namespace {

struct PoEntry {
    QString Context;
    QString Id;
    QStringList Strs; // msgstr, or msgstr[0..n] of a plural entry
    bool Fuzzy = false;
    bool Obsolete = false;
};

bool Unquote(QStringView Quoted, QString& Out) {
    if (Quoted.size() < 2 || !Quoted.startsWith(u'"') || !Quoted.endsWith(u'"'))
        return false;
    Out.clear();
    const QStringView S = Quoted.mid(1, Quoted.size() - 2);
    for (qsizetype I = 0; I < S.size(); ++I) {
        if (S[I] != u'\\') {
            Out += S[I];
            continue;
        }
        if (++I == S.size())
            return false;
        switch (S[I].unicode()) {
        case 'n':
            Out += u'\n';
            break;
        case 'r':
            Out += u'\r';
            break;
        case 't':
            Out += u'\t';
            break;
        case '"':
        case '\\':
            Out += S[I];
            break;
        default:
            return false;
        }
    }
    return true;
}

// Reads the entries of a PO file (the header entry too). Enough of the format for
// what msgmerge, msgcat and xgettext write; a line it cannot read is an error
// rather than a guess.
bool ReadPo(const QString& FileName, QList<PoEntry>& Entries, QString& Error) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Error = FileName + u": "_s + File.errorString();
        return false;
    }
    static const QRegularExpression Keyword(
        uR"(^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+(".*")$)"_s);
    PoEntry Cur;
    bool HasId = false, HasStr = false;
    QString* Last = nullptr;
    const auto Flush = [&] {
        if (HasId)
            Entries.append(Cur);
        Cur = PoEntry();
        HasId = HasStr = false;
        Last = nullptr;
    };
    int LineNo = 0;
    while (!File.atEnd()) {
        ++LineNo;
        QString Line = QString::fromUtf8(File.readLine()).trimmed();
        const auto Fail = [&] {
            Error = FileName + u':' + QString::number(LineNo) + u": cannot read \""_s + Line + u'"';
            return false;
        };
        if (Line.isEmpty()) {
            Flush();
            continue;
        }
        bool Obsolete = false;
        if (Line.startsWith(u"#~|"))
            continue;
        if (Line.startsWith(u"#~")) {
            Obsolete = true;
            Line = Line.mid(2).trimmed();
        } else if (Line.startsWith(u'#')) {
            if (HasStr)
                Flush();
            if (Line.startsWith(u"#,") && Line.contains(u"fuzzy"))
                Cur.Fuzzy = true;
            continue;
        }
        QString Text;
        if (Line.startsWith(u'"')) {
            if (!Last || !Unquote(Line, Text))
                return Fail();
            *Last += Text;
            continue;
        }
        const QRegularExpressionMatch M = Keyword.match(Line);
        if (!M.hasMatch() || !Unquote(M.capturedView(2), Text))
            return Fail();
        const QStringView Key = M.capturedView(1);
        if ((Key == u"msgctxt" || Key == u"msgid") && HasStr)
            Flush();
        Cur.Obsolete = Cur.Obsolete || Obsolete;
        if (Key == u"msgctxt") {
            Cur.Context = Text;
            Last = &Cur.Context;
        } else if (Key == u"msgid") {
            Cur.Id = Text;
            HasId = true;
            Last = &Cur.Id;
        } else if (Key == u"msgid_plural") {
            Last = nullptr; // the plural source text is not compared
        } else {
            Cur.Strs.append(Text);
            HasStr = true;
            Last = &Cur.Strs.last();
        }
    }
    Flush();
    return true;
}

QString Key(const PoEntry& E) {
    return E.Context.isEmpty() ? E.Id : E.Context + u'\x04' + E.Id;
}

// What a translation must keep of its text: the FormatS slots, the QString::arg
// places, the line breaks and the spaces at either end.
QString Shape(const QString& S) {
    static const QRegularExpression ArgPlace(u"%[1-9]"_s);
    QStringList Places;
    for (const QRegularExpressionMatch& M : ArgPlace.globalMatch(S))
        Places.append(M.captured());
    Places.sort();
    qsizetype Lead = 0, Trail = 0;
    while (Lead < S.size() && S[Lead].isSpace())
        ++Lead;
    while (Trail < S.size() - Lead && S[S.size() - 1 - Trail].isSpace())
        ++Trail;
    return u"%s x"_s + QString::number(S.count(u"%s"_s)) + u", args "_s +
           (Places.isEmpty() ? u"none"_s : Places.join(u',')) + u", line breaks "_s +
           QString::number(S.count(u"\r\n"_s)) + u", spaces "_s + QString::number(Lead) + u'/' +
           QString::number(Trail);
}

QString Printable(QString S) {
    return u'"' + S.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s) + u'"';
}

const QStringList Languages = {u"de"_s, u"es"_s, u"fr"_s, u"it"_s, u"pt"_s};

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void lookUpInTheUserLanguage_data();
    void lookUpInTheUserLanguage();
    void catalogueCoversTheTemplate_data();
    void catalogueCoversTheTemplate();
};

void TestTranslations::cleanup() {
    qunsetenv("LANGUAGE");
    std::setlocale(LC_ALL, "C.UTF-8");
}

void TestTranslations::lookUpInTheUserLanguage_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("tooManyAuthors");
    QTest::addColumn<QString>("createdTab");
    // The rows run in one process, each switching from the one before.
    QTest::newRow("de") << "de"_ba
                        << "de_DE.UTF-8"_ba << u"Zu viele Autoren"_s << u"Erstellt"_s;
    QTest::newRow("es") << "es"_ba
                        << "es_ES.UTF-8"_ba << u"Demasiados autores"_s << u"Creadas"_s;
    QTest::newRow("fr") << "fr"_ba
                        << "fr_FR.UTF-8"_ba << u"Trop d'auteurs"_s << u"Créées"_s;
    QTest::newRow("it") << "it"_ba
                        << "it_IT.UTF-8"_ba << u"Troppi autori"_s << u"Create"_s;
    QTest::newRow("pt") << "pt"_ba
                        << "pt_PT.UTF-8"_ba << u"Demasiados autores"_s << u"Criadas"_s;
    // A regional variant without a catalogue of its own falls back to the language's.
    QTest::newRow("pt_BR") << "pt_BR"_ba
                           << "pt_BR.UTF-8"_ba << u"Demasiados autores"_s << u"Criadas"_s;
    // No catalogue: the program's own texts, nothing left over from the rows before.
    QTest::newRow("en") << "en"_ba
                        << "en_US.UTF-8"_ba << u"Too many Authors"_s << u"Created"_s;
}

void TestTranslations::lookUpInTheUserLanguage() {
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, locale);
    QFETCH(QString, tooManyAuthors);
    QFETCH(QString, createdTab);
    const QByteArray Used = UseLanguage(language, locale);
    QVERIFY2(!Used.isEmpty(),
             QByteArray("neither " + locale + " nor C.UTF-8 can be set as the locale").constData());
    InitTranslations(QStringLiteral(CITOMAT_LOCALE_DIR));

    QCOMPARE(tr_("Too many Authors"), tooManyAuthors);
    QCOMPARE(tr_("Created"), createdTab);
    QCOMPARE(tr_("A text that no catalogue has"), u"A text that no catalogue has"_s);
    const bool Translated = language != "en";

    // The slot survives translation and FormatS still fills it.
    const QString Help = tr_("%s - Citomat Help");
    QCOMPARE(Help != u"%s - Citomat Help"_s, Translated);
    QCOMPARE(Help.count(u"%s"_s), 1);
    QVERIFY(FormatS(Help, {u"Topic"_s}).contains(u"Topic"_s));

    // Line breaks and a leading space come back with the translation.
    const QString Creation = tr_("Error on creation\r\n%s");
    QCOMPARE(Creation != u"Error on creation\r\n%s"_s, Translated);
    QVERIFY2(Creation.endsWith(u"\r\n%s"_s), qPrintable(Printable(Creation)));
    const QString Remark = tr_(" (where cursor will situate)");
    QCOMPARE(Remark != u" (where cursor will situate)"_s, Translated);
    QVERIFY2(Remark.startsWith(u" ("_s) && Remark.endsWith(u')'), qPrintable(Printable(Remark)));
}

void TestTranslations::catalogueCoversTheTemplate_data() {
    QTest::addColumn<QString>("language");
    for (const QString& Language : Languages)
        QTest::newRow(qPrintable(Language)) << Language;
}

// A text added to the sources after the catalogues were written shows up here, by
// name, once the template is extracted again.
void TestTranslations::catalogueCoversTheTemplate() {
    QFETCH(QString, language);
    const QString PoDir = QStringLiteral(CITOMAT_SOURCE_DIR) + u"/data/po/"_s;
    QList<PoEntry> Template, Catalogue;
    QString Error;
    QVERIFY2(ReadPo(PoDir + u"citomat.pot"_s, Template, Error), qPrintable(Error));
    QVERIFY2(ReadPo(PoDir + language + u".po"_s, Catalogue, Error), qPrintable(Error));

    QHash<QString, PoEntry> Translations;
    for (const PoEntry& E : std::as_const(Catalogue))
        if (!E.Obsolete)
            Translations.insert(Key(E), E);
    const PoEntry Header = Translations.value(QString());
    QVERIFY2(Header.Strs.value(0).contains(u"charset=UTF-8"_s), "the header names no UTF-8");
    QVERIFY2(Header.Strs.value(0).contains(u"Language: "_s + language + u'\n'),
             "the header names another language");

    QStringList Missing, Fuzzy, Reshaped;
    int Count = 0;
    for (const PoEntry& E : std::as_const(Template)) {
        if (E.Id.isEmpty() || E.Obsolete)
            continue;
        ++Count;
        const auto Found = Translations.constFind(Key(E));
        if (Found == Translations.cend() || Found->Strs.isEmpty() ||
            Found->Strs.contains(QString())) {
            Missing.append(Printable(E.Id));
        } else if (Found->Fuzzy) {
            Fuzzy.append(Printable(E.Id));
        } else {
            for (const QString& Str : Found->Strs)
                if (Shape(Str) != Shape(E.Id))
                    Reshaped.append(Printable(E.Id) + u" -> "_s + Printable(Str) + u" ("_s +
                                    Shape(E.Id) + u" became "_s + Shape(Str) + u')');
        }
    }
    QVERIFY2(Count > 0, "the template lists no texts");
    // One report with every fault, so that a catalogue is mended in one go.
    QStringList Report;
    const auto Section = [&](const QStringList& Texts, const QString& What) {
        if (!Texts.isEmpty())
            Report.append(QString::number(Texts.size()) + u' ' + What + u":\n  "_s +
                          Texts.join(u"\n  "_s));
    };
    Section(Missing, u"texts of citomat.pot have no translation in "_s + language + u".po"_s);
    Section(Fuzzy, u"translations are marked fuzzy"_s);
    Section(Reshaped, u"translations change the slots, line breaks or end spaces"_s);
    QVERIFY2(Report.isEmpty(), qPrintable(Report.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
