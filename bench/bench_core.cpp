// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the core: reading the built-in template file, rendering,
// importing and taking calls apart.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "citation/AuthorTable.h"
#include "citation/TemplateSet.h"
#include "files/TypedIniFile.h"
#include "files/WholeFile.h"
#include "import/CallSplitter.h"
#include "import/CitationImport.h"
#include "text/TextUtil.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

const QString BuiltIn = u":/data/Templates.ini"_s;

// Parsing the file and building every language record, as start-up does.
void BM_LoadDefaultTemplates(benchmark::State& State) {
    for (auto _ : State) {
        const TypedIniFile Ini(BuiltIn);
        TemplateSet Set;
        Set.Load(Ini);
        benchmark::DoNotOptimize(Set.LangCount());
    }
}
BENCHMARK(BM_LoadDefaultTemplates)->Unit(benchmark::kMicrosecond);

// One filled citation of the kind, with three authors, in English.
void BM_Render(benchmark::State& State) {
    const CiteKind Kind = CiteKind(State.range(0));
    const TypedIniFile Ini(BuiltIn);
    TemplateSet Set;
    Set.Load(Ini);
    const CitationRecord& Lang = Set.Rec(Kind, Set.IndexOfCode(u"en"_s));
    auto Values = NewRecord(Kind);
    for (const QString& Lab : Values->Labels())
        Values->SetVal(Lab, u"  value of "_s + Lab + u"  "_s);
    AuthorTable Authors;
    for (int R = 0; R < 3; ++R) {
        Authors.Append();
        Authors.SetField(laFirst, u"Given"_s);
        Authors.SetField(laLast, u"Family"_s);
        Authors.Post();
    }
    Values->SetDataSet(&Authors);
    for (auto _ : State)
        benchmark::DoNotOptimize(Lang.Render(*Values));
    State.SetLabel(KindName(Kind).toStdString());
}
BENCHMARK(BM_Render)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The longest citation of the kinds the built-in file knows, from the corpus.
QString LongestCitation() {
    QFile File(QStringLiteral(CITOMAT_CORPUS));
    QString Longest;
    if (!File.open(QIODevice::ReadOnly))
        return Longest;
    while (!File.atEnd()) {
        const QString Text =
            QJsonDocument::fromJson(File.readLine()).object().value(u"text"_s).toString();
        if (Text.size() > Longest.size() && Text.startsWith(u"{{cite journal"_s))
            Longest = Text;
    }
    return ToCrlf(Longest);
}

struct BenchRecords {
    std::array<std::unique_ptr<CitationRecord>, CiteKindCount> Owned;
    ValueRecords Values{};
    BenchRecords() {
        for (int K = 0; K < CiteKindCount; ++K) {
            Owned[K] = NewRecord(CiteKind(K));
            Values[K] = Owned[K].get();
        }
    }
};

void BM_ImportLongCitation(benchmark::State& State) {
    const TypedIniFile Ini(BuiltIn);
    TemplateSet Set;
    Set.Load(Ini);
    const QString Text = LongestCitation();
    BenchRecords Records;
    for (auto _ : State)
        benchmark::DoNotOptimize(ImportCitation(Set, 1, Text, Records.Values).Matched);
    State.SetLabel(std::to_string(Text.size()) + " characters");
}
BENCHMARK(BM_ImportLongCitation)->Unit(benchmark::kMicrosecond);

// Import in English, then create in French: what "translate" does.
void BM_TranslateLongCitation(benchmark::State& State) {
    const TypedIniFile Ini(BuiltIn);
    TemplateSet Set;
    Set.Load(Ini);
    const QString Text = LongestCitation();
    const int Fr = Set.IndexOfCode(u"fr"_s);
    BenchRecords Records;
    for (auto _ : State) {
        const ImportResult R = ImportCitation(Set, Fr, Text, Records.Values);
        AuthorTable Authors;
        PreGridToTable(*Records.Values[R.Kind], Authors);
        Records.Values[R.Kind]->SetDataSet(&Authors);
        benchmark::DoNotOptimize(Set.Rec(R.Kind, Fr).Render(*Records.Values[R.Kind]));
    }
}
BENCHMARK(BM_TranslateLongCitation)->Unit(benchmark::kMicrosecond);

// Reading dates of the usual forms, and text that is no date, with the built-in
// file's month names: a converter does this for every date of an article.
void BM_ReadDates(benchmark::State& State) {
    const TypedIniFile Ini(BuiltIn);
    TemplateSet Set;
    Set.Load(Ini);
    QList<QStringList> MonthLists;
    for (const QString& Names : Set.MonthLists())
        MonthLists.append(Names.split(u';'));
    const DateReader Reader(MonthLists);
    const QStringList Dates{
        u"2020-01-06"_s,           u"6 January 2020"_s,   u"January 6, 2020"_s, u"6. Januar 2020"_s,
        u"3 de febrero de 2014"_s, u"1er janvier 2021"_s, u"June 2007"_s,       u"circa 1900"_s};
    for (auto _ : State)
        for (const QString& D : Dates)
            benchmark::DoNotOptimize(Reader.Read(D));
    State.SetItemsProcessed(State.iterations() * Dates.size());
}
BENCHMARK(BM_ReadDates)->Unit(benchmark::kMicrosecond);

// Every citation of the corpus taken apart with its extents, as the in-place
// conversion does: the splitting scan's throughput on real wikitext.
void BM_SplitCorpusCalls(benchmark::State& State) {
    QStringList Calls;
    QFile File(QStringLiteral(CITOMAT_CORPUS));
    if (File.open(QIODevice::ReadOnly))
        while (!File.atEnd())
            Calls << QJsonDocument::fromJson(File.readLine()).object().value(u"text"_s).toString();
    qsizetype Units = 0;
    for (const QString& Call : Calls)
        Units += Call.size();
    CallLayout Layout;
    for (auto _ : State)
        for (const QString& Call : Calls)
            benchmark::DoNotOptimize(SplitCall(Call, Layout));
    State.SetBytesProcessed(int64_t(State.iterations()) * Units * 2);
    State.SetLabel(std::to_string(Calls.size()) + " calls");
}
BENCHMARK(BM_SplitCorpusCalls)->Unit(benchmark::kMicrosecond);

// A collection file of a few citations read whole, as the Created page reads
// its file at start; "held" is the memory the bytes keep for as long as they
// live, which should be about the file's size, not the size limit.
void BM_ReadSmallFile(benchmark::State& State) {
    const QTemporaryDir Dir;
    const QString Path = Dir.filePath(u"Save.txt"_s);
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(QByteArray(4096, 'x')) != 4096)
        State.SkipWithError("cannot write the file");
    File.close();
    QByteArray Bytes;
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadWholeFile(Path, Bytes));
    State.SetBytesProcessed(int64_t(State.iterations()) * Bytes.size());
    State.counters["held"] = double(Bytes.capacity());
}
BENCHMARK(BM_ReadSmallFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
