// The monitor file the modeller watches while the solver runs: records of 32 + 16 n bytes,
// little-endian (iteration, temperature-equation flag, five residuals, n probe entries of an
// unused int32 and three floats). The modeller reads the whole file at every change and drops
// only a record with the iteration of the last one it stored, so the file must never offer a
// stored record again except that newest one. It is rewritten whole (new file, rename) at
// every record and holds the records not read yet plus the newest read one: a record counts
// as read once the modeller has opened the file that held it (watched on the folder).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solver
{

struct TMonitorRecord
{
    /// Iteration number; negative for a record of the initialisation.
    std::int32_t iteration = 0;
    bool temperatureEquation = false;
    /// T, p, u, v, w; during the initialisation the first is the fraction done.
    std::array<float, 5> residuals{0, 0, 0, 0, 0};
    /// Per monitored object, then "Min" and "Max": temperature, pressure, speed.
    std::vector<std::array<float, 3>> probes;
};

class CMonitorFile
{
public:
    explicit CMonitorFile(std::string path);
    ~CMonitorFile();
    CMonitorFile(const CMonitorFile&) = delete;
    CMonitorFile& operator=(const CMonitorFile&) = delete;

    /// The record's bytes.
    static std::string Encode(const TMonitorRecord& record);

    /// Adds a record and rewrites the file; false with the system's reason in `cause` when
    /// it cannot be written (the record is then offered again with the next one).
    [[nodiscard]] bool Add(const TMonitorRecord& record, std::string& cause);

    /// Records held for the modeller that it has not read yet.
    std::size_t Unread() const { return m_unread.size(); }

private:
    /// Whether the file last written was opened by a reader since.
    bool WasOpened();
    /// Drops the records of the file last written from the unread ones when it was opened.
    void MarkRead();

    std::string m_path;
    std::string m_name;
    int m_watch = -1;
    /// How many of the unread records the file last written holds (0: none was written).
    std::size_t m_inFile = 0;
    std::string m_newestRead;
    std::vector<std::string> m_unread;
};

} // namespace solver
