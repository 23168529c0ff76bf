// GLGadgetText: the letters of the gadgets (axis names, the gravity label) as outline glyph
// lists, and where a letter's centre lies from its origin.
#pragma once

#include "platform/gl/CGLOutlineFont.h"

/// Compiles `list` as the outline glyph of `letter` in `font`, flat, and sets centre to the
/// offset of its centre; without a font (or when the face cannot be had) the list is empty
/// and the centre (0, 0).
void GLBuildLetterList(const TGLFontSpec* font, char letter, unsigned int list, float centre[2]);
