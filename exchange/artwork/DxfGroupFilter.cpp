// The filter of DXF groups before dxflib: lines are paired as dxflib pairs them (a code line,
// then a value line), codes are read as dxflib reads them (an unreadable code counts as 0), and
// whole objects are kept or left out by the value of their opening group 0.
#include "exchange/artwork/DxfGroupFilter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace
{
constexpr std::array<std::string_view, 14> kKeptKinds = {
    "SECTION", "ENDSEC", "TABLE",      "ENDTAB", "LAYER",  "BLOCK", "ENDBLK",
    "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "SOLID", "INSERT", "EOF"};

std::string_view Strip(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// As dxflib reads a code: leading digits after an optional sign, 0 when there are none.
long CodeOf(std::string_view line)
{
    line = Strip(line);
    if (!line.empty() && line.front() == '+')
        line.remove_prefix(1);
    long code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    (void)end;
    return error == std::errc() ? code : 0;
}

class LineReader
{
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t end = m_text.find('\n', m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kDxfMaxLineLength)
            line = line.substr(0, kDxfMaxLineLength);
        m_pos = stop + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

void Append(std::string& out, int code, std::string_view value)
{
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, code);
    (void)error;
    out.append(digits, end);
    out.push_back('\n');
    out.append(value);
    out.push_back('\n');
}

/// A value as dxflib reads it: without the line's trailing blanks.
std::string_view ValueOf(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}
} // namespace

std::string FilterArtworkDxf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 64);
    LineReader reader(text);
    bool keep = false;
    bool lightweight = false;
    // A lightweight polyline's groups, held until its end to count its vertices.
    std::vector<std::pair<int, std::string_view>> held;
    const auto flushLightweight = [&]()
    {
        if (!lightweight)
            return;
        const auto vertices = std::count_if(held.begin(), held.end(),
                                            [](const auto& g) { return g.first == 10; });
        Append(out, held.front().first, held.front().second);
        Append(out, 90, std::to_string(vertices));
        for (std::size_t i = 1; i < held.size(); ++i)
            if (held[i].first != 90)
                Append(out, held[i].first, held[i].second);
        held.clear();
        lightweight = false;
    };

    std::string_view code;
    std::string_view value;
    while (reader.Next(code))
    {
        if (!reader.Next(value))
            break;
        // dxflib keeps codes as unsigned ints: what does not fit is no code of ours.
        const long longCode = CodeOf(code);
        const int groupCode = longCode >= 0 && longCode <= 1071 ? static_cast<int>(longCode) : 9999;
        value = ValueOf(value);
        if (groupCode == 0)
        {
            flushLightweight();
            const std::string_view kind = Strip(value);
            keep = std::find(kKeptKinds.begin(), kKeptKinds.end(), kind) != kKeptKinds.end();
            lightweight = kind == "LWPOLYLINE";
        }
        if (lightweight)
            held.emplace_back(groupCode, value);
        else if (keep)
            Append(out, groupCode, groupCode == 0 ? Strip(value) : value);
    }
    flushLightweight();
    return out;
}

bool CDxfGroupCursor::NextLine(std::string_view& line)
{
    if (m_pos >= m_text.size())
        return false;
    const std::size_t end = m_text.find('\n', m_pos);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    line = m_text.substr(m_pos, stop - m_pos);
    m_pos = stop + 1;
    return true;
}

bool CDxfGroupCursor::Next(int& code, std::string_view& value)
{
    std::string_view line;
    if (!NextLine(line) || !NextLine(value))
        return false;
    code = static_cast<int>(CodeOf(line));
    return true;
}
