// The clipboard's data formats by name and the bytes kept under them. A format registered by
// name gets a number of its own (from 0xC000 on, as the system's registered formats do), the
// same number for the same name on every call; the data itself goes through the window host,
// so that it reaches other programs on the toolkit's clipboard and stays in the process on the
// headless host.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

/// The number of the format named `name`; 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);
/// The name of a registered format; empty for a number that was never handed out.
CString GetClipboardFormatName(UINT format);

/// Replaces whatever the clipboard holds with the bytes under the format; false when the
/// clipboard could not be opened or the format is not registered.
bool SetClipboardData(UINT format, std::span<const std::uint8_t> data);
/// True and the bytes when the clipboard holds data of the format; false, `data` emptied,
/// otherwise.
bool GetClipboardData(UINT format, std::vector<std::uint8_t>& data);
bool IsClipboardFormatAvailable(UINT format);
/// Replaces whatever the clipboard holds with the text and, beside it, the bytes under the
/// format (other programs take the form they read); false when the clipboard could not be
/// opened or the format is not registered.
bool SetClipboardTextAndData(const CString& text, UINT format,
                             std::span<const std::uint8_t> data);

/// What a window host offers beyond single formats: text and, beside it, the bytes of another
/// format put on the clipboard together, so that each reader takes the form it reads.
class IClipboardTextAndData
{
public:
    /// Replaces whatever the clipboard holds with both; false when the clipboard could not be
    /// opened.
    virtual bool SetClipboardTextAndData(const CString& text, const CString& format,
                                         std::span<const std::uint8_t> data) = 0;

protected:
    IClipboardTextAndData() = default;
    IClipboardTextAndData(const IClipboardTextAndData&) = default;
    IClipboardTextAndData& operator=(const IClipboardTextAndData&) = default;
    ~IClipboardTextAndData() = default;
};

class CBitmap;

/// Replaces whatever the clipboard holds with the picture (other programs read it as a
/// bitmap); false for an empty bitmap or when the clipboard could not be opened.
bool SetClipboardBitmap(const CBitmap& bitmap);
/// True and a 32-bit copy of the clipboard's picture when it holds one; false otherwise.
bool GetClipboardBitmap(CBitmap& bitmap);
