// Reading the grid file.
#include "external/solver/input/CGridFileReader.h"
#include "external/solver/input/CSolverTextReader.h"

#include <cstdio>

namespace solver
{

// Turns the grid file's text into the line coordinates of each block. Read goes through it once:
// the head, the block count, then per block its number, its line counts and its three axes. Counts
// are compared with the lines left before memory is reserved for them. A returned block has at
// least two strictly ascending lines per axis, and all blocks together stay within kMaxCells.
// ReadFile only loads the text and passes it on.
std::vector<TGridBlockLines> CGridFileReader::Read(const std::string& name, std::string_view text)
{
    CSolverTextReader reader(name, text);
    if (reader.AtEnd() || reader.NextLine().rfind("# Grid File", 0) != 0)
        reader.Fail("not a grid file");
    reader.SkipComments();
    const long long blocks = reader.ReadInteger("Total Number of Grids");
    // Each block takes lines of its own: a count beyond the file's lines is a damaged one.
    if (blocks < 0 || static_cast<unsigned long long>(blocks) > reader.Remaining())
        reader.Fail("the block count " + std::to_string(blocks) + " does not fit the file");
    std::vector<TGridBlockLines> result;
    result.reserve(static_cast<std::size_t>(blocks));
    long long totalCells = 0;
    for (long long b = 0; b < blocks; ++b)
    {
        TGridBlockLines block;
        const long long number = reader.ReadInteger("Number of Grid Block");
        if (number < 0 || number > 1000000000LL)
            reader.Fail("the block number " + std::to_string(number) + " is out of range");
        block.number = static_cast<int>(number);
        const std::string counts(reader.NextLine());
        long long n[3] = {0, 0, 0};
        char tail = 0;
        // "# Grid {X:11, Y:21, Z:5}" gives 11, 21 and 5. The brace is read as a character because
        // sscanf does not report whether literal text after its last conversion matched.
        if (std::sscanf(counts.c_str(), "# Grid {X:%lld, Y:%lld, Z:%lld%c", &n[0], &n[1], &n[2],
                        &tail) != 4 ||
            tail != '}')
            reader.Fail("expected the line counts \"# Grid {X:.., Y:.., Z:..}\"");
        long long cells = 1;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (n[axis] < 2 || n[axis] > kMaxLines)
                reader.Fail("an axis needs 2 to " + std::to_string(kMaxLines) + " lines, not " +
                            std::to_string(n[axis]));
            // Cells lie between lines: 11, 21 and 5 lines give 10 * 20 * 4 = 800 cells.
            cells *= n[axis] - 1;
        }
        // The sum runs over the blocks, so many small ones can reach the limit as well as a single
        // large one.
        totalCells += cells;
        if (cells > kMaxCells || totalCells > kMaxCells)
            reader.Fail("the grid has more cells than the solver can hold");
        for (int axis = 0; axis < 3; ++axis)
        {
            const std::string head(reader.NextLine());
            // The head is "#-", the axis letter and 21 dashes, 24 characters in all, and must
            // match exactly.
            const std::string expected = std::string("#-") + "XYZ"[axis] + std::string(21, '-');
            if (head != expected)
                reader.Fail("expected the head \"" + expected + "\"");
            const auto [count, rest] = reader.NextKeyed();
            // The axis repeats its size as cells, not lines: after 11 lines in the head this must
            // be 10, alone on its line.
            long long cellCount = 0;
            if (!CSolverTextReader::ParseInteger(count, cellCount) || !rest.empty() ||
                cellCount != n[axis] - 1)
                reader.Fail("the cell count \"" + count + "\" does not match " +
                            std::to_string(n[axis]) + " lines");
            // Each coordinate has its own line, so a count too large for the file fails before the
            // reserve.
            if (static_cast<unsigned long long>(n[axis]) > reader.Remaining())
                reader.Fail("the file ends before the axis' lines");
            std::vector<double>& lines = block.lines[axis];
            lines.reserve(static_cast<std::size_t>(n[axis]));
            for (long long i = 0; i < n[axis]; ++i)
            {
                const auto [value, extra] = reader.NextKeyed();
                double coordinate = 0.0;
                if (!CSolverTextReader::ParseReal(value, coordinate) || !extra.empty())
                    reader.Fail("\"" + value + "\" is not a coordinate");
                // Equal neighbours fail too, so every cell has a width above zero.
                if (!lines.empty() && coordinate <= lines.back())
                    reader.Fail("the grid lines do not ascend");
                lines.push_back(coordinate);
            }
        }
        result.push_back(std::move(block));
    }
    return result;
}

std::vector<TGridBlockLines> CGridFileReader::ReadFile(const std::string& path)
{
    return Read(path, CSolverTextReader::ReadText(path));
}

} // namespace solver
