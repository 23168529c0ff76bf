// The program's own cursors: handles by resource id, and the hot spot read from the picture.
#include "platform/window/ResourceCursors.h"

#include "platform/CResourceStore.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace
{
// Handles of resource cursors sit above every standard IDC_ number, so the two never meet.
constexpr std::uintptr_t kResourceCursorBase = 0x10000;
constexpr UINT kMaxResourceId = 0xFFFF;

std::string PathOf(UINT id)
{
    return "sorvik/cursors/" + std::to_string(id) + ".svg";
}

/// Reads a decimal number at `at`, skipping blanks first; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& at, int& value)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == ','))
        ++at;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first)
        return false;
    at += static_cast<std::size_t>(end - first);
    return true;
}
} // namespace

HCURSOR LoadResourceCursor(UINT id)
{
    if (id == 0 || id > kMaxResourceId || !CResourceStore::Find(PathOf(id)))
        return nullptr;
    return reinterpret_cast<HCURSOR>(kResourceCursorBase + id);
}

std::optional<TCursorPicture> GetCursorPicture(HCURSOR cursor)
{
    const auto value = reinterpret_cast<std::uintptr_t>(cursor);
    if (value <= kResourceCursorBase || value > kResourceCursorBase + kMaxResourceId)
        return std::nullopt;
    const auto id = static_cast<UINT>(value - kResourceCursorBase);
    const std::optional<std::string_view> svg = CResourceStore::Find(PathOf(id));
    if (!svg)
        return std::nullopt;
    TCursorPicture picture;
    picture.id = id;
    picture.svg = *svg;
    // A picture that names no hot spot points with its top-left corner, as an arrow does.
    picture.hotSpot = ParseCursorHotSpot(*svg).value_or(CPoint(0, 0));
    return picture;
}

std::optional<CPoint> ParseCursorHotSpot(std::string_view svg)
{
    // Only the root element counts: a drawing element's attribute is not the cursor's.
    const std::size_t root = svg.find("<svg");
    if (root == std::string_view::npos)
        return std::nullopt;
    const std::size_t rootEnd = svg.find('>', root);
    const std::string_view element =
        svg.substr(root, rootEnd == std::string_view::npos ? std::string_view::npos
                                                           : rootEnd - root);
    constexpr std::string_view kAttribute = "data-hotspot=\"";
    const std::size_t found = element.find(kAttribute);
    if (found == std::string_view::npos)
        return std::nullopt;
    std::size_t at = found + kAttribute.size();
    int x = 0;
    int y = 0;
    if (!ReadNumber(element, at, x) || !ReadNumber(element, at, y))
        return std::nullopt;
    if (at >= element.size() || element[at] != '"')
        return std::nullopt;
    if (x < 0 || y < 0 || x >= kCursorPictureSize || y >= kCursorPictureSize)
        return std::nullopt;
    return CPoint(x, y);
}
