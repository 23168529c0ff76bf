// Textures manager speed: filling the list of a folder of 1000 textures (each decoded and
// made a 64 x 64 thumbnail) beside decoding the same pictures alone. Goal: at most 1.5 times
// the decoding.
#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "common/textures/CTexturesManagerDlg.h"

#include "foundation/dialogs/WindowUtils.h"

#include "platform/image/BmpFile.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Three benchmarks walk the same 1000 textures, each adding a stage to the one before: decoding
// alone, decoding plus thumbnail, and the dialog's own list filling. One turn covers the whole
// folder in each, so their times compare directly, and the gap between two neighbours shows what
// the added stage costs. The folder is built once, on first use, and stays in memory for all
// three. The last benchmark also needs a headless window host and a selected tree node before its
// loop may start.
constexpr int kTextures = 1000;
constexpr int kSide = 128;

/// A library with one folder of 1000 pictures of 128 x 128, each of its own pattern.
struct TFolderOfTextures
{
    fs::path folder;
    CTexturesLibsContainer container{nullptr, nullptr};
    // Plain pointers to what the container and the library made; the destructor does not release
    // them.
    CTexturesLib* library = nullptr;
    CTexturesFolder* textures = nullptr;

    TFolderOfTextures()
    {
        folder = fs::temp_directory_path() / ("manager_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        container.SetTempFolder(folder.c_str());
        library = container.NewLibrary();
        textures = library->NewFolder(library, "Many");
        for (int t = 0; t < kTextures; ++t)
        {
            TDibImage image;
            image.Allocate(kSide, kSide);
            // Each picture's bytes are shifted by 13 from the one before, modulo 256: byte 10 of
            // picture 20 is 70 + 260 = 330, stored as 74.
            for (std::size_t i = 0; i < image.bits.size(); ++i)
                image.bits[i] = static_cast<std::uint8_t>(i * 7 + t * 13);
            const fs::path picture = folder / ("p" + std::to_string(t) + ".bmp");
            std::ofstream(picture, std::ios::binary) << WriteBmp24(image);
            container.AddTextureFromFile(textures, picture.c_str());
        }
    }
    ~TFolderOfTextures()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

TFolderOfTextures& Folder()
{
    // Built at the first call, which each benchmark makes before its loop, so writing and
    // importing the pictures is not timed.
    static TFolderOfTextures folder;
    return folder;
}

/// The dialog with its list filling open to the benchmark.
class CBenchDlg : public CTexturesManagerDlg
{
public:
    using CTexturesManagerDlg::CTexturesManagerDlg;
    using CTexturesManagerDlg::FillList;
};

void BM_DecodePictures(benchmark::State& state)
{
    TFolderOfTextures& folder = Folder();
    for (auto _ : state)
        for (CTexture* texture : folder.textures->GetTextures())
            benchmark::DoNotOptimize(texture->CreateBitmap());
}
BENCHMARK(BM_DecodePictures)->Unit(benchmark::kMillisecond);

// Takes the dialog's thumbnail step without its windows, so a slow list filling can be traced
// either to the scaling or to the list control.
void BM_Thumbnails(benchmark::State& state)
{
    TFolderOfTextures& folder = Folder();
    for (auto _ : state)
        for (CTexture* texture : folder.textures->GetTextures())
            benchmark::DoNotOptimize(
                CTexturesManagerDlg::MakeThumbnailImage(*texture->CreateBitmap()));
}
BENCHMARK(BM_Thumbnails)->Unit(benchmark::kMillisecond);

void BM_FillList(benchmark::State& state)
{
    TFolderOfTextures& folder = Folder();
    CHeadlessHost host;
    // The host has to be in place before the dialog creates its windows, and is taken out only
    // after they are destroyed.
    host.Install();
    CBenchDlg dlg(&folder.container, nullptr);
    if (!dlg.Create(299))
    {
        state.SkipWithError("the dialog could not be made");
        return;
    }
    // The tree item is found by the folder's address, kept as its item data. FillList takes no
    // argument, so what it lists must be settled by this selection first.
    CHeadlessHost::SelectNode(dlg, 10809,
                              TreeFindItemByData(dlg.GetTree().m_hWnd,
                                                 reinterpret_cast<DWORD_PTR>(folder.textures)));
    // Guards the measurement: a list that is empty or short would give a fast but meaningless
    // time.
    if (dlg.GetList().GetItemCount() != kTextures)
        state.SkipWithError("the folder's textures are not listed");
    // The list already holds its 1000 rows here, so each timed turn is a refill and not a first
    // filling.
    for (auto _ : state)
        dlg.FillList();
    dlg.DestroyWindow();
    host.Uninstall();
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);
} // namespace
