// Fuzz target: a viewer configuration file read as the document reads one, into a document
// on a result of the shared plot-file writer; a snapshot read whole is applied to that
// document (its sections, streamlines and plots bound to the result, its node states laid
// over the result's tree), and the state that results is written out again.
#include "tests/fuzz/FuzzSupport.h"

#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CPlot3DState.h"

#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/section/CSectViewState.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

// The views' camera records are made by name.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {RUNTIME_CLASS(C3DViewState),
                                                          RUNTIME_CLASS(CSectViewState)};

namespace
{

/// The document, opened once on a small rich result in a folder of its own.
CPlot3DDoc* OpenDocument()
{
    SetCurrentStringTable("quenvale");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("fuzz-configuration-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "result.plt").string();
    std::string cause;
    static CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    if (!CPlotFileWriter::Write(path, plotfile_test::RichModel(1), cause) ||
        !doc.OpenDocumentFile(path.c_str()))
    {
        std::fprintf(stderr, "the result could not be opened: %s\n", cause.c_str());
        std::abort();
    }
    // The file is read already; its folder goes with the process.
    std::filesystem::remove_all(folder);
    return &doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CPlot3DDoc* const doc = OpenDocument();
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    std::unique_ptr<CPlot3DState> state;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = doc;
        state.reset(static_cast<CPlot3DState*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlot3DState))));
        ar.Close();
    }
    catch (const std::exception&)
    {
        // Refused whole: nothing of it is applied.
        return 0;
    }
    if (!state)
        return 0;
    doc->GetHistoryPart().ApplyState(state.get());
    const std::unique_ptr<CPlot3DState> present =
        doc->GetHistoryPart().CaptureState(0x3FF, nullptr);
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    ar.WriteObject(present.get());
    ar.Close();
    return 0;
}
