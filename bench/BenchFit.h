// What the benchmarks of a growth or a ratio share: each benchmark of a series records its
// size and its measured time (the thread's processor time) in the run, and a summary benchmark registered after them fits
// the exponent of time over size (or divides two rates), so that one run reports the goal
// side by side with the times it rests on.
#pragma once

#include <malloc.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench
{
/// The calling thread's processor time in seconds (user and system): the machine the
/// benchmarks share may be busy, and waiting for a core is no part of the code's cost.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Keeps freed memory in the heap instead of handing it back to the system: the structures
/// measured are hundreds of megabytes, and otherwise every iteration would first fault its
/// memory in again (page faults cost more than the code measured, and vary with the machine's
/// load).
inline void KeepFreedMemory()
{
    static const bool done = []
    {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
}

/// Thread seconds of one run of `work.Run()`, the least of three batches of `rounds`.
template <class TWork> double SecondsPerRun(TWork& work, int rounds)
{
    double best = 0;
    for (int batch = 0; batch < 3; ++batch)
    {
        const double start = ThreadSeconds();
        for (int i = 0; i < rounds; ++i)
            work.Run();
        const double seconds = (ThreadSeconds() - start) / rounds;
        best = batch == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

/// The middle value (the upper of the two middle ones for an even count); NaN for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? std::nan("") : values[values.size() / 2];
}

/// Measurements of this run, by series name: (size, seconds) pairs or a rate.
class CRunRecord
{
public:
    static CRunRecord& Get()
    {
        static CRunRecord record;
        return record;
    }

    /// Keeps the time of one size of the series (a later run of the same size replaces it).
    void AddTime(const std::string& series, double size, double seconds)
    {
        auto& points = m_times[series];
        for (auto& point : points)
            if (point.first == size)
            {
                point.second = seconds;
                return;
            }
        points.emplace_back(size, seconds);
    }
    void SetRate(const std::string& name, double perSecond) { m_rates[name] = perSecond; }

    /// The least-squares slope of log(seconds) over log(size); NaN below two sizes.
    double Exponent(const std::string& series) const
    {
        const auto it = m_times.find(series);
        if (it == m_times.end() || it->second.size() < 2)
            return std::nan("");
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double n = static_cast<double>(it->second.size());
        for (const auto& [size, seconds] : it->second)
        {
            const double x = std::log(size), y = std::log(seconds);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    }
    /// numerator's rate / denominator's rate; NaN when either is missing.
    double Ratio(const std::string& numerator, const std::string& denominator) const
    {
        const auto a = m_rates.find(numerator), b = m_rates.find(denominator);
        if (a == m_rates.end() || b == m_rates.end() || !(b->second > 0))
            return std::nan("");
        return a->second / b->second;
    }
    const std::vector<std::pair<double, double>>* Times(const std::string& series) const
    {
        const auto it = m_times.find(series);
        return it == m_times.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::vector<std::pair<double, double>>> m_times;
    std::map<std::string, double> m_rates;
};

/// Runs `draw` once to warm up, then as often as the benchmark asks, and records its rate
/// (calls per wall second) under `name`.
template <class Draw> void TimeRate(benchmark::State& state, const std::string& name, Draw draw)
{
    draw();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        draw();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0 && elapsed > 0)
        CRunRecord::Get().SetRate(name, static_cast<double>(state.iterations()) / elapsed);
}

/// The body of a summary benchmark for the series: the exponent as a counter, beside the time
/// of each size (in ms, as "ms@<size>"); an error when the filter left fewer than two sizes.
inline void ReportExponent(benchmark::State& state, const std::string& series)
{
    for (auto _ : state)
    {
    }
    const CRunRecord& record = CRunRecord::Get();
    const double exponent = record.Exponent(series);
    if (std::isnan(exponent))
    {
        state.SkipWithError("fewer than two sizes of the series ran");
        return;
    }
    state.counters["exponent"] = exponent;
    for (const auto& [size, seconds] : *record.Times(series))
        state.counters["ms@" + std::to_string(static_cast<long long>(size))] = seconds * 1e3;
}
} // namespace bench
