// Paste of one copied component into models of 100 to 10,000 components must grow no faster
// than the model: the document stores its undo snapshot and looks the model over a bounded
// number of times, so the time of one paste should be about linear in the number of objects.
// The model is as a file opened from disk leaves it: components named "Comp-1".."Comp-n"
// and the history's name back at its start, so the paste's name counts through all of them.
#include "BenchFit.h"

#include "document/CDocHistory.h"
#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"
#include "document/IUndoHost.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/CHeadlessHost.h"

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace
{
const char* const kSeries = "paste";

/// The undo history of the profile's default depth in a temporary folder of its own.
class CBenchUndoHost : public IUndoHost
{
public:
    CBenchUndoHost()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvik-bench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
    }
    ~CBenchUndoHost()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    int GetMaxUndoLevels() const override { return 100; }
    CString GetTempFolder() const override { return CString(m_folder + "/"); }
    CObjLib* GetOpenObjLib() const override { return nullptr; }

private:
    std::string m_folder;
};

/// The application side as far as copy and paste ask for it: the commands run unasked.
class CBenchDocumentHost : public IDocumentHost
{
public:
    void CountCommandUse(UINT) override {}
    bool IsOptCenterOpen() const override { return false; }
    int GetLastMenuChoice(int) const override { return -1; }
    void SetLastMenuChoice(int, int) override {}
    bool PostCommand(UINT) override { return true; }
    UINT GetObjectClipboardFormat() const override
    {
        return TRegistry<IDocumentHost>::Headless().GetObjectClipboardFormat();
    }
    bool Confirm(EDocConfirm) override { return true; }
};

void BM_PasteOneObject(benchmark::State& state)
{
    CHeadlessHost host;
    host.Install();
    CBenchDocumentHost app;
    CBenchUndoHost undo;
    TScopedRegistration<IDocumentHost> appRegistration{app};
    TScopedRegistration<const IUndoHost> undoRegistration{undo};
    {
        CSorvikDoc doc;
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        const int count = static_cast<int>(state.range(0));
        CNodeObj* first = nullptr;
        for (int i = 1; i <= count; ++i)
        {
            const ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
            CString name;
            name.Format("Comp-%d", i);
            block->SetName(name);
            interior->AddChild(block.Get());
            if (!first)
                first = block.Get();
        }
        (void)doc.SetCurrentObject(first, false, true, true);
        doc.OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr);

        double total = 0;
        for (auto _ : state)
        {
            doc.GetHistory()->SetName(*first);
            const double start = bench::ThreadSeconds();
            doc.OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, nullptr, nullptr);
            const double took = bench::ThreadSeconds() - start;
            state.SetIterationTime(took);
            total += took;
            // The model goes back to its size outside the measured part.
            CNodeObj* pasted = doc.GetCurrentObject();
            if (!pasted || pasted == first || interior->GetChildCount() != count + 1)
            {
                state.SkipWithError("the paste did not add one object");
                break;
            }
            (void)doc.RemoveNode(pasted, true);
        }
        state.counters["objects"] = count;
        if (state.iterations() > 0)
            bench::CRunRecord::Get().AddTime(kSeries, count, total / state.iterations());
    }
    host.Uninstall();
}
BENCHMARK(BM_PasteOneObject)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PasteExponent(benchmark::State& state)
{
    bench::ReportExponent(state, kSeries);
}
BENCHMARK(BM_PasteExponent)->Iterations(1);
} // namespace
