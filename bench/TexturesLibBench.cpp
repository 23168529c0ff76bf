// Textures library speed: opening a library of 1000 textures (about 60 MB) beside copying
// its file, and compacting after half the textures were deleted beside copying the bytes that
// stay. Goal: each at most 1.5 times its copy.
#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "platform/image/BmpFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Four benchmarks share one library file that is built on first use and removed at exit. Two are
// the subjects, opening the file and compacting it after half of its textures are gone; the other
// two are plain stream copies through CopyBytes, which give each subject its yardstick. Every
// benchmark fetches the shared file before its loop, so building it stays out of the times. The
// ratios are not computed here and have to be read from the reported times.
constexpr int kFolders = 20;
constexpr int kPerFolder = 50;

// The library file, written once: 1000 pictures of 140 x 140 (about 58 KB each).
struct TLibraryFile
{
    fs::path folder;
    fs::path path;
    CTexturesLibsContainer container{nullptr, nullptr};

    TLibraryFile()
    {
        // The process id keeps two runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        folder = fs::temp_directory_path() / ("textures_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        container.SetTempFolder(folder.c_str());
        path = folder / "Big.txl";
        // The library lives only until the constructor ends; the benchmarks work on the saved file
        // and open their own copy.
        std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Big"));
        for (int f = 0; f < kFolders; ++f)
        {
            CTexturesFolder* const sub =
                library->NewFolder(library.get(), CString("Folder" + std::to_string(f)));
            TDibImage image;
            image.Allocate(140, 140);
            // The cast keeps the low byte, so the folder number shifts the whole pattern: byte 40
            // in folder 3 is 283, stored as 27. The 50 textures of one folder all come from the
            // same picture.
            for (std::size_t i = 0; i < image.bits.size(); ++i)
                image.bits[i] = static_cast<std::uint8_t>(i * 7 + f);
            const fs::path picture = folder / ("p" + std::to_string(f) + ".bmp");
            // The stream is a temporary, closed at the end of this statement, so the picture is
            // fully on disk before ImportImage reads it.
            std::ofstream(picture, std::ios::binary) << WriteBmp24(image);
            for (int t = 0; t < kPerFolder; ++t)
                library->ImportImage(sub, picture.c_str());
        }
        (void)library->SaveAs(path.c_str());
    }
    ~TLibraryFile()
    {
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

TLibraryFile& File()
{
    static TLibraryFile file;
    return file;
}

// Copies [from, from + count) of `source` to the end of `target` in 1 MB blocks.
void CopyBytes(std::ifstream& source, std::uint64_t from, std::uint64_t count, std::ofstream& target)
{
    // Static, so the block is allocated once and later copies do not pay for it.
    static std::vector<char> buffer(1 << 20);
    source.seekg(static_cast<std::streamoff>(from));
    while (count > 0)
    {
        // The minimum is taken in 64 bits before narrowing. 2,500,000 bytes go as two blocks of
        // 1,048,576 and a last one of 402,848; a count of zero copies nothing.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
        source.read(buffer.data(), static_cast<std::streamsize>(chunk));
        target.write(buffer.data(), static_cast<std::streamsize>(chunk));
        count -= chunk;
    }
}

void BM_OpenLibrary(benchmark::State& state)
{
    TLibraryFile& file = File();
    for (auto _ : state)
    {
        // Declared inside the loop, so destroying the library is part of each timed turn.
        std::unique_ptr<CTexturesLib> library(
            CTexturesLib::Open(&file.container, file.path.c_str(), false, false, false));
        if (!library)
            state.SkipWithError("the library does not open");
        benchmark::DoNotOptimize(library.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file.path)));
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);

void BM_CopyLibraryFile(benchmark::State& state)
{
    TLibraryFile& file = File();
    const fs::path copy = file.folder / "copy.bin";
    for (auto _ : state)
    {
        // Both streams close at the end of each turn, which puts opening, flushing and closing
        // into the copy's time too.
        std::ifstream source(file.path, std::ios::binary);
        std::ofstream target(copy, std::ios::binary | std::ios::trunc);
        CopyBytes(source, 0, fs::file_size(file.path), target);
    }
    fs::remove(copy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file.path)));
}
BENCHMARK(BM_CopyLibraryFile)->Unit(benchmark::kMillisecond);

void BM_CompactAfterDeletingHalf(benchmark::State& state)
{
    TLibraryFile& file = File();
    for (auto _ : state)
    {
        // Opening and deleting are preparation, done afresh each turn because a compacted library
        // has nothing left to drop.
        state.PauseTiming();
        std::unique_ptr<CTexturesLib> library(
            CTexturesLib::Open(&file.container, file.path.c_str(), false, false, false));
        for (CTexturesFolder* folder : library->GetFolders())
        {
            // 25 of the 50 textures go from each of the 20 folders, 500 in all. The list is read
            // again for each one, since its last entry changes with every removal.
            for (int t = 0; t < kPerFolder / 2; ++t)
            {
                CTexture* const texture = folder->GetTextures().back();
                folder->RemoveTexture(texture);
                texture->Release();
            }
        }
        state.ResumeTiming();
        library->Compact();
        benchmark::DoNotOptimize(library->GetDataStart());
        state.PauseTiming();
        // Destroyed while the clock is stopped, so only Compact is measured.
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompactAfterDeletingHalf)->Unit(benchmark::kMillisecond);

void BM_CopyKeptBytes(benchmark::State& state)
{
    TLibraryFile& file = File();
    const fs::path copy = file.folder / "kept.bin";
    // Half the file stands for the bytes that stay, because the pictures are of equal size and
    // half of them are deleted.
    const std::uint64_t kept = fs::file_size(file.path) / 2;
    for (auto _ : state)
    {
        std::ifstream source(file.path, std::ios::binary);
        std::ofstream target(copy, std::ios::binary | std::ios::trunc);
        CopyBytes(source, 0, kept, target);
    }
    fs::remove(copy);
}
BENCHMARK(BM_CopyKeptBytes)->Unit(benchmark::kMillisecond);
} // namespace
