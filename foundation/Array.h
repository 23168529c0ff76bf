// Array: the growable array of the code base, used for every list of our own values (ints,
// doubles, pointers, strings, compiled expression operations, grid records). It grows to the
// largest of twice its capacity, the needed count and 16, and never shrinks its storage.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

/// Growable array of T with 32-bit signed indexes and counts.
///
/// Storage is allocated as `new T[capacity]`: slots of plain types (ints, doubles, pointers,
/// records of them) are left as they come, slots of class types (CString, holders, records
/// with a constructor) are default-constructed, so an array of strings has empty strings
/// beyond its count. Pointers are stored as they are; an array never adds references.
///
/// Every operation that may allocate does so before it touches an element, so when memory
/// runs out the exception leaves the array as it was.
template <class T> class Array
{
public:
    Array() = default;
    Array(const Array& other) { InsertAt(0, other); }
    Array(Array&& other) noexcept
        : m_items(std::exchange(other.m_items, nullptr)), m_count(std::exchange(other.m_count, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            RemoveAll();
            InsertAt(0, other);
        }
        return *this;
    }
    Array& operator=(Array&& other) noexcept
    {
        if (this != &other)
        {
            delete[] m_items;
            m_items = std::exchange(other.m_items, nullptr);
            m_count = std::exchange(other.m_count, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~Array() { delete[] m_items; }

    // Size
    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }

    // Elements (valid indexes only)
    T& operator[](int index)
    {
        assert(index >= 0 && index < m_count);
        return m_items[index];
    }
    const T& operator[](int index) const
    {
        assert(index >= 0 && index < m_count);
        return m_items[index];
    }
    T& GetAt(int index) { return (*this)[index]; }
    const T& GetAt(int index) const { return (*this)[index]; }
    void SetAt(int index, const T& value) { (*this)[index] = value; }
    /// The storage; null while nothing was ever allocated.
    T* GetData() { return m_items; }
    const T* GetData() const { return m_items; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    /// Appends a value; returns the stored element.
    T& Add(const T& value)
    {
        if (m_count + 1 > m_capacity)
        {
            // The value may be an element of this array, which the growth moves away.
            T copy(value);
            Grow(NeededCount(1));
            m_items[m_count] = std::move(copy);
        }
        else
            m_items[m_count] = value;
        return m_items[m_count++];
    }

    /// Inserts a value before `index`; an index below 0 inserts at the front, one at or
    /// above the count appends.
    void InsertAt(int index, const T& value)
    {
        T copy(value); // may be an element that the shift or the growth moves
        EnsureCapacity(NeededCount(1));
        index = ClampInsertIndex(index);
        for (int i = m_count; i > index; --i)
            m_items[i] = std::move(m_items[i - 1]);
        m_items[index] = std::move(copy);
        ++m_count;
    }

    /// Inserts all elements of `other` before `index` (clamped as above), in their order.
    /// `other` may be this array.
    void InsertAt(int index, const Array& other)
    {
        const int n = other.m_count;
        if (n == 0)
            return;
        const int need = NeededCount(n);
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            if (&other == this)
            {
                const Array copy(other);
                InsertAt(index, copy);
                return;
            }
            EnsureCapacity(need);
            index = ClampInsertIndex(index);
            std::copy_backward(m_items + index, m_items + m_count, m_items + m_count + n);
            std::copy(other.m_items, other.m_items + n, m_items + index);
        }
        else
        {
            // Copies first: a copy that fails then leaves this array untouched.
            std::unique_ptr<T[]> copies(new T[n]);
            std::copy(other.m_items, other.m_items + n, copies.get());
            EnsureCapacity(need);
            index = ClampInsertIndex(index);
            std::move_backward(m_items + index, m_items + m_count, m_items + m_count + n);
            std::move(copies.get(), copies.get() + n, m_items + index);
        }
        m_count = need;
    }

    /// Removes `n` elements from `index`; the range is clipped to the elements present.
    /// Later elements move down; slots of class types that fall free are reset to the
    /// default value, so that they do not keep what they held alive.
    void RemoveAt(int index, int n = 1)
    {
        const int first = std::clamp(index, 0, m_count);
        const int last = static_cast<int>(
            std::clamp<int64_t>(static_cast<int64_t>(index) + std::max(n, 0), first, m_count));
        if (last == first)
            return;
        std::move(m_items + last, m_items + m_count, m_items + first);
        const int newCount = m_count - (last - first);
        ResetSlots(newCount, m_count);
        m_count = newCount;
    }

    /// Sets the count to 0 and keeps the storage.
    void RemoveAll()
    {
        ResetSlots(0, m_count);
        m_count = 0;
    }

    /// Makes room for `n` elements by the growth rule when `n` exceeds the capacity.
    void EnsureCapacity(int n)
    {
        if (n > m_capacity)
            Grow(n);
    }

    /// Becomes a copy of `other`: onto itself nothing happens; when the capacity holds
    /// other's count the elements are copied and the capacity kept; otherwise the storage is
    /// replaced by exactly other's count.
    void Assign(const Array& other)
    {
        if (&other == this)
            return;
        if (other.m_count > m_capacity)
        {
            std::unique_ptr<T[]> items(new T[other.m_count]);
            std::copy(other.m_items, other.m_items + other.m_count, items.get());
            delete[] m_items;
            m_items = items.release();
            m_capacity = other.m_count;
        }
        else
        {
            std::copy(other.m_items, other.m_items + other.m_count, m_items);
            if (other.m_count < m_count)
                ResetSlots(other.m_count, m_count);
        }
        m_count = other.m_count;
    }

    /// Makes the capacity exactly `n` when `n` exceeds it; otherwise does nothing.
    void Reserve(int n)
    {
        if (n > m_capacity)
            Reallocate(n);
    }

private:
    static constexpr int kMinCapacity = 16;

    int NeededCount(int extra) const
    {
        const int64_t need = static_cast<int64_t>(m_count) + extra;
        if (need > std::numeric_limits<int>::max())
            throw std::length_error("Array: more elements than a 32-bit count holds");
        return static_cast<int>(need);
    }

    int ClampInsertIndex(int index) const { return std::clamp(index, 0, m_count); }

    /// The growth rule: the largest of twice the capacity, the need and 16.
    void Grow(int need)
    {
        const int64_t twice = 2 * static_cast<int64_t>(m_capacity);
        const int64_t wanted = std::max<int64_t>({twice, need, kMinCapacity});
        Reallocate(static_cast<int>(std::min<int64_t>(wanted, std::numeric_limits<int>::max())));
    }

    void Reallocate(int capacity)
    {
        std::unique_ptr<T[]> items(new T[capacity]);
        if constexpr (std::is_nothrow_move_assignable_v<T>)
            std::move(m_items, m_items + m_count, items.get());
        else
            std::copy(m_items, m_items + m_count, items.get());
        delete[] m_items;
        m_items = items.release();
        m_capacity = capacity;
    }

    void ResetSlots(int first, int last)
    {
        if constexpr (!std::is_trivially_copyable_v<T>)
            std::fill(m_items + first, m_items + last, T());
    }

    T* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
