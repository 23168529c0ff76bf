// Our SVG strips rendered into the resource bitmaps.
#include "common/wx/SvgResourceBitmaps.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CResourceStore.h"
#include "platform/paint/CBitmap.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <cstdio>
#include <string>
#include <vector>

// Finds the strip, reads its size from the text, has the toolkit render it and copies the pixels
// row by row into a bitmap registered under the id. Every failure returns before the registration,
// so the table then stays as it was.
bool AddSvgResourceBitmap(const char* program, UINT id, std::uint32_t transparent)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/bitmaps/%u.svg", program, id);
    const auto data = CResourceStore::Find(path);
    if (!data)
        return false;
    const std::string text(*data);
    // Our strips state their size on the root element.
    int width = 0;
    int height = 0;
    const size_t w = text.find("width=\"");
    const size_t h = text.find("height=\"");
    // Both sizes must be present, whole numbers at the start and above zero, since they become the
    // size of the rendering.
    if (w == std::string::npos || h == std::string::npos ||
        std::sscanf(text.c_str() + w, "width=\"%d\"", &width) != 1 ||
        std::sscanf(text.c_str() + h, "height=\"%d\"", &height) != 1 || width <= 0 ||
        height <= 0)
        return false;
    const wxSize size(width, height);
    wxBitmapBundle bundle = wxBitmapBundle::FromSVG(text.c_str(), size);
    const wxImage image = bundle.GetBitmap(size).ConvertToImage();
    if (!image.IsOk())
        return false;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(nullptr, image.GetWidth(), image.GetHeight()))
        return false;
    std::vector<std::uint32_t> row(static_cast<size_t>(image.GetWidth()));
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Half-covered edge pixels count as drawn, clear ones take the strip's key.
            const bool clear = image.HasAlpha() && image.GetAlpha(x, y) < 128;
            std::uint32_t rgb = (static_cast<std::uint32_t>(image.GetRed(x, y)) << 16) |
                                (static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8) |
                                image.GetBlue(x, y);
            // Flips the lowest bit of each channel, so a drawn 0xFF00FF becomes 0xFE01FE: hardly
            // visible, but no longer equal to the key. The comparison needs a key whose top byte
            // is zero, as rgb has none set.
            if (!clear && rgb == transparent)
                rgb ^= 0x010101;
            row[static_cast<size_t>(x)] = clear ? transparent : rgb;
        }
        bitmap.WriteRowRgb(y, row.data(), nullptr);
    }
    AddResourceBitmap(id, bitmap);
    return true;
}
