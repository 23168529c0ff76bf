// ReportCtrlBench: sorting 10^4 rows of a report list by a numeric column (a heading click on
// the headless host: texts read, ordered, rows moved with their records) beside std::sort of
// the same texts with the same comparison. Goal: the list within twice the plain sort.
#include "viewer/dialogs/CReportCtrl.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int kRows = 10000;

std::vector<CString> AirflowTexts()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> flow(0.0, 5000.0);
    std::vector<CString> texts;
    char text[32];
    for (int i = 0; i < kRows; ++i)
    {
        std::snprintf(text, sizeof text, "%.1f", flow(random));
        texts.emplace_back(text);
    }
    return texts;
}

class CBenchDlg : public CDialog
{
public:
    CBenchDlg() { m_bChildWindow = false; }
};

void BM_ReportCtrlSortNumericColumn(benchmark::State& state)
{
    CHeadlessHost host;
    host.Install();
    CBenchDlg dialog;
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9302, "grid": {"columns": 1}, "controls": [
              {"id": 10, "kind": "listview", "style": ["report"]}]})",
        "bench");
    if (!dialog.CreateIndirect(tpl))
    {
        state.SkipWithError("no dialog");
        return;
    }
    CReportCtrl list;
    (void)list.SubclassDlgItem(10, &dialog);
    list.InsertColumn(0, "Name");
    list.InsertColumn(1, "Airflow");
    const std::vector<CString> texts = AirflowTexts();
    for (int i = 0; i < kRows; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Rack-%d", i);
        list.InsertItem(i, name, static_cast<DWORD_PTR>(i));
        list.SetItemText(i, 1, texts[static_cast<std::size_t>(i)]);
    }
    for (auto _ : state)
    {
        // Ascending and descending in turn: every pass sorts a reversed order.
        list.SortByColumn(1);
        benchmark::DoNotOptimize(list.GetItemText(0, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    dialog.DestroyWindow();
}
BENCHMARK(BM_ReportCtrlSortNumericColumn)->Unit(benchmark::kMillisecond);

void BM_StdSortSameComparison(benchmark::State& state)
{
    const std::vector<CString> texts = AirflowTexts();
    bool ascending = true;
    std::vector<CString> work = texts;
    for (auto _ : state)
    {
        std::sort(work.begin(), work.end(), [ascending](const CString& a, const CString& b) {
            const int order = CReportCtrl::CompareCells(a.GetString(), b.GetString());
            return ascending ? order < 0 : order > 0;
        });
        ascending = !ascending;
        benchmark::DoNotOptimize(work.front());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StdSortSameComparison)->Unit(benchmark::kMillisecond);
} // namespace
