// TRefBuffer: reference-counted storage of doubles or bytes.
#include "viewer/fields/TRefBuffer.h"

#include <stdexcept>

TRefBuffer::TRefBuffer(std::int64_t count, std::int64_t words)
    : m_count(count), m_words(new double[static_cast<std::size_t>(words)])
{
}

TRefBuffer* TRefBuffer::Create(std::int64_t n)
{
    if (n < 0)
        throw std::length_error("TRefBuffer: negative size");
    return new TRefBuffer(n, n > 0 ? n : 1);
}

TRefBuffer* TRefBuffer::CreateBytes(std::int64_t n)
{
    if (n < 0)
        throw std::length_error("TRefBuffer: negative size");
    const std::int64_t words = (n + static_cast<std::int64_t>(sizeof(double)) - 1) /
                               static_cast<std::int64_t>(sizeof(double));
    return new TRefBuffer(n, words > 0 ? words : 1);
}

void TRefBuffer::Release()
{
    if (--m_refs <= 0)
        delete this;
}
