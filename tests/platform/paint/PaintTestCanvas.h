// A memory device context over a 32-bit bitmap for painting tests, with helpers that find
// and count pixels and print the picture when a check fails. The pixel count serves any
// picture, such as the ones the headless host renders of a window.
#pragma once

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <concepts>
#include <string>

/// The pixels inside the rectangle (the whole picture by default) whose colour passes `test`.
template <std::predicate<COLORREF> Test>
int CountPixels(const CBitmap& picture, Test test, CRect area = CRect())
{
    if (area.IsRectNull())
        area = CRect(0, 0, picture.GetWidth(), picture.GetHeight());
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += test(picture.GetPixelColor(x, y)) ? 1 : 0;
    return count;
}

/// The pixels of exactly this colour inside the rectangle (the whole picture by default).
inline int CountPixels(const CBitmap& picture, COLORREF color, CRect area = CRect())
{
    return CountPixels(picture, [color](COLORREF c) { return c == color; }, area);
}

class PaintTestCanvas
{
public:
    PaintTestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255))
    {
        EXPECT_TRUE(m_bitmap.CreateCompatibleBitmap(nullptr, width, height));
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, background);
        m_background = background;
    }

    CDC& dc() { return m_dc; }
    CBitmap& bitmap() { return m_bitmap; }
    COLORREF background() const { return m_background; }

    COLORREF At(int x, int y) const { return m_bitmap.GetPixelColor(x, y); }

    /// Pixels of exactly this colour inside the rectangle (the whole picture by default).
    int Count(COLORREF color, CRect area = CRect()) const
    {
        return CountPixels(m_bitmap, color, area);
    }

    /// The smallest rectangle around every pixel that is not the background.
    CRect InkBox() const
    {
        CRect box;
        for (int y = 0; y < m_bitmap.GetHeight(); ++y)
            for (int x = 0; x < m_bitmap.GetWidth(); ++x)
                if (At(x, y) != m_background)
                    box.UnionRect(box, CRect(x, y, x + 1, y + 1));
        return box;
    }

    /// The picture as text: "." background, "#" the colour given, "+" anything else.
    std::string Dump(COLORREF ink = RGB(0, 0, 0)) const
    {
        std::string text = "\n";
        for (int y = 0; y < m_bitmap.GetHeight(); ++y)
        {
            for (int x = 0; x < m_bitmap.GetWidth(); ++x)
            {
                const COLORREF c = At(x, y);
                text += c == m_background ? '.' : c == ink ? '#' : '+';
            }
            text += '\n';
        }
        return text;
    }

private:
    CBitmap m_bitmap;
    CDC m_dc;
    COLORREF m_background;
};
