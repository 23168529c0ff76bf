// Helpers of the archive tests: store through an archive into memory and take the bytes, or
// load from hand-built bytes.
#pragma once

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/// The bytes that `write` stores through an archive.
template <class Fn> Bytes StoreBytes(Fn&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_strFileName = "test.bin";
    write(ar);
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return Bytes(data, data + file.GetLength());
}

/// Runs `read` on an archive loading `bytes`; the archive reports the file "test.bin". Returns
/// the number of bytes it left unread.
template <class Fn> std::uint64_t LoadBytes(const Bytes& bytes, Fn&& read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_strFileName = "test.bin";
    read(ar);
    return ar.GetRemainingLength();
}

/// Little-endian bytes of a double.
inline Bytes DoubleBytes(double value)
{
    Bytes bytes(8);
    std::uint64_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
