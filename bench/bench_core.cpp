// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the core: reading the built-in template file and rendering.
#include <benchmark/benchmark.h>

#include "model/AuthorTable.h"
#include "model/TemplateSet.h"
#include "support/IniFiles.h"

using namespace Qt::StringLiterals;

namespace {

const QString BuiltIn = u":/data/Templates.ini"_s;

// Parsing the file and building every language record, as start-up does.
void BM_LoadDefaultTemplates(benchmark::State& State) {
    for (auto _ : State) {
        const TNewIniFile0 Ini(BuiltIn);
        TTemplateSet Set;
        Set.Load(Ini);
        benchmark::DoNotOptimize(Set.LangCount());
    }
}
BENCHMARK(BM_LoadDefaultTemplates)->Unit(benchmark::kMicrosecond);

// One filled citation of the kind, with three authors, in English.
void BM_Render(benchmark::State& State) {
    const TCiteKind Kind = TCiteKind(State.range(0));
    const TNewIniFile0 Ini(BuiltIn);
    TTemplateSet Set;
    Set.Load(Ini);
    TRecCite0& Lang = Set.Rec(Kind, Set.IndexOfCode(u"en"_s));
    auto Values = NewRecCite(Kind);
    for (const QString& Lab : Values->SL_Lab())
        Values->SetVal(Lab, u"  value of "_s + Lab + u"  "_s);
    TAuthorTable Authors;
    for (int R = 0; R < 3; ++R) {
        Authors.Append();
        Authors.SetField(laFirst, u"Given"_s);
        Authors.SetField(laLast, u"Family"_s);
        Authors.Post();
    }
    Values->SetDataSet(&Authors);
    for (auto _ : State)
        benchmark::DoNotOptimize(Lang.RefToCopy(*Values));
    State.SetLabel(KindName(Kind).toStdString());
}
BENCHMARK(BM_Render)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
