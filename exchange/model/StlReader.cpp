#include "exchange/model/StlReader.h"

#include "exchange/model/CStlImportData.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
/// Binary layout: an 80-byte header, a 32-bit count, then 50 bytes per triangle.
constexpr unsigned int kHeaderSize = 80;
constexpr unsigned int kRecordSize = 50;
/// Lines of the ASCII form after the header are short; a longer one is damage.
constexpr std::size_t kMaxLineLength = 1024;
/// A word longer than this is refused.
constexpr std::size_t kMaxWordLength = 255;

/// The value as the reader keeps it: rounded to the significant digits, then single precision.
double ReadValue(double v, int digits)
{
    return static_cast<double>(static_cast<float>(RoundToSignificant(v, digits)));
}

bool IsFinite3(const double p[3])
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

/// Keeps the triangle whose corners are set: finite corners widen the bounds; the triangle is
/// appended when all are finite and its normal has a length.
void TakeTriangle(CStlImportData& data, StlTriangle& t)
{
    bool finite = true;
    for (const double* p : {t.p1, t.p2, t.p3})
    {
        if (IsFinite3(p))
            data.IncludePoint(p);
        else
            finite = false;
    }
    if (finite && t.ComputeNormal())
        data.m_triangles.Add(t);
}

float FloatAt(const unsigned char* bytes)
{
    std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                         std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadBinary(CStlImportData& data, CArchive& ar)
{
    unsigned char head[kHeaderSize + 4];
    if (ar.Read(head, sizeof head) != sizeof head)
        return false;
    const std::int32_t count = static_cast<std::int32_t>(
        std::uint32_t(head[80]) | std::uint32_t(head[81]) << 8 | std::uint32_t(head[82]) << 16 |
        std::uint32_t(head[83]) << 24);
    if (count <= 0)
        return true;
    const std::uint64_t remaining = ar.GetRemainingLength();
    if (remaining == UINT64_MAX || remaining < std::uint64_t(count) * kRecordSize)
        return false;
    data.m_triangles.Reserve(count);
    const int digits = data.m_roundingDigits;
    unsigned char record[kRecordSize];
    for (std::int32_t n = 0; n < count; ++n)
    {
        if (ar.Read(record, kRecordSize) != kRecordSize)
            return false;
        StlTriangle t;
        double* corners[3] = {t.p1, t.p2, t.p3};
        // The stored normal (the first 12 bytes) is not used; the last 2 are the attribute.
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                corners[c][k] = ReadValue(FloatAt(record + 12 + 12 * c + 4 * k), digits);
        TakeTriangle(data, t);
    }
    return true;
}

/// The words of a line, as "%s" reads them one after another.
class CWords
{
public:
    explicit CWords(std::string_view line) : m_rest(line) {}

    /// The next word; false when none is left or it is longer than a word may be.
    bool Next(std::string_view& word)
    {
        const auto start = m_rest.find_first_not_of(" \t\r\n\v\f");
        if (start == std::string_view::npos)
            return false;
        m_rest.remove_prefix(start);
        const auto end = std::min(m_rest.find_first_of(" \t\r\n\v\f"), m_rest.size());
        word = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return word.size() <= kMaxWordLength;
    }

    /// The next word as a number, all of it.
    bool NextNumber(double& value)
    {
        std::string_view word;
        if (!Next(word))
            return false;
        if (!word.empty() && word.front() == '+')
            word.remove_prefix(1);
        const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
        return result.ec == std::errc() && result.ptr == word.data() + word.size();
    }

private:
    std::string_view m_rest;
};

bool NextLine(CArchive& ar, CString& line)
{
    return ar.ReadString(line) && static_cast<std::size_t>(line.GetLength()) <= kMaxLineLength;
}

bool FirstWordIs(const CString& line, std::string_view expected)
{
    CWords words(line.GetString());
    std::string_view word;
    return words.Next(word) && word == expected;
}

bool ReadAscii(CStlImportData& data, CArchive& ar)
{
    CString line;
    // The header line is not inspected, whatever its length.
    if (!ar.ReadString(line))
        return false;
    if (!NextLine(ar, line))
        return false;
    const int digits = data.m_roundingDigits;
    for (;;)
    {
        const std::string_view text(line.GetString(), static_cast<std::size_t>(line.GetLength()));
        if (text.find("endsolid") != std::string_view::npos)
            return true;
        if (text.find("facet") == std::string_view::npos)
            return false;
        if (!NextLine(ar, line))
            return false;
        {
            CWords words(line.GetString());
            std::string_view outer;
            std::string_view loop;
            if (!words.Next(outer) || !words.Next(loop) || outer != "outer" || loop != "loop")
                return false;
        }
        StlTriangle t;
        for (double* p : {t.p1, t.p2, t.p3})
        {
            if (!NextLine(ar, line))
                return false;
            CWords words(line.GetString());
            std::string_view word;
            if (!words.Next(word) || word != "vertex")
                return false;
            for (int k = 0; k < 3; ++k)
            {
                double v = 0.0;
                if (!words.NextNumber(v))
                    return false;
                p[k] = ReadValue(v, digits);
            }
        }
        if (!NextLine(ar, line) || !FirstWordIs(line, "endloop"))
            return false;
        if (!NextLine(ar, line) || !FirstWordIs(line, "endfacet"))
            return false;
        TakeTriangle(data, t);
        // A file that ends here lacks its "endsolid".
        if (!NextLine(ar, line))
            return false;
    }
}
} // namespace

bool IsAsciiStlStart(const char* bytes, unsigned int size)
{
    const std::string_view text(bytes, strnlen(bytes, size));
    return text.find("facet") != std::string_view::npos &&
           text.find("endfacet") != std::string_view::npos;
}

bool ReadStlFile(CStlImportData& data, const char* path)
{
    try
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return false;
        data.m_title = file.GetFileTitle();
        data.Clear();
        char start[1024];
        const unsigned int got = file.Read(start, sizeof start);
        const bool ascii = IsAsciiStlStart(start, got);
        file.SeekToBegin();
        bool ok = false;
        {
            CArchive ar(&file, CArchive::load, 4096);
            ok = ascii ? ReadAscii(data, ar) : ReadBinary(data, ar);
            ar.Abort();
        }
        // A damaged binary file keeps nothing: its triangles may be any bytes.
        if (!ok && !ascii)
            data.Clear();
        return ok;
    }
    catch (...)
    {
        // A file that fails while it is read: what was taken stays as on any other error.
        return false;
    }
}
