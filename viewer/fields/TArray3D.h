// TArray3D and TArray2D: strided 3-D and 2-D views of doubles or bytes. A dense array owns a
// reference on its buffer; a sub-view points into another array's buffer, keeps its strides
// and holds no reference (it lives no longer than the array it views).
#pragma once

#include "viewer/fields/TRefBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

template <class T> class TArray3D
{
public:
    TArray3D() = default;
    TArray3D(const TArray3D& other) { CopyFrom(other); }
    TArray3D(TArray3D&& other) noexcept { MoveFrom(other); }
    TArray3D& operator=(const TArray3D& other)
    {
        if (this != &other)
        {
            if (other.m_buffer)
                other.m_buffer->AddRef();
            TRefBuffer* const keep = other.m_buffer;
            Release();
            CopyFields(other);
            m_buffer = keep;
        }
        return *this;
    }
    TArray3D& operator=(TArray3D&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            MoveFrom(other);
        }
        return *this;
    }
    ~TArray3D() { Release(); }

    /// Gives the array dimensions (a, b, c) with strides (1, a, a x b) over a fresh buffer;
    /// contents are not initialised. Throws std::length_error for a size that an element
    /// offset of 32-bit strides cannot reach.
    void Allocate(int countA, int countB, int countC)
    {
        const std::int64_t n = static_cast<std::int64_t>(countA) * countB * countC;
        if (countA < 0 || countB < 0 || countC < 0 || n > std::numeric_limits<int>::max())
            throw std::length_error("TArray3D: more elements than 32-bit strides reach");
        TRefBuffer* buffer = sizeof(T) == sizeof(double)
                                 ? TRefBuffer::Create(n)
                                 : TRefBuffer::CreateBytes(n * static_cast<std::int64_t>(sizeof(T)));
        Release();
        m_buffer = buffer;
        m_data = buffer->GetData<T>();
        m_count[0] = countA;
        m_count[1] = countB;
        m_count[2] = countC;
        m_stride[0] = 1;
        m_stride[1] = countA;
        m_stride[2] = countA * countB;
    }

    /// A view of elements [a0, a1] x [b0, b1] x [c0, c1] (inclusive) of this array, with its
    /// strides and no buffer reference. The caller keeps the range inside the array.
    TArray3D SubView(int a0, int a1, int b0, int b1, int c0, int c1) const
    {
        TArray3D view;
        view.m_data = m_data + Offset(a0, b0, c0);
        view.m_count[0] = a1 - a0 + 1;
        view.m_count[1] = b1 - b0 + 1;
        view.m_count[2] = c1 - c0 + 1;
        for (int d = 0; d < 3; ++d)
            view.m_stride[d] = m_stride[d];
        return view;
    }

    int GetCount(int dim) const { return m_count[dim]; }
    int GetStride(int dim) const { return m_stride[dim]; }
    std::int64_t GetElementCount() const
    {
        return static_cast<std::int64_t>(m_count[0]) * m_count[1] * m_count[2];
    }
    bool HasDimensions(int a, int b, int c) const
    {
        return m_data && m_count[0] == a && m_count[1] == b && m_count[2] == c;
    }
    T* GetData() const { return m_data; }
    TRefBuffer* GetBuffer() const { return m_buffer; }

    T& At(int a, int b, int c) const { return m_data[Offset(a, b, c)]; }

    void Fill(T value) const
    {
        for (int c = 0; c < m_count[2]; ++c)
            for (int b = 0; b < m_count[1]; ++b)
                for (int a = 0; a < m_count[0]; ++a)
                    At(a, b, c) = value;
    }

    /// The largest element, the first in storage order (a fastest) on a tie; a NaN never
    /// wins over a number. Its indices go out as (c, b, a), in that order.
    T FindMaximum(int& c, int& b, int& a) const { return FindExtreme(c, b, a, true); }
    /// The smallest element, likewise.
    T FindMinimum(int& c, int& b, int& a) const { return FindExtreme(c, b, a, false); }

    /// Drops the buffer reference and empties the view.
    void Release()
    {
        if (m_buffer)
            m_buffer->Release();
        m_buffer = nullptr;
        m_data = nullptr;
        for (int d = 0; d < 3; ++d)
            m_count[d] = m_stride[d] = 0;
    }

private:
    std::ptrdiff_t Offset(int a, int b, int c) const
    {
        return static_cast<std::ptrdiff_t>(a) * m_stride[0] +
               static_cast<std::ptrdiff_t>(b) * m_stride[1] +
               static_cast<std::ptrdiff_t>(c) * m_stride[2];
    }
    void CopyFields(const TArray3D& other)
    {
        m_data = other.m_data;
        for (int d = 0; d < 3; ++d)
        {
            m_count[d] = other.m_count[d];
            m_stride[d] = other.m_stride[d];
        }
    }
    void CopyFrom(const TArray3D& other)
    {
        CopyFields(other);
        m_buffer = other.m_buffer;
        if (m_buffer)
            m_buffer->AddRef();
    }
    void MoveFrom(TArray3D& other)
    {
        CopyFields(other);
        m_buffer = std::exchange(other.m_buffer, nullptr);
        other.m_data = nullptr;
        for (int d = 0; d < 3; ++d)
            other.m_count[d] = other.m_stride[d] = 0;
    }
    T FindExtreme(int& outC, int& outB, int& outA, bool maximum) const
    {
        outA = outB = outC = 0;
        if (GetElementCount() == 0)
            return T();
        T best = At(0, 0, 0);
        for (int c = 0; c < m_count[2]; ++c)
            for (int b = 0; b < m_count[1]; ++b)
                for (int a = 0; a < m_count[0]; ++a)
                {
                    const T v = At(a, b, c);
                    // A NaN start is replaced by the first number; a NaN never replaces.
                    const bool better = maximum ? v > best : v < best;
                    if (better || (best != best && v == v))
                    {
                        best = v;
                        outA = a;
                        outB = b;
                        outC = c;
                    }
                }
        return best;
    }

    T* m_data = nullptr;
    int m_count[3] = {0, 0, 0};
    int m_stride[3] = {0, 0, 0};
    TRefBuffer* m_buffer = nullptr;
};

/// 2-D strided array: element (column, row) at data + column x column stride + row x row
/// stride.
template <class T> class TArray2D
{
public:
    TArray2D() = default;
    TArray2D(const TArray2D&) = delete;
    TArray2D& operator=(const TArray2D&) = delete;
    ~TArray2D() { Release(); }

    /// That many rows and columns with column stride 1 and row stride = column count over a
    /// fresh buffer (the old one is released even for the same size; contents are not
    /// initialised); returns the element pointer.
    T* Resize(int rows, int columns)
    {
        const std::int64_t n = static_cast<std::int64_t>(rows) * columns;
        if (rows < 0 || columns < 0 || n > std::numeric_limits<int>::max())
            throw std::length_error("TArray2D: more elements than 32-bit strides reach");
        TRefBuffer* buffer = sizeof(T) == sizeof(double)
                                 ? TRefBuffer::Create(n)
                                 : TRefBuffer::CreateBytes(n * static_cast<std::int64_t>(sizeof(T)));
        Release();
        m_buffer = buffer;
        m_data = buffer->GetData<T>();
        m_columns = columns;
        m_columnStride = 1;
        m_rows = rows;
        m_rowStride = columns;
        return m_data;
    }
    /// Resize, only when the dimensions differ: a raster refilled every time step keeps its
    /// buffer (and contents).
    void EnsureDimensions(int rows, int columns)
    {
        if (!HasDimensions(rows, columns) || (!m_buffer && rows * columns > 0))
            Resize(rows, columns);
    }
    /// Resize under the name the byte rasters use: old buffer released, contents not
    /// initialised.
    T* ResizeBytes(int rows, int columns) { return Resize(rows, columns); }
    bool HasDimensions(int rows, int columns) const
    {
        return m_rows == rows && m_columns == columns;
    }
    /// Makes this a view of `columns` x `rows` elements of `source` from (column, row), with
    /// the source's strides and no buffer reference (it lives no longer than the source).
    /// The caller keeps the range inside the source.
    void SetView(const TArray2D& source, int column, int row, int columns, int rows)
    {
        Release();
        m_data = source.m_data + static_cast<std::ptrdiff_t>(column) * source.m_columnStride +
                 static_cast<std::ptrdiff_t>(row) * source.m_rowStride;
        m_columns = columns;
        m_columnStride = source.m_columnStride;
        m_rows = rows;
        m_rowStride = source.m_rowStride;
    }
    /// Makes this a view of `source` with columns and rows exchanged (no buffer reference).
    void SetTransposedView(const TArray2D& source)
    {
        Release();
        m_data = source.m_data;
        m_columns = source.m_rows;
        m_columnStride = source.m_rowStride;
        m_rows = source.m_columns;
        m_rowStride = source.m_columnStride;
    }
    /// A dense copy of `source` (same dimensions, a buffer of its own).
    void CopyFrom(const TArray2D& source)
    {
        EnsureDimensions(source.m_rows, source.m_columns);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                At(c, r) = source.At(c, r);
    }
    bool IsEmpty() const { return m_rows == 0 || m_columns == 0; }
    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rows; }
    T* GetData() const { return m_data; }
    void Fill(T value) const
    {
        if (m_columnStride == 1 && m_rowStride == m_columns)
        {
            std::fill(m_data, m_data + static_cast<std::ptrdiff_t>(m_rows) * m_columns, value);
            return;
        }
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                At(c, r) = value;
    }
    T& At(int column, int row) const
    {
        return m_data[static_cast<std::ptrdiff_t>(column) * m_columnStride +
                      static_cast<std::ptrdiff_t>(row) * m_rowStride];
    }
    void FillValue(T value) const { Fill(value); }
    void FillBytes(std::uint8_t value) const { Fill(static_cast<T>(value)); }

    /// The smallest element, rows outer and columns inner, element (0, 0) the first
    /// candidate; only a strictly smaller one replaces it (the first occurrence wins) and a
    /// NaN never does. Column and row go out; an empty array gives T() at (0, 0).
    T FindMinimum(int& column, int& row) const { return FindExtreme(column, row, false); }
    /// The largest element, likewise.
    T FindMaximum(int& column, int& row) const { return FindExtreme(column, row, true); }

    /// The edge columns and rows moved inside the cells next to them: with `left` the first
    /// column becomes A0 + (A1 - A0) fl, with `right` the last B1 + (B0 - B1) fr (B0 the last
    /// and B1 the one before), row by row; then the first and last rows alike with fb and ft,
    /// column by column. Arrays of fewer than two columns (rows) keep those edges.
    void InterpolateEdges(bool left, bool right, bool bottom, bool top, double fl, double fr,
                          double fb, double ft) const
    {
        const int nc = m_columns;
        const int nr = m_rows;
        if (nc >= 2 && (left || right))
            for (int r = 0; r < nr; ++r)
            {
                // Both edges read the values before either moved (a one-cell window).
                const T a0 = At(0, r), a1 = At(1, r), b0 = At(nc - 1, r), b1 = At(nc - 2, r);
                if (left)
                    At(0, r) = static_cast<T>(a0 + (a1 - a0) * fl);
                if (right)
                    At(nc - 1, r) = static_cast<T>(b1 + (b0 - b1) * fr);
            }
        if (nr >= 2 && (bottom || top))
            for (int c = 0; c < nc; ++c)
            {
                const T a0 = At(c, 0), a1 = At(c, 1), b0 = At(c, nr - 1), b1 = At(c, nr - 2);
                if (bottom)
                    At(c, 0) = static_cast<T>(a0 + (a1 - a0) * fb);
                if (top)
                    At(c, nr - 1) = static_cast<T>(b1 + (b0 - b1) * ft);
            }
    }
    void Release()
    {
        if (m_buffer)
            m_buffer->Release();
        m_buffer = nullptr;
        m_data = nullptr;
        m_columns = m_columnStride = m_rows = m_rowStride = 0;
    }

private:
    T FindExtreme(int& column, int& row, bool maximum) const
    {
        column = row = 0;
        if (IsEmpty())
            return T();
        T best = At(0, 0);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
            {
                const T v = At(c, r);
                const bool better = maximum ? v > best : v < best;
                if (better || (best != best && v == v))
                {
                    best = v;
                    column = c;
                    row = r;
                }
            }
        return best;
    }

    T* m_data = nullptr;
    int m_columns = 0;
    int m_columnStride = 0;
    int m_rows = 0;
    int m_rowStride = 0;
    TRefBuffer* m_buffer = nullptr;
};
