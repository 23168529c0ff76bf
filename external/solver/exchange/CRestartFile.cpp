/*
 * Stores the fields of all blocks, and for a transient run its clock, as little-endian bytes, and
 * reads them back. Encode picks the version from the contents, and Decode follows that version in
 * the same order, so a change to one needs the same change in the other. Decode draws every value
 * through CByteReader, which throws CSolverInputError when the bytes run out or a length does not
 * fit. Read then compares the block sizes with the grid, and Write hands the encoded bytes to a
 * file replacement.
 */
#include "external/solver/exchange/CRestartFile.h"

#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"

#include "platform/CFileReplacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace solver
{
namespace
{

// The closing zero byte is part of the mark, so it is written and compared by length, not as a C
// string.
constexpr char kMagic[8] = {'S', 'o', 'l', 'v', 'R', 's', 't', '\0'};
/// More cells than any grid the modeller writes: a count beyond is damage.
constexpr std::int64_t kMaxCells = 1LL << 31;

void PutInt(std::string& bytes, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((u >> shift) & 0xff));
}

// The count comes first, then each double's bit pattern from the lowest byte up, so values return
// bit for bit and the layout does not depend on the machine's byte order. An empty vector is a
// lone zero count.
void PutArray(std::string& bytes, const std::vector<double>& values)
{
    PutInt(bytes, static_cast<std::int32_t>(values.size()));
    for (double v : values)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int shift = 0; shift < 64; shift += 8)
            bytes.push_back(static_cast<char>((bits >> shift) & 0xff));
    }
}

// Walks once through the bytes, with m_at never beyond their end. It holds only a reference to the
// name and a view of the bytes, so both must outlive it.
class CByteReader
{
public:
    CByteReader(const std::string& name, std::string_view bytes) : m_name(name), m_bytes(bytes)
    {
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw CSolverInputError(m_name, 0, what);
    }
    std::size_t Left() const { return m_bytes.size() - m_at; }
    std::int32_t Int()
    {
        if (Left() < 4)
            Fail("the restart file is cut short");
        std::uint32_t u = 0;
        // The step through unsigned char matters: where char is signed, a byte of 0x80 or more
        // would otherwise spread ones over the higher bytes.
        for (int b = 0; b < 4; ++b)
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at + b])) << (8 * b);
        m_at += 4;
        return static_cast<std::int32_t>(u);
    }
    std::string_view Take(std::size_t n)
    {
        if (Left() < n)
            Fail("the restart file is cut short");
        const std::string_view part = m_bytes.substr(m_at, n);
        m_at += n;
        return part;
    }
    /// An array that must hold `expected` values, or none.
    std::vector<double> Array(std::int64_t expected, const char* what)
    {
        const std::int32_t count = Int();
        // The expected count is positive, so this turns away negative counts too; zero stands for
        // a field that was not stored.
        if (count != 0 && count != expected)
            Fail(std::string("the ") + what + " of a block does not fit its cells");
        return Values(count);
    }
    /// An array of any length up to `most`.
    std::vector<double> Free(std::int32_t most, const char* what)
    {
        const std::int32_t count = Int();
        if (count < 0 || count > most)
            Fail(std::string("the ") + what + " of a block has a wrong length");
        return Values(count);
    }

private:
    std::vector<double> Values(std::int32_t count)
    {
        // Checked before the vector is made, so a damaged count ends in an error instead of a huge
        // allocation. Both callers have ruled out negative counts, and the 64-bit product cannot
        // overflow.
        if (static_cast<std::uint64_t>(count) * 8 > Left())
            Fail("the restart file is cut short");
        std::vector<double> values(static_cast<std::size_t>(count));
        for (double& v : values)
        {
            std::uint64_t bits = 0;
            const std::string_view raw = Take(8);
            for (int b = 0; b < 8; ++b)
                bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(raw[b])) << (8 * b);
            std::memcpy(&v, &bits, 8);
        }
        return values;
    }

    const std::string& m_name;
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

} // namespace

std::string CRestartFile::Encode(const std::vector<TBlockFields>& blocks,
                                 const TRestartClock& clock)
{
    // One block with turbulence values switches the whole file to that version; blocks without
    // them then write an empty array, which Decode accepts.
    const bool turbulence =
        std::any_of(blocks.begin(), blocks.end(),
                    [](const TBlockFields& b) { return !b.turbulence.empty(); });
    std::string bytes(kMagic, sizeof kMagic);
    // Turbulence comes first in the choice because its version has a clock flag of its own. In the
    // other versions the number alone tells whether a clock follows.
    PutInt(bytes, turbulence ? kTurbulenceVersion : clock.transient ? kTransientVersion : kVersion);
    PutInt(bytes, static_cast<std::int32_t>(blocks.size()));
    for (const TBlockFields& block : blocks)
    {
        for (int n : block.cells)
            PutInt(bytes, n);
        PutArray(bytes, block.temperature);
        PutArray(bytes, block.pressure);
        for (const std::vector<double>& u : block.velocity)
            PutArray(bytes, u);
        PutArray(bytes, block.state);
        if (turbulence)
            PutArray(bytes, block.turbulence);
    }
    if (turbulence)
        PutInt(bytes, clock.transient ? 1 : 0);
    if (clock.transient)
    {
        // The time goes in as an array of one value, which Decode reads back with Free(1).
        PutArray(bytes, {clock.time});
        PutInt(bytes, clock.step);
    }
    return bytes;
}

std::vector<TBlockFields> CRestartFile::Decode(const std::string& name, std::string_view bytes,
                                               TRestartClock* clock)
{
    CByteReader in(name, bytes);
    // The length is tested first so that a file shorter than the mark gets this message and not
    // the one about being cut short.
    if (in.Left() < sizeof kMagic || std::memcmp(in.Take(sizeof kMagic).data(), kMagic, 8) != 0)
        in.Fail("this is not a restart file of this solver");
    const std::int32_t version = in.Int();
    if (version < 1 || version > kTurbulenceVersion)
        in.Fail("restart file version " + std::to_string(version) + " is not known");
    const std::int32_t count = in.Int();
    // A block takes at least its three counts and five array lengths.
    if (count < 1 || static_cast<std::uint64_t>(count) * 32 > in.Left())
        in.Fail("the restart file's block count " + std::to_string(count) + " is wrong");
    std::vector<TBlockFields> blocks(static_cast<std::size_t>(count));
    for (TBlockFields& block : blocks)
    {
        std::int64_t cells = 1;
        for (int& n : block.cells)
        {
            n = in.Int();
            if (n < 1)
                in.Fail("a block of the restart file has no cells");
            cells *= n;
            // Tested after each factor: the product so far is at most 2^31 and the next count is
            // below 2^31, so the multiplication stays within 64 bits.
            if (cells > kMaxCells)
                in.Fail("a block of the restart file has too many cells");
        }
        block.temperature = in.Array(cells, "temperatures");
        block.pressure = in.Array(cells, "pressures");
        for (int axis = 0; axis < 3; ++axis)
            block.velocity[axis] =
                in.Array(cells / block.cells[axis] * (block.cells[axis] + 1), "velocities");
        if (version >= 2)
            block.state = in.Free(kMaxState, "solver state");
        if (version >= kTurbulenceVersion)
            block.turbulence = in.Array(cells, "turbulence");
    }
    bool transient = version == kTransientVersion;
    if (version >= kTurbulenceVersion)
    {
        const std::int32_t flag = in.Int();
        if (flag != 0 && flag != 1)
            in.Fail("the restart file's clock flag " + std::to_string(flag) + " is wrong");
        transient = flag == 1;
    }
    TRestartClock read;
    if (transient)
    {
        const std::vector<double> time = in.Free(1, "model time");
        read.transient = true;
        read.time = time.empty() ? 0.0 : time[0];
        read.step = in.Int();
        if (time.size() != 1 || !std::isfinite(read.time) || read.time < 0.0 || read.step < 0)
            in.Fail("the restart file's model time is wrong");
    }
    if (in.Left() != 0)
        in.Fail("the restart file has bytes after its last block");
    // Reached only when the whole file has been accepted. A file without a clock sets the caller's
    // clock to the default values rather than leaving it as it was.
    if (clock)
        *clock = read;
    return blocks;
}

std::vector<TBlockFields> CRestartFile::Read(const std::string& path,
                                              const std::vector<std::array<int, 3>>& cells,
                                              TRestartClock* clock)
{
    const std::string bytes = CSolverTextReader::ReadText(path);
    std::vector<TBlockFields> blocks = Decode(path, bytes, clock);
    // The block counts must agree before the loop below, which indexes both lists with the same b.
    if (blocks.size() != cells.size())
        throw CSolverInputError(path, 0,
                                "the restart file is of another grid: it has " +
                                    std::to_string(blocks.size()) + " blocks, the grid " + std::to_string(cells.size()));
    auto counts = [](const std::array<int, 3>& n)
    {
        return std::to_string(n[0]) + " x " + std::to_string(n[1]) + " x " +
               std::to_string(n[2]);
    };
    // The order of the axes counts too: a block of 4 x 3 x 2 does not match a grid block of 2 x 3
    // x 4, though both have 24 cells.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].cells != cells[b])
            throw CSolverInputError(path, 0,
                                    "the restart file is of another grid: its block " +
                                        std::to_string(b + 1) + " has " +
                                        counts(blocks[b].cells) + " cells, the grid's " +
                                        counts(cells[b]));
    return blocks;
}

bool CRestartFile::Write(const std::string& path, const std::vector<TBlockFields>& blocks,
                         std::string& cause, const TRestartClock& clock)
{
    return WriteFileReplacing(path, Encode(blocks, clock), cause);
}

} // namespace solver
