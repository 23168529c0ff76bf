// The lines of one of the solver's text input files (LF or CR LF line ends), read one after
// the other: keyed lines (a value field, blanks, the key), comment lines ("#..."), and tables
// (a count line and one argument and one value line per point). Every fault throws
// CSolverInputError naming the file and the line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solver
{

/// A table's points, (argument, value).
using TSolverTable = std::vector<std::pair<double, double>>;

class CSolverTextReader
{
public:
    /// `name` names the file in messages; `text` is its whole content.
    CSolverTextReader(std::string name, std::string_view text);
    /// The whole content of a file; a file that cannot be read throws.
    static std::string ReadText(const std::string& path);

    bool AtEnd() const { return m_next >= m_lines.size(); }
    /// Lines not read yet.
    std::size_t Remaining() const { return m_lines.size() - m_next; }
    /// The next line as it stands; throws at the end of the file.
    std::string_view NextLine();
    /// The next line without reading it; empty at the end of the file.
    std::string_view PeekLine() const
    {
        return AtEnd() ? std::string_view() : std::string_view(m_lines[m_next]);
    }
    /// Makes the line last read the next one again.
    void PutBack()
    {
        if (m_next > 0)
            --m_next;
    }
    /// The number of the line last read (1 up).
    int LineNumber() const { return static_cast<int>(m_next); }
    /// Skips lines beginning with '#'.
    void SkipComments();

    /// The next line split into its value field and its key (the rest, trimmed).
    std::pair<std::string, std::string> NextKeyed();
    /// The next line's value field, which must carry the key `key`.
    std::string NextValue(std::string_view key);
    /// The next line's value, which must carry the key `key`.
    long long ReadInteger(std::string_view key);
    double ReadReal(std::string_view key);
    bool ReadFlag(std::string_view key);
    /// A table whose count line carries `countKey`; at most `maxPoints` points.
    TSolverTable ReadTable(std::string_view countKey, long long maxPoints = 100000);

    static bool ParseInteger(std::string_view text, long long& value);
    static bool ParseReal(std::string_view text, double& value);

    /// Throws the fault `what` at the line last read, or at `line`.
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(int line, const std::string& what) const;

private:
    std::string m_name;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

} // namespace solver
