// Int and string arrays in their archive form, in archives and in binary profile values.
#include "foundation/ProfileArrays.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <algorithm>
#include <limits>

namespace
{
// Turns int and string arrays into bytes and back through an archive over a memory file. The
// encoders and decoders share two wrappers that set up the file and archive and run a callback on
// it; the int callbacks are the public archive functions, so a profile value and an archive hold
// the same layout. Readers append to the caller's vector and report trouble by throwing, which the
// decoding wrapper turns into false.
constexpr int kArchiveBuffer = 4096;

/// Runs `read` over an archive loading the bytes; false when it throws.
template <class Fn> bool DecodeWith(std::span<const std::uint8_t> bytes, Fn&& read)
{
    // The memory file takes its size as an unsigned int; a larger span would be cut short by the
    // cast below.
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
        // Closing flushes what the archive still buffers, so it must come before the file's length
        // and buffer are read.
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(file.GetLength());
    const std::uint8_t* first = file.GetBufferPtr();
    // Copies the bytes out, since the buffer belongs to the file, which ends with this function.
    return std::vector<std::uint8_t>(first, first + length);
}

/// Room for at most what the data can still hold, so a damaged count allocates nothing big.
template <class T>
void ReserveFor(std::vector<T>& values, std::uint32_t count, CArchive& ar,
                std::uint64_t smallestItem)
{
    // With 40 bytes left and 4-byte items, a count of 1000000 reserves room for 10. Only the
    // reservation is limited: the reading loop still follows the count and ends by the archive's
    // exception.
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
        // Read into a local first, so a read that throws adds no element.
        int value = 0;
        ar >> value;
        values.push_back(value);
    }
}

void WriteIntArray(CArchive& ar, std::span<const int> values)
{
    if (ar.IsLoading())
        throw CArchiveException(CArchiveException::readOnly);
    // The count goes first because ReadIntArray needs it to know when to stop; two values take 4 +
    // 8 = 12 bytes.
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
                ar << value;
        });
}

// Bytes left over after the last counted value are not looked at and do not make the result false.
bool DecodeIntArray(std::span<const std::uint8_t> bytes, std::vector<int>& values)
{
    return DecodeWith(bytes, [&](CArchive& ar) { ReadIntArray(ar, values); });
}

// Reads in the order EncodeStringArray writes, a count and then the strings; the two must change
// together.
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
