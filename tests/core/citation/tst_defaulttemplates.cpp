// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The template file built into the program: fourteen editions, complete and consistent.
#include <QSet>
#include <QTest>

#include "citation/AuthorTable.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

class TestDefaulttemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void languages();
    void everyKindIsComplete_data();
    void everyKindIsComplete();
    void sharedNamesAreMarked();
    void samples_data();
    void samples();

private:
    TemplateSet FSet;
};

void TestDefaulttemplates::initTestCase() {
    const TypedIniFile Ini(u":/data/Templates.ini"_s);
    QVERIFY2(Ini.LoadError().isEmpty(), qPrintable(Ini.LoadError()));
    QCOMPARE(Ini.Encoding(), TextEncoding::Utf8);
    FSet.Load(Ini);
}

void TestDefaulttemplates::languages() {
    // The first six keep their places: the default-language table indexes them.
    QCOMPARE(FSet.LangCodes(),
             QStringList({u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"it"_s, u"pt"_s, u"nl"_s, u"pl"_s,
                          u"sv"_s, u"ca"_s, u"ru"_s, u"uk"_s, u"ja"_s, u"zh"_s}));
    QCOMPARE(FSet.LangNames(),
             QStringList({u"Deutsch"_s, u"English"_s, u"Español"_s, u"Français"_s, u"Italiano"_s,
                          u"Português"_s, u"Nederlands"_s, u"Polski"_s, u"Svenska"_s, u"Català"_s,
                          u"Русский"_s, u"Українська"_s, u"日本語"_s, u"中文"_s}));
    for (const QString& Months : FSet.MonthLists())
        QCOMPARE(Months.split(u';').size(), 12);
    QVERIFY(FSet.MonthLists().at(1).startsWith(u"January;February;March"_s));
}

void TestDefaulttemplates::everyKindIsComplete_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lang");
    for (int L = 0; L < FSet.LangCount(); ++L)
        for (int K = 0; K < FormKindCount; ++K)
            QTest::addRow("%s %s", qPrintable(FSet.LangCodes().at(L)),
                          qPrintable(KindName(CiteKind(K))))
                << K << L;
}

// Each record names its template and help page, and no two labels write the same
// parameter name (the citation would carry it twice). Only nl and pl have no news
// template.
void TestDefaulttemplates::everyKindIsComplete() {
    QFETCH(int, kind);
    QFETCH(int, lang);
    const CitationRecord& Rec = FSet.Rec(CiteKind(kind), lang);
    const bool NoTemplate = kind == ckNews && (Rec.Lang() == u"nl"_s || Rec.Lang() == u"pl"_s);
    QCOMPARE(Rec.TemplateNames().isEmpty(), NoTemplate);
    if (NoTemplate)
        return;
    QVERIFY(!Rec.HelpPage().isEmpty());
    QVERIFY(!Rec.GetVal(u"title"_s).isEmpty());
    QSet<QString> Written;
    for (const QString& Entry : Rec.Values()) {
        const QString Name = Entry.section(u';', 0, 0);
        if (Name.isEmpty())
            continue;
        QVERIFY2(!Written.contains(Name.toCaseFolded()), qPrintable(Name));
        Written.insert(Name.toCaseFolded());
    }
    for (const QString& Part : Rec.AuthorNames) {
        const QString Name = Part.section(u';', 0, 0);
        QVERIFY2(Name.isEmpty() || !Written.contains(Name.toCaseFolded()), qPrintable(Name));
    }
    // No first/last and one Author (de and ru Статья and Книга take all authors
    // in one string; ja knows only author), one row (nl does not number), no cap
    // (en, it), or numbered rows.
    const bool OneString = Rec.Lang() == u"de"_s || Rec.Lang() == u"ja"_s ||
                           (Rec.Lang() == u"ru"_s && (kind == ckJournal || kind == ckBook));
    if (OneString) {
        QCOMPARE(Rec.last_num, quint8(0));
        QCOMPARE(Rec.author_num, quint8(1));
    } else if (Rec.Lang() == u"nl"_s) {
        QCOMPARE(Rec.last_num, quint8(1));
        QCOMPARE(Rec.author_num, quint8(1));
    } else if (QStringList{u"en"_s, u"es"_s, u"fr"_s, u"it"_s, u"pt"_s}.contains(Rec.Lang())) {
        // Checked in the file, whatever number the loader keeps for it.
        const TypedIniFile Ini(u":/data/Templates.ini"_s);
        const QString Section = KindPrefix(CiteKind(kind)) + u'-' + Rec.Lang();
        QCOMPARE(Ini.ReadString(Section, u"last_num"_s, QString()), u"unlimited"_s);
        QCOMPARE(Ini.ReadString(Section, u"author_num"_s, QString()), u"unlimited"_s);
    } else {
        QCOMPARE(Rec.last_num, quint8(9));
        QCOMPARE(Rec.author_num, quint8(9));
    }
}

void TestDefaulttemplates::sharedNamesAreMarked() {
    // es and it both call their web template "Cita web" and their book template
    // "Cita libro"; ru, uk, ja and zh use the English names "Cite web" and so on
    // (ru only for web and news). Nobody else shares a name within a kind.
    const QStringList Shared[FormKindCount] = {
        {u"en"_s, u"es"_s, u"it"_s, u"ru"_s, u"uk"_s, u"ja"_s, u"zh"_s},
        {u"en"_s, u"uk"_s, u"ja"_s, u"zh"_s},
        {u"en"_s, u"es"_s, u"it"_s, u"uk"_s, u"ja"_s, u"zh"_s},
        {u"en"_s, u"ru"_s, u"uk"_s, u"ja"_s, u"zh"_s}};
    for (int K = 0; K < FormKindCount; ++K)
        for (int L = 0; L < FSet.LangCount(); ++L)
            QCOMPARE(FSet.Rec(CiteKind(K), L).OtherRec, Shared[K].contains(FSet.LangCodes().at(L)));
}

void TestDefaulttemplates::samples_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en web") << u"en"_s << int(ckWeb)
                            << u"{{cite web |url=http://x.org |title=T |first=J |last=Smith "
                               u"|access-date=2026-12-15 }}"_s;
    QTest::newRow("de journal") << u"de"_s << int(ckJournal)
                                << u"{{Literatur |Titel=T |Autor=J Smith |Online=http://x.org "
                                   u"|Abruf=2026-12-15 }}"_s;
    QTest::newRow("fr book") << u"fr"_s << int(ckBook)
                             << u"{{Ouvrage |titre=T |prénom=J |nom=Smith |lire en ligne="
                                u"http://x.org |consulté le=2026-12-15 }}"_s;
    QTest::newRow("pt news") << u"pt"_s << int(ckNews)
                             << u"{{Citar notícia |url=http://x.org |título=T |primeiro=J "
                                u"|último=Smith |acessodata=2026-12-15 }}"_s;
}

void TestDefaulttemplates::samples() {
    QFETCH(QString, lang);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    auto Values = NewRecord(CiteKind(kind));
    Values->SetVal(u"url"_s, u"http://x.org"_s);
    Values->SetVal(u"title"_s, u"T"_s);
    Values->SetVal(u"accessdate"_s, u"2026-12-15"_s);
    AuthorTable Authors;
    Authors.Append();
    if (lang == u"de"_s) {
        Authors.SetField(laAuthor, u"J Smith"_s);
    } else {
        Authors.SetField(laFirst, u"J"_s);
        Authors.SetField(laLast, u"Smith"_s);
    }
    Authors.Post();
    Values->SetDataSet(&Authors);
    QCOMPARE(FSet.Rec(CiteKind(kind), FSet.IndexOfCode(lang)).Render(*Values), expected);
}

QTEST_GUILESS_MAIN(TestDefaulttemplates)
#include "tst_defaulttemplates.moc"
