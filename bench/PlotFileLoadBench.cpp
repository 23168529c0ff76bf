// Loading a plot file's field of 10^7 values into doubles must cost at most 1.2 times a plain
// read of the file followed by a float-to-double loop into a reused array. Beside both, a raw
// read() of the file's bytes shows what the disk and the page cache alone take. The file (one
// scalar on one grid of 216 x 216 x 216 nodes, one step) is written once by the shared writer.
#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kLines = 216; // 216^3 = 10,077,696 values

const std::string& PlotFilePath()
{
    static const std::string path = []
    {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("plotfile_bench_" + std::to_string(::getpid()) + ".plt"))
                                     .string();
        TPlotFileModel model;
        model.variables.push_back({"T", "", 7, 0, 3, {0, 0, 0}});
        TPlotGrid grid;
        for (std::vector<float>& axis : grid.axes)
            for (int i = 0; i < kLines; ++i)
                axis.push_back(static_cast<float>(i) * 0.01f);
        model.grids.push_back(grid);
        TPlotStep step;
        TPlotField field;
        field.blocks.push_back({0, {}});
        std::vector<float>& values = field.blocks[0].values;
        values.resize(static_cast<std::size_t>(kLines) * kLines * kLines);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = 293.0f + static_cast<float>(i % 1000) * 0.01f;
        step.fields.push_back(std::move(field));
        model.steps.push_back(std::move(step));
        std::string cause;
        if (!CPlotFileWriter::Write(file, model, cause))
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), cause.c_str());
        std::atexit([] { std::filesystem::remove(PlotFilePath()); });
        return file;
    }();
    return path;
}

std::size_t FileSize()
{
    return static_cast<std::size_t>(std::filesystem::file_size(PlotFilePath()));
}

// Reads the whole file into `bytes` with read().
void ReadAll(std::vector<char>& bytes)
{
    const int fd = ::open(PlotFilePath().c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void BM_RawRead(benchmark::State& state)
{
    std::vector<char> bytes(FileSize());
    for (auto _ : state)
    {
        ReadAll(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadAndConvert(benchmark::State& state)
{
    std::vector<char> bytes(FileSize());
    const std::size_t count = static_cast<std::size_t>(kLines) * kLines * kLines;
    std::vector<double> values(count);
    for (auto _ : state)
    {
        ReadAll(bytes);
        // The values are the file's last bytes but for the monitor-point count.
        const char* first = bytes.data() + bytes.size() - 4 - count * sizeof(float);
        for (std::size_t i = 0; i < count; ++i)
        {
            float v;
            std::memcpy(&v, first + i * sizeof(float), sizeof v);
            values[i] = v;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadPlotFile(benchmark::State& state)
{
    CPlotFileData data;
    for (auto _ : state)
    {
        if (!OpenPlotFile(data, PlotFilePath()))
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(data.m_fields.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}

} // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlotFile)->Unit(benchmark::kMillisecond);
