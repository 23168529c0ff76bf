// Saving pictures: SaveDibImageFile of a 4096 x 3072 24-bit bitmap as PNG and as JPEG beside
// stb_image_write writing the same pixels, already as red, green and blue rows top first, to a
// file. Goal: each at most 1.2 times its stb_image_write.
#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kWidth = 4096;
constexpr int kHeight = 3072;
constexpr int kJpegQuality = 90;

// A picture like an exported view: smooth colour fields with sharp bands and a little noise.
struct TPicture
{
    TDIBMem dib;
    std::string rgb;
    fs::path folder;

    TPicture()
    {
        folder = fs::temp_directory_path() / ("dib_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        if (!dib.Create(kWidth, kHeight, 24, 0))
            return;
        const TWinDIBInfo& info = dib.GetInfo();
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y)
        {
            auto* row =
                static_cast<std::uint8_t*>(info.bits) + static_cast<std::size_t>(y) * info.stride;
            for (int x = 0; x < kWidth; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                const int band = ((x / 97 + y / 61) % 5) * 40;
                row[3 * x] =
                    static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.003) + (noise >> 29));
                row[3 * x + 1] = static_cast<std::uint8_t>(band + (y >> 4) % 50);
                row[3 * x + 2] = static_cast<std::uint8_t>((x + y) >> 5);
            }
        }
        (void)DibToRgbRows(dib, rgb);
    }
    ~TPicture()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TPicture& Picture()
{
    static TPicture picture;
    return picture;
}

void SaveDibPng(benchmark::State& state)
{
    // The picture is made before the clock runs.
    const TPicture& picture = Picture();
    const std::string path = (picture.folder / "ours.png").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDibImageFile(path.c_str(), picture.dib));
}

void StbPng(benchmark::State& state)
{
    const std::string path = (Picture().folder / "stb.png").string();
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(Picture().rgb.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels, kWidth * 3));
}

void SaveDibJpeg(benchmark::State& state)
{
    const TPicture& picture = Picture();
    const std::string path = (picture.folder / "ours.jpg").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDibImageFile(path.c_str(), picture.dib));
}

void StbJpeg(benchmark::State& state)
{
    const std::string path = (Picture().folder / "stb.jpg").string();
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(Picture().rgb.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stbi_write_jpg(path.c_str(), kWidth, kHeight, 3, pixels, kJpegQuality));
}
} // namespace

BENCHMARK(SaveDibPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StbPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveDibJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StbJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
