// TArray1D: a strided view of doubles over a shared buffer; the grid keeps the lines of each
// axis in one (with stride 1).
#pragma once

#include "viewer/fields/TRefBuffer.h"

#include <span>

class TArray1D
{
public:
    TArray1D() = default;
    /// A copy of `values` in a fresh buffer, stride 1.
    explicit TArray1D(std::span<const double> values);
    /// A view of `count` elements `stride` apart from `data` inside `buffer`, holding a
    /// reference on it.
    TArray1D(TRefBuffer* buffer, double* data, int count, int stride);
    TArray1D(const TArray1D& other);
    TArray1D(TArray1D&& other) noexcept;
    TArray1D& operator=(const TArray1D& other);
    TArray1D& operator=(TArray1D&& other) noexcept;
    ~TArray1D() { Release(); }

    int GetCount() const { return m_count; }
    int GetStride() const { return m_stride; }
    double operator[](int i) const { return m_data[static_cast<std::ptrdiff_t>(i) * m_stride]; }
    double& At(int i) { return m_data[static_cast<std::ptrdiff_t>(i) * m_stride]; }
    const double* GetData() const { return m_data; }
    TRefBuffer* GetBuffer() const { return m_buffer; }
    /// True when another holder shares the buffer.
    bool IsShared() const { return m_buffer && m_buffer->GetRefCount() > 1; }
    /// A copy of the elements in a fresh buffer of its own, stride 1.
    TArray1D MakeDenseCopy() const;

    /// Drops the buffer reference and empties the view.
    void Release();

private:
    double* m_data = nullptr;
    int m_count = 0;
    int m_stride = 1;
    TRefBuffer* m_buffer = nullptr;
};
