// Reading a binary STL file of a million triangles (50 MB) beside the least any reader does
// with the same bytes: one plain read of the file and a loop that widens its floats to
// doubles. Goal: the STL reader within 2.5 times the plain read and loop together.
#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kTriangles = 1000000;

/// A file removed when the program ends.
struct TTemporaryFile
{
    std::string path;
    ~TTemporaryFile() { std::filesystem::remove(path); }
};

/// A binary STL of a surface of many small triangles, written once per run.
const std::string& StlPath()
{
    static const TTemporaryFile file = [] {
        const auto file = std::filesystem::temp_directory_path() /
                          ("stl_read_bench_" + std::to_string(::getpid()) + ".stl");
        std::string bytes(80, '\0');
        bytes.append(reinterpret_cast<const char*>(&kTriangles), 4);
        bytes.reserve(84 + 50ull * kTriangles);
        for (std::uint32_t n = 0; n < kTriangles; ++n)
        {
            const float i = static_cast<float>(n % 1000);
            const float j = static_cast<float>(n / 1000);
            const float record[12] = {0,        0,        1,
                                      i * 0.1f, j * 0.1f, std::sin(i * 0.01f),
                                      i * 0.1f + 0.1f, j * 0.1f, std::sin(i * 0.01f + 0.01f),
                                      i * 0.1f, j * 0.1f + 0.1f, std::sin(i * 0.01f)};
            bytes.append(reinterpret_cast<const char*>(record), sizeof record);
            bytes.append(2, '\0');
        }
        std::ofstream(file, std::ios::binary).write(bytes.data(),
                                                    static_cast<std::streamsize>(bytes.size()));
        return TTemporaryFile{file.string()};
    }();
    return file.path;
}

void BM_ReadStlFile(benchmark::State& state)
{
    const std::string& path = StlPath();
    for (auto _ : state)
    {
        CStlImportData data;
        const bool ok = ReadStlFile(data, path.c_str());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(data.m_triangles.GetCount());
    }
}

void BM_PlainReadAndWiden(benchmark::State& state)
{
    const std::string& path = StlPath();
    for (auto _ : state)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(path));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::vector<double> values(9ull * kTriangles);
        for (std::uint32_t n = 0; n < kTriangles; ++n)
        {
            float f[9];
            std::memcpy(f, bytes.data() + 84 + 50ull * n + 12, sizeof f);
            for (int k = 0; k < 9; ++k)
                values[9ull * n + static_cast<unsigned>(k)] = f[k];
        }
        benchmark::DoNotOptimize(values.data());
    }
}
} // namespace

BENCHMARK(BM_ReadStlFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndWiden)->Unit(benchmark::kMillisecond);
