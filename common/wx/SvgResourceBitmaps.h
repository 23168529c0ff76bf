// Our SVG picture strips (resources "<program>/bitmaps/<id>.svg") rendered by the toolkit
// into the table of resource bitmaps, under their ids, for the controls that compose images
// from them.
#pragma once

#include "platform/window/WinTypes.h"

#include <cstdint>

/// Renders the strip at the size its root element states; pixels that stay clear take
/// `transparent`, drawn ones of that very colour are nudged off it. False when the strip is
/// missing or does not render.
bool AddSvgResourceBitmap(const char* program, UINT id, std::uint32_t transparent);
