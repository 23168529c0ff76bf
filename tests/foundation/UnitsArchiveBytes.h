// Helpers of the units tests: hand-built archive bytes (little-endian integers and doubles,
// strings with their one-byte length) and running a store or a load over a memory file.
#pragma once

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/// Builds the bytes an archive holds, value by value.
class CByteBuilder
{
public:
    CByteBuilder& Int(std::int32_t value) { return Raw(&value, sizeof value); }
    CByteBuilder& Word(std::uint16_t value) { return Raw(&value, sizeof value); }
    CByteBuilder& Double(double value) { return Raw(&value, sizeof value); }
    /// A string of fewer than 255 bytes: its length byte and its bytes as given.
    CByteBuilder& String(const std::string& bytes)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
        return Raw(bytes.data(), bytes.size());
    }
    /// The unit form: name, text, factor, offset.
    CByteBuilder& Unit(const std::string& name, const std::string& text, double factor,
                       double offset)
    {
        return String(name).String(text).Double(factor).Double(offset);
    }
    CByteBuilder& Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

/// The bytes that `write` stores.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return Bytes(data, data + file.GetLength());
}

/// Runs `read` over an archive loading `bytes`; returns the bytes it left unread.
inline std::uint64_t LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    return ar.GetRemainingLength();
}
