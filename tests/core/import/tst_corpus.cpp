// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of real citations from real articles: each one the built-in
// template file knows imports in its own language, and importing, creating and
// importing again loses no value that the language writes.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>

#include "TestConfig.h"
#include "citation/AuthorTable.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"
#include "import/CitationImport.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Counts for one language code. The zeros matter: Stats[Code] makes an entry the first time a code
// turns up and the loop adds to it at once. Placed and NotFound grow only for recognised
// citations.
struct LangStats {
    int Citations = 0;
    int Recognised = 0;
    int Placed = 0;
    int NotFound = 0;
};

// One record of every kind, as the importer must be able to fill whichever kind the text turns out
// to be. Owned keeps the records alive, and Values has plain pointers to them at the same indices,
// so Values must not be used after the struct is gone.
struct CorpusRecords {
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    ValueRecords Values{};
    CorpusRecords() {
        for (int K = 0; K < CiteKindCount; ++K) {
            Owned[K] = NewRecord(CiteKind(K));
            Values[K] = Owned[K].get();
        }
    }
};

int FilledCells(const CitationRecord& V) {
    int N = 0;
    for (const QString& Value : V.Values())
        N += !Value.isEmpty();
    for (const AuthorRow& Row : V.PreGrid)
        for (const QString& Cell : Row)
            N += !Cell.isEmpty();
    return N;
}

} // namespace

class TestCorpus : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
};

// Imports a citation, renders the record in the same language, imports that text into fresh
// records and compares the two. Losses are collected rather than failing at once, so one run
// reports many of them.
void TestCorpus::roundTrip() {
    const TypedIniFile Ini(u":/data/Templates.ini"_s);
    TemplateSet Set;
    Set.Load(Ini);

    QFile File(QStringLiteral(CITOMAT_TEST_DATA_DIR "/corpus/citations.jsonl"));
    QVERIFY2(File.open(QIODevice::ReadOnly), qPrintable(File.errorString()));

    QMap<QString, LangStats> Stats;
    QStringList Losses;
    int Lines = 0;
    while (!File.atEnd()) {
        const QByteArray Line = File.readLine();
        if (Line.trimmed().isEmpty())
            continue;
        ++Lines;
        const QJsonObject Object = QJsonDocument::fromJson(Line).object();
        const QString Code = Object.value(u"lang"_s).toString();
        const QString Text = Object.value(u"text"_s).toString();
        const int Lang = Set.IndexOfCode(Code);
        // A code without templates ends the whole test here, before a negative index can reach the
        // import.
        QVERIFY2(Lang >= 0, qPrintable(Code));
        LangStats& S = Stats[Code];
        ++S.Citations;

        CorpusRecords First;
        const ImportResult R = ImportCitation(Set, Lang, ToCrlf(Text), First.Values);
        // An unrecognised citation is not a loss. It shows only as the gap between the citations
        // and recognised columns.
        if (!R.Matched)
            continue;
        ++S.Recognised;
        CitationRecord& V = *First.Values[R.Kind];
        S.Placed += FilledCells(V);
        S.NotFound += int(R.NotFound.size());

        // Create in the same language, as the form would: the author rows it shows.
        AuthorTable Authors;
        // The author cells found by the import go into a table, and the record gets that table
        // before Render is called.
        PreGridToTable(V, Authors);
        V.SetDataSet(&Authors);
        const CitationRecord& LangRec = Set.Rec(R.Kind, Lang);
        if (LangRec.TemplateNames().isEmpty())
            continue; // a kind the article's own edition has no template for
        const QString Created = LangRec.Render(V);

        CorpusRecords Second;
        const ImportResult Again = ImportCitation(Set, Lang, Created, Second.Values);
        const QString Where = Object.value(u"article"_s).toString() + u" ("_s + Code + u"): "_s;
        // The kind has to agree as well, because the comparison below reads the second record at
        // the first import's kind.
        if (!Again.Matched || Again.Kind != R.Kind) {
            Losses << Where + u"created text not recognised: "_s + Created;
            continue;
        }
        const CitationRecord& W = *Second.Values[R.Kind];
        for (qsizetype K = 0; K < V.Labels().size(); ++K) {
            const QString& Label = V.Labels().at(K);
            const QString Value = V.Values().at(K);
            // Skips what cannot come back: an empty value, a label the language does not write, or
            // one whose first name in the semicolon list is empty. From "a;b" section gives "a",
            // but from ";b" it gives nothing, so that field is skipped.
            if (Value.isEmpty() || !LangRec.Writes(Label) ||
                LangRec.Values().at(K).section(u';', 0, 0).isEmpty())
                continue;
            if (W.Values().at(K) != Value)
                Losses << Where + Label + u": \""_s + Value + u"\" came back as \""_s +
                              W.Values().at(K) + u'"';
        }
        // Author cells are compared row by row, so an author who comes back in another row counts
        // as lost.
        for (int Row = 0; Row < PreGridRows; ++Row) {
            for (int P = laFirst; P <= laLink; ++P) {
                const QString& Cell = V.PreGrid[size_t(Row)][P];
                if (Cell.isEmpty() || LangRec.AuthorNames[P].section(u';', 0, 0).isEmpty())
                    continue;
                const QString& Back = W.PreGrid[size_t(Row)][P];
                if (Back != Cell)
                    Losses << Where + u"author "_s + QString::number(Row + 1) + u' ' +
                                  AuthorPartKey(AuthorPart(P)) + u": \""_s + Cell +
                                  u"\" came back as \""_s + Back + u'"';
            }
        }
    }
    // The number of non-blank lines in the corpus. A cut or empty file would otherwise pass with
    // no losses; change the number whenever citations are added or removed.
    QCOMPARE(Lines, 5855);

    qInfo("lang  citations  recognised  placed  not found");
    for (auto It = Stats.cbegin(); It != Stats.cend(); ++It)
        qInfo("%-4s  %9d  %10d  %6d  %9d", qPrintable(It.key()), It->Citations, It->Recognised,
              It->Placed, It->NotFound);
    // Prints at most 40 losses; the message below gives the full number.
    for (const QString& Loss : Losses.mid(0, 40))
        qWarning("%s", qPrintable(Loss));
    QVERIFY2(Losses.isEmpty(), qPrintable(QString::number(Losses.size()) + u" values lost"_s));
}

QTEST_GUILESS_MAIN(TestCorpus)
#include "tst_corpus.moc"
