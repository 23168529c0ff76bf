// The bitmaps that controls name by resource id (button faces, the layer strips of image
// lists). The program puts each picture in this table once, under its id, when it loads its
// images; a control copies it out at every paint or build.
#pragma once

#include "platform/paint/CBitmap.h"

/// Stores a copy of the bitmap under the id, in place of one stored before. A bitmap that
/// was not created removes the id.
void AddResourceBitmap(UINT id, const CBitmap& bitmap);
/// Makes `bitmap` a 32-bit copy of the picture stored under the id; false (and `bitmap` left
/// as it was) when there is none.
[[nodiscard]] bool LoadResourceBitmap(UINT id, CBitmap& bitmap);
/// The width and height of the picture under the id; (0, 0) when there is none.
CSize GetResourceBitmapSize(UINT id);
