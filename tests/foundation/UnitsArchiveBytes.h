// Helpers of the units tests: hand-built archive bytes (little-endian integers and doubles,
// strings with their one-byte length); storing and loading come with the archive helpers.
#pragma once

#include "ArchiveTestBytes.h"

#include <cstdint>
#include <string>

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
