// Checks on the pictures that the headless host renders of a window (RenderWindow): how many
// pixels show a colour.
#pragma once

#include "platform/paint/CBitmap.h"

/// The pixels of exactly this colour in the whole picture.
inline int CountPixels(const CBitmap& picture, COLORREF color)
{
    int count = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            count += picture.GetPixelColor(x, y) == color;
    return count;
}
