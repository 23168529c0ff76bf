// Registered clipboard formats and the bytes kept under them, through the window host.
#include "platform/window/Clipboard.h"

#include "platform/window/IWindowHost.h"

#include "platform/paint/CBitmap.h"

#include <mutex>
#include <string>

namespace
{
// A format's number is this base plus the name's index in the table, so the third name registered
// gets 0xC002.
constexpr UINT kFirstRegisteredFormat = 0xC000;

// Entries are only ever appended. Removing or reordering one would change the numbers that callers
// already hold. The mutex guards every access to the names.
struct TFormatNames
{
    std::mutex mutex;
    std::vector<std::string> names;
};

TFormatNames& FormatNames()
{
    // A function-local static is built on first use, and C++11 makes that thread-safe, so
    // registering from another file's static initializer works too.
    static TFormatNames table;
    return table;
}
} // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    TFormatNames& table = FormatNames();
    const std::lock_guard lock(table.mutex);
    // The search and the append share one lock, so two threads registering the same new name
    // cannot both add it. The comparison is case-sensitive.
    for (std::size_t i = 0; i < table.names.size(); ++i)
        if (table.names[i] == name)
            return kFirstRegisteredFormat + static_cast<UINT>(i);
    table.names.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(table.names.size() - 1);
}

CString GetClipboardFormatName(UINT format)
{
    TFormatNames& table = FormatNames();
    const std::lock_guard lock(table.mutex);
    // With two names registered, 0xC001 is accepted and 0xC002 yields the empty string, which the
    // functions below take as "not registered".
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= table.names.size())
        return CString();
    return CString(table.names[format - kFirstRegisteredFormat].c_str());
}

bool SetClipboardData(UINT format, std::span<const std::uint8_t> data)
{
    // The host is asked by name, not by number. An unregistered number gives an empty name, and
    // the && then stops before the host is called.
    const CString name = GetClipboardFormatName(format);
    return !name.IsEmpty() && TRegistry<IWindowHost>::Get().SetClipboardData(name, data);
}

bool GetClipboardData(UINT format, std::vector<std::uint8_t>& data)
{
    // Emptied before the lookup, so an unregistered format cannot leave the caller's old bytes in
    // place.
    data.clear();
    const CString name = GetClipboardFormatName(format);
    return !name.IsEmpty() && TRegistry<IWindowHost>::Get().GetClipboardData(name, data);
}

bool IsClipboardFormatAvailable(UINT format)
{
    const CString name = GetClipboardFormatName(format);
    return !name.IsEmpty() && TRegistry<IWindowHost>::Get().IsClipboardFormatAvailable(name);
}

bool SetClipboardTextAndData(const CString& text, UINT format,
                             std::span<const std::uint8_t> data)
{
    const CString name = GetClipboardFormatName(format);
    // Writing both forms at once is an optional interface of the host. On a host without it the
    // cast yields null, and the function returns false without writing anything.
    auto* host = dynamic_cast<IClipboardTextAndData*>(&TRegistry<IWindowHost>::Get());
    return !name.IsEmpty() && host && host->SetClipboardTextAndData(text, name, data);
}

bool SetClipboardBitmap(const CBitmap& bitmap)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0 || !bitmap.GetBits())
        return false;
    // Both factors are widened before multiplying, because 50000 x 50000 would overflow an int.
    // Rows are packed without padding, so row y starts at y * width.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        bitmap.ReadRowRgb(y, pixels.data() + static_cast<std::size_t>(y) * width);
    return TRegistry<IWindowHost>::Get().SetClipboardImage(width, height, pixels);
}

bool GetClipboardBitmap(CBitmap& bitmap)
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // The loop below reads width * height pixels, so the count must match exactly: a 3 x 2 picture
    // needs 6. The caller's bitmap is not touched until these checks pass.
    if (!TRegistry<IWindowHost>::Get().GetClipboardImage(width, height, pixels) || width <= 0 ||
        height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    if (!bitmap.CreateCompatibleBitmap(nullptr, width, height))
        return false;
    for (int y = 0; y < height; ++y)
        bitmap.WriteRowRgb(y, pixels.data() + static_cast<std::size_t>(y) * width, nullptr);
    return true;
}
