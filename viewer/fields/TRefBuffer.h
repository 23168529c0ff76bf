// TRefBuffer: reference-counted storage shared by the grid's coordinate arrays, the field
// blocks, the masks and every strided view over them, so that views are handed around
// without copying the values.
#pragma once

#include <cstddef>
#include <cstdint>

class TRefBuffer
{
public:
    /// A buffer of `n` doubles (uninitialised) with one reference, for its creator.
    static TRefBuffer* Create(std::int64_t n);
    /// A buffer of `n` bytes (uninitialised) with one reference.
    static TRefBuffer* CreateBytes(std::int64_t n);

    TRefBuffer(const TRefBuffer&) = delete;
    TRefBuffer& operator=(const TRefBuffer&) = delete;

    void AddRef() { ++m_refs; }
    /// Drops one reference; the buffer deletes itself when none is left.
    void Release();
    int GetRefCount() const { return m_refs; }
    /// Number of elements of the type it was created for.
    std::int64_t GetCount() const { return m_count; }

    /// Frees the large blocks kept for reuse after their buffers were deleted (see the
    /// source); answers how many bytes went back to the system.
    static std::size_t ReleaseKeptBlocks();

    /// The elements, as doubles, as bytes or as 32-bit words (a word buffer is created as
    /// bytes, four per word).
    template <class T> T* GetData();

private:
    TRefBuffer(std::int64_t count, std::int64_t words);
    ~TRefBuffer();

    int m_refs = 1;
    std::int64_t m_count = 0;
    std::int64_t m_wordCount = 0; // doubles allocated
    // Doubles, so that the storage is aligned for either element type; owned (see the
    // constructor for how it is allocated).
    double* m_words = nullptr;
    bool m_huge = false; // from aligned_alloc, freed with free
};

template <> inline double* TRefBuffer::GetData<double>()
{
    return m_words;
}

template <> inline std::uint8_t* TRefBuffer::GetData<std::uint8_t>()
{
    return reinterpret_cast<std::uint8_t*>(m_words);
}

template <> inline std::uint32_t* TRefBuffer::GetData<std::uint32_t>()
{
    return reinterpret_cast<std::uint32_t*>(m_words);
}
