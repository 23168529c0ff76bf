// Byte builders for the archive tests of property values and property sets: little-endian
// values, class tags as the archive writes them, and storing into or loading from memory.
#pragma once

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace props_bytes
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes Byte(std::uint8_t value)
{
    return {value};
}

inline Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

inline Bytes Int(std::int32_t value)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

inline Bytes Dbl(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

/// A string as the archive writes a short CString: one length byte, then the characters.
inline Bytes Text(const char* text)
{
    Bytes bytes{static_cast<std::uint8_t>(std::strlen(text))};
    bytes.insert(bytes.end(), text, text + std::strlen(text));
    return bytes;
}

/// The tag of a class met for the first time: 0xFFFF, the schema, the name's length, the name.
inline Bytes NewClass(const char* name, std::uint16_t schema)
{
    Bytes bytes{0xFF, 0xFF};
    for (const Bytes& part : {Word(schema), Word(static_cast<std::uint16_t>(std::strlen(name)))})
        bytes.insert(bytes.end(), part.begin(), part.end());
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    return bytes;
}

/// The tag of a class already met, by its index in the archive's map.
inline Bytes OldClass(std::uint16_t index)
{
    return Word(static_cast<std::uint16_t>(0x8000 | index));
}

/// The null object.
inline Bytes Null()
{
    return Word(0);
}

/// A table of points as stored inside an object: count, then argument and value pairs.
inline Bytes PointBytes(std::initializer_list<std::pair<double, double>> points)
{
    Bytes bytes = Int(static_cast<std::int32_t>(points.size()));
    for (const auto& [argument, value] : points)
        for (const Bytes& part : {Dbl(argument), Dbl(value)})
            bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The bytes `write` stores through an archive.
template <class Fn> Bytes Store(Fn&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_strFileName = "props.hcc";
    write(ar);
    ar.Close();
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

/// Runs `read` on an archive over `bytes`, then checks that it took every byte.
template <class Fn> void Load(const Bytes& bytes, Fn&& read, bool expectAllRead = true)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_strFileName = "props.hcc";
    read(ar);
    if (expectAllRead && ar.GetRemainingLength() != 0)
        throw std::runtime_error("bytes left over after reading");
}
} // namespace props_bytes
