// The small value types of the window layer, shaped like the framework's: integer aliases
// and the word helpers that pack a control id and a notification code into one message
// parameter. Points, sizes, rectangles and colours are the painting layer's (GdiTypes.h).
#pragma once

#include "platform/paint/GdiTypes.h"

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using LONG = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;

/// A window handle: opaque, compared and tested with IsWindow only.
using HWND = struct HWND__*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr WORD LOWORD(std::uintptr_t value)
{
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value)
{
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(unsigned int low, unsigned int high)
{
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr LPARAM MAKELPARAM(unsigned int low, unsigned int high)
{
    return static_cast<LPARAM>(static_cast<std::int32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr int MAKELONG(unsigned int low, unsigned int high)
{
    return static_cast<int>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
