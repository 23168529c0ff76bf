// The bitmaps that controls name by resource id (button faces, the layer strips of image
// lists). The program puts each picture in this table once, under its id, when it loads its
// images; a control copies it out at every paint or build.
#pragma once

#include "platform/paint/CBitmap.h"

class CImageList;

#include <cstdint>
#include <vector>

/// A stored picture as 0x00RRGGBB values, `width` of them a row, rows from the top.
struct TRgbPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// Stores a copy of the bitmap under the id, in place of one stored before. A bitmap that
/// was not created removes the id.
void AddResourceBitmap(UINT id, const CBitmap& bitmap);
/// Stores the program's picture "<program>/png/<id>.png" under the id unless a picture is
/// stored under it already; false when there is none and the file is missing or does not
/// decode.
bool AddPngResourceBitmap(const char* program, UINT id);
/// Makes `bitmap` a 32-bit copy of the picture stored under the id; false (and `bitmap` left
/// as it was) when there is none.
[[nodiscard]] bool LoadResourceBitmap(UINT id, CBitmap& bitmap);
/// Copies the pixels stored under the id, for code that reads them rather than paints them;
/// false (and `picture` left as it was) when there is none.
[[nodiscard]] bool LoadResourcePicture(UINT id, TRgbPicture& picture);
/// The width and height of the picture under the id; (0, 0) when there is none.
CSize GetResourceBitmapSize(UINT id);

/// Cuts the picture stored under the id into frames `frameWidth` pixels wide and adds each to
/// `images` (created beforehand), pixels of the `transparent` colour (0x00RRGGBB) left clear.
/// The number of frames added; 0 when the id has no picture (the list stays as it was).
int AddResourceStripImages(CImageList& images, UINT id, int frameWidth,
                           std::uint32_t transparent);
/// As AddResourceStripImages, each frame drawn one pixel in on a white square `square` pixels
/// wide and high (the list is created at that size beforehand); pixels of the `transparent`
/// colour show the white.
int AddResourceStripImagesOnWhite(CImageList& images, UINT id, int frameWidth, int square,
                                  std::uint32_t transparent);
