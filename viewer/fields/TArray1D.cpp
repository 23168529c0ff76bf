// TArray1D: a strided view of doubles over a shared buffer.
#include "viewer/fields/TArray1D.h"

#include <algorithm>
#include <utility>

TArray1D::TArray1D(std::span<const double> values)
{
    // The reference that comes with a new buffer becomes this view's own, so no AddRef follows;
    // Release gives it back.
    m_buffer = TRefBuffer::Create(static_cast<std::int64_t>(values.size()));
    m_data = m_buffer->GetData<double>();
    m_count = static_cast<int>(values.size());
    std::copy(values.begin(), values.end(), m_data);
}

TArray1D::TArray1D(TRefBuffer* buffer, double* data, int count, int stride)
    : m_data(data), m_count(count), m_stride(stride), m_buffer(buffer)
{
    // With a null buffer the view holds no reference, and the data must outlive it by other means.
    if (m_buffer)
        m_buffer->AddRef();
}

TArray1D::TArray1D(const TArray1D& other)
    : m_data(other.m_data), m_count(other.m_count), m_stride(other.m_stride),
      m_buffer(other.m_buffer)
{
    if (m_buffer)
        m_buffer->AddRef();
}

// The reference changes hands without touching the count; the source is left empty, so its
// destructor releases nothing.
TArray1D::TArray1D(TArray1D&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_count(std::exchange(other.m_count, 0)),
      m_stride(std::exchange(other.m_stride, 1)), m_buffer(std::exchange(other.m_buffer, nullptr))
{
}

TArray1D& TArray1D::operator=(const TArray1D& other)
{
    if (this != &other)
    {
        // The new reference is taken before the old one is dropped, so the count of a buffer
        // common to both views never dips in between.
        if (other.m_buffer)
            other.m_buffer->AddRef();
        Release();
        m_data = other.m_data;
        m_count = other.m_count;
        m_stride = other.m_stride;
        m_buffer = other.m_buffer;
    }
    return *this;
}

TArray1D& TArray1D::operator=(TArray1D&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_count = std::exchange(other.m_count, 0);
        m_stride = std::exchange(other.m_stride, 1);
        m_buffer = std::exchange(other.m_buffer, nullptr);
    }
    return *this;
}

TArray1D TArray1D::MakeDenseCopy() const
{
    TArray1D copy;
    copy.m_buffer = TRefBuffer::Create(m_count);
    copy.m_data = copy.m_buffer->GetData<double>();
    copy.m_count = m_count;
    // Reading applies this view's stride while the copy is packed: with stride 2 and count 3,
    // elements 0, 2 and 4 of the data become 0, 1 and 2.
    for (int i = 0; i < m_count; ++i)
        copy.m_data[i] = (*this)[i];
    return copy;
}

void TArray1D::Release()
{
    if (m_buffer)
        m_buffer->Release();
    // Cleared so that a second call, such as the destructor's after an explicit Release, does not
    // give the reference back twice.
    m_buffer = nullptr;
    m_data = nullptr;
    m_count = 0;
    m_stride = 1;
}
