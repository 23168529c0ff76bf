// The geometry processor's readers of the grid and elements files.
#include "external/torvane/CTorvaneInput.h"

#include <charconv>
#include <cstdio>

namespace
{
/// The counts at the head of a block record; the last three (nested blocks, boundary
/// elements, table size) count no element records.
constexpr int kBlockCounts = 22;
// The other three counts are read and checked like these, but stay out of the sum.
constexpr int kElementCounts = 19;
/// The lines a block of the grid file takes at least: its number, then per axis a heading, a
/// cell count and one line.
constexpr long long kMinGridBlockLines = 1 + 3 * 3;

/// The file's lines one by one, with their numbers; comment lines ("#...") are passed over.
class CLines
{
public:
    // Counts the line ends up front, so Left() can bound a count before the lines behind it are
    // read.
    explicit CLines(std::string_view text) : m_text(text)
    {
        for (const char c : text)
            m_total += c == '\n';
        // The last line needs no line end: "a\nb" has one and makes two lines. A file that does
        // end in one is counted a line too long, so Left() is only an upper bound.
        ++m_total;
    }

    /// The next line that is no comment; false at the end.
    bool Next(std::string_view& line)
    {
        while (m_pos < m_text.size())
        {
            const std::size_t end = m_text.find('\n', m_pos);
            // A last line without a line end runs to the end of the text.
            const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
            line = m_text.substr(m_pos, stop - m_pos);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            m_pos = stop + 1;
            // Comment lines count too, so the numbers in messages match the lines of the file.
            ++m_number;
            // Empty lines are handed out, and a '#' after a blank opens no comment.
            if (line.empty() || line.front() != '#')
                return true;
        }
        return false;
    }
    long long Number() const { return m_number; }
    /// An upper bound of the lines that are left.
    long long Left() const { return m_total - m_number; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    long long m_number = 0;
    long long m_total = 0;
};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

/// The integer at the start of the line (a comment may follow after blanks).
bool LeadingInteger(std::string_view line, long long& value)
{
    line = Trim(line);
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // "12 cells" gives 12, while "12cells" and "12.5" are refused. The test for the end comes
    // first, so that nothing behind the line is looked at.
    return ec == std::errc() && (end == line.data() + line.size() || *end == ' ' || *end == '\t');
}

// Tells whether a number fills the whole line, blanks around it aside; the value itself is
// dropped.
bool WholeReal(std::string_view line)
{
    line = Trim(line);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    return ec == std::errc() && end == line.data() + line.size();
}

// Returns false so that a reader can set the message and give up in one statement. The line named
// is the last one read.
bool Fail(std::string& error, const CLines& lines, const std::string& what)
{
    error = "line " + std::to_string(lines.Number()) + ": " + what;
    return false;
}

bool NextInteger(CLines& lines, long long& value, const char* what, std::string& error)
{
    std::string_view line;
    if (!lines.Next(line))
        return Fail(error, lines, std::string("the file ends before ") + what);
    if (!LeadingInteger(line, value))
        return Fail(error, lines, std::string("expected ") + what);
    return true;
}
} // namespace

// Starts from an empty list on every call. After a failure the blocks completed before the bad
// line are still in it.
bool CTorvaneInput::ReadGrid(std::string_view text, std::string& error)
{
    m_blocks.clear();
    CLines lines(text);
    long long total = 0;
    if (!NextInteger(lines, total, "the number of grids", error))
        return false;
    // Dividing the lines left, instead of multiplying the count, cannot overflow: 25 lines left at
    // 10 per block allow 2 blocks.
    if (total < 0 || total > lines.Left() / kMinGridBlockLines)
        return Fail(error, lines, "the number of grids does not fit the file");
    for (long long b = 0; b < total; ++b)
    {
        TTorvaneBlock block;
        long long number = 0;
        if (!NextInteger(lines, number, "a block number", error))
            return false;
        if (number < 1 || number > total)
            return Fail(error, lines, "the block number is out of range");
        // With the range check above, this makes the numbers 1 to total each appear once, in
        // whatever order.
        for (const TTorvaneBlock& other : m_blocks)
            if (other.number == number)
                return Fail(error, lines, "the block number is given twice");
        block.number = static_cast<int>(number);
        for (int axis = 0; axis < 3; ++axis)
        {
            long long cells = 0;
            if (!NextInteger(lines, cells, "a cell count", error))
                return false;
            // An axis of n cells has n + 1 grid lines, so even 0 cells need one more line. The
            // axis headings must be comment lines, which are passed over before the count is read.
            if (cells < 0 || cells + 1 > lines.Left())
                return Fail(error, lines, "the cell count does not fit the file");
            block.cells[axis] = cells;
            for (long long i = 0; i <= cells; ++i)
            {
                std::string_view line;
                if (!lines.Next(line))
                    return Fail(error, lines, "the file ends inside a block's lines");
                // The coordinates are only checked for their form; the block keeps just the number
                // of cells.
                if (!WholeReal(line))
                    return Fail(error, lines, "expected a grid line's coordinate");
            }
        }
        // Added only once all three axes are read, so the list holds no half-read block.
        m_blocks.push_back(block);
    }
    std::string_view rest;
    if (lines.Next(rest) && !Trim(rest).empty())
        return Fail(error, lines, "text after the last block");
    return true;
}

// Fills in the blocks ReadGrid left, so it has to run after it; without them the first block
// record fails.
bool CTorvaneInput::ReadElements(std::string_view text, std::string& error)
{
    CLines lines(text);
    long long version = 0;
    if (!NextInteger(lines, version, "the version number", error))
        return false;
    std::string_view line;
    // Block records until the first line that opens none (the monitor points follow).
    while (lines.Next(line) && Trim(line) == "BEGINGB")
    {
        long long number = 0;
        if (!NextInteger(lines, number, "a block number", error))
            return false;
        TTorvaneBlock* block = nullptr;
        for (TTorvaneBlock& candidate : m_blocks)
            if (candidate.number == number)
                block = &candidate;
        if (!block)
            return Fail(error, lines, "the block is not in the grid file");
        // The -1 of a fresh block marks it as not yet read, so a block with 0 elements also counts
        // as given.
        if (block->elements >= 0)
            return Fail(error, lines, "the block is given twice");
        long long elements = 0;
        for (int i = 0; i < kBlockCounts; ++i)
        {
            long long count = 0;
            if (!NextInteger(lines, count, "a count of the block's heading", error))
                return false;
            if (count < 0)
                return Fail(error, lines, "a count is negative");
            // A negative number among the last three still fails above, although they are not
            // added.
            if (i < kElementCounts)
                elements += count;
        }
        block->elements = elements;
        bool closed = false;
        // The element records are passed over unread; only the closing line matters.
        while (lines.Next(line))
            if (Trim(line) == "ENDGB")
            {
                closed = true;
                break;
            }
        if (!closed)
            return Fail(error, lines, "the file ends inside a block record");
    }
    // Both the end of the file and a line other than BEGINGB lead here. Blocks without a record
    // keep their -1.
    return true;
}

std::string CTorvaneInput::FormatCounts() const
{
    std::string out = "# Torvane block counts\n";
    // Room for the longest line: 11 characters for the number, four times 20 for the counts and
    // the line end make 92.
    char line[128];
    std::snprintf(line, sizeof line, "%8d               %s\n", static_cast<int>(m_blocks.size()),
                  "Number of Grid Blocks");
    out += line;
    for (const TTorvaneBlock& block : m_blocks)
    {
        // The widths are minimums: a longer number widens its column and is not cut.
        std::snprintf(line, sizeof line, "%8d%10lld%10lld%10lld%10lld\n", block.number,
                      block.cells[0], block.cells[1], block.cells[2],
                      block.elements < 0 ? 0LL : block.elements);
        out += line;
    }
    return out;
}
