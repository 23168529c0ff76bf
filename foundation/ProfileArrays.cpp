// Int and string arrays in their archive form, in archives and in binary profile values.
#include "foundation/ProfileArrays.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int kArchiveBuffer = 4096;

/// Runs `read` over an archive loading the bytes; false when it throws.
template <class Fn> bool DecodeWith(std::span<const std::uint8_t> bytes, Fn&& read)
{
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        return false;
    try
    {
        // The attached buffer is only read and stays the caller's.
        CMemFile file(const_cast<std::uint8_t*>(bytes.data()),
                      static_cast<unsigned int>(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        read(ar);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

template <class Fn> std::vector<std::uint8_t> EncodeWith(Fn&& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(file.GetLength());
    const std::uint8_t* first = file.GetBufferPtr();
    return std::vector<std::uint8_t>(first, first + length);
}

/// The UTF-16 code units of UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::vector<std::uint16_t> Utf16FromUtf8(const std::string& utf8)
{
    std::vector<std::uint16_t> units;
    std::size_t i = 0;
    while (i < utf8.size())
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        bool valid = true;
        if (lead >= 0x80)
        {
            if ((lead & 0xE0) == 0xC0)
                extra = 1, code = lead & 0x1F;
            else if ((lead & 0xF0) == 0xE0)
                extra = 2, code = lead & 0x0F;
            else if ((lead & 0xF8) == 0xF0)
                extra = 3, code = lead & 0x07;
            else
                valid = false;
        }
        valid = valid && i + extra < utf8.size();
        for (std::size_t k = 1; valid && k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF)
        {
            units.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

/// A string in the archive's form. Text that Windows-1252 cannot hold (a path with Cyrillic
/// or Chinese names) goes in the framework's marked 16-bit form instead of losing its
/// characters; readers of the archive format read both.
void WriteProfileString(CArchive& ar, const CString& text)
{
    if (Cp1252ToUtf8(Cp1252FromUtf8(text.str())) == text.str())
    {
        ar << text;
        return;
    }
    const std::vector<std::uint16_t> units = Utf16FromUtf8(text.str());
    ar << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    const std::uint64_t length = units.size();
    if (length < 0xFF)
        ar << static_cast<std::uint8_t>(length);
    else if (length < 0xFFFF)
        ar << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(length);
    else
        ar << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
           << static_cast<std::uint32_t>(length);
    for (const std::uint16_t unit : units)
        ar << unit;
}

/// Room for at most what the data can still hold, so a damaged count allocates nothing big.
template <class T>
void ReserveFor(std::vector<T>& values, std::uint32_t count, CArchive& ar,
                std::uint64_t smallestItem)
{
    const std::uint64_t fit = ar.GetRemainingLength() / smallestItem;
    values.reserve(values.size() + static_cast<std::size_t>(std::min<std::uint64_t>(count, fit)));
}
} // namespace

void ReadIntArray(CArchive& ar, std::vector<int>& values)
{
    if (ar.IsStoring())
        throw CArchiveException(CArchiveException::writeOnly);
    std::uint32_t count = 0;
    ar >> count;
    ReserveFor(values, count, ar, 4);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        int value = 0;
        ar >> value;
        values.push_back(value);
    }
}

void WriteIntArray(CArchive& ar, std::span<const int> values)
{
    if (ar.IsLoading())
        throw CArchiveException(CArchiveException::readOnly);
    ar << static_cast<std::uint32_t>(values.size());
    for (const int value : values)
        ar << value;
}

std::vector<std::uint8_t> EncodeIntArray(std::span<const int> values)
{
    return EncodeWith([&](CArchive& ar) { WriteIntArray(ar, values); });
}

std::vector<std::uint8_t> EncodeStringArray(std::span<const CString> values)
{
    return EncodeWith(
        [&](CArchive& ar)
        {
            ar << static_cast<std::uint32_t>(values.size());
            for (const CString& value : values)
                WriteProfileString(ar, value);
        });
}

bool DecodeIntArray(std::span<const std::uint8_t> bytes, std::vector<int>& values)
{
    return DecodeWith(bytes, [&](CArchive& ar) { ReadIntArray(ar, values); });
}

bool DecodeStringArray(std::span<const std::uint8_t> bytes, std::vector<CString>& values)
{
    return DecodeWith(bytes,
                      [&](CArchive& ar)
                      {
                          std::uint32_t count = 0;
                          ar >> count;
                          // Each string takes at least its one-byte length.
                          ReserveFor(values, count, ar, 1);
                          for (std::uint32_t i = 0; i < count; ++i)
                          {
                              CString value;
                              ar >> value;
                              values.push_back(value);
                          }
                      });
}
