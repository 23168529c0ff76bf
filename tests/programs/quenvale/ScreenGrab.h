// ScreenGrab: what the X server shows, for the viewer's GUI tests: the pixels of a screen
// rectangle, and the whole screen as a picture file to look at.
#pragma once

#include <wx/gdicmn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace quenvale_gui
{
/// The pixels of a screen rectangle, row by row (0xRRGGBB).
inline std::vector<std::uint32_t> GrabScreen(const wxRect& rect)
{
    std::vector<std::uint32_t> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                              static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image)
    {
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

/// The whole screen as a binary PPM, to look at.
inline void SaveWholeScreen(const std::string& path)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    XCloseDisplay(display);
    const std::vector<std::uint32_t> pixels =
        GrabScreen(wxRect(0, 0, attributes.width, attributes.height));
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << attributes.width << " " << attributes.height << "\n255\n";
    for (const std::uint32_t p : pixels)
    {
        out.put(static_cast<char>((p >> 16) & 0xFF));
        out.put(static_cast<char>((p >> 8) & 0xFF));
        out.put(static_cast<char>(p & 0xFF));
    }
}

} // namespace quenvale_gui
