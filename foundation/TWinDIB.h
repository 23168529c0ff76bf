// TWinDIB: the base of device-independent bitmaps: the header record and the two operations
// every kind of such bitmap provides, making and freeing its pixels.
#pragma once

#include "foundation/TWinDIBInfo.h"

#include <cstring>

class TWinDIB
{
public:
    TWinDIB() = default;
    TWinDIB(const TWinDIB&) = delete;
    TWinDIB& operator=(const TWinDIB&) = delete;
    virtual ~TWinDIB() = default;

    /// A bitmap of the size, bit count and colour count (0: the full table for at most 8
    /// bits per pixel); any previous one is freed first. False, with the object empty, when
    /// it cannot be made.
    virtual bool Create(int width, int height, int bitCount, int colourCount) = 0;
    /// Frees the pixels and the header.
    virtual bool Destroy() = 0;

    const TWinDIBInfo& GetInfo() const { return m_info; }
    /// Copies stride × height bytes of rows (bottom row first) into the pixels; nothing
    /// without pixels.
    void SetBits(const void* source);

protected:
    TWinDIBInfo m_info;
};

inline void TWinDIB::SetBits(const void* source)
{
    if (m_info.bits && source)
        std::memcpy(m_info.bits, source,
                    static_cast<size_t>(m_info.stride) * static_cast<size_t>(m_info.height));
}
