// CGLBitmapFont: display lists of bitmap glyphs for the character codes 0 to 255 (read as
// Windows-1252), in place of the platform's bitmap-font call: the face is found through
// fontconfig, FreeType renders each glyph at a pixel size as a one-bit bitmap, and each list
// draws it with glBitmap at the current raster position and moves that by the advance. It
// works in any current context, on screen or off it.
#pragma once

#include "platform/gl/CGLOutlineFont.h"

#include <memory>

class CGLBitmapFont
{
public:
    /// The number of lists BuildLists makes.
    static constexpr int kGlyphCount = 256;

    CGLBitmapFont();
    ~CGLBitmapFont();
    CGLBitmapFont(const CGLBitmapFont&) = delete;
    CGLBitmapFont& operator=(const CGLBitmapFont&) = delete;

    /// Opens the face at `pixelHeight` pixels to the em (the magnitude of a logical font's
    /// height); false when no face is found or the size is not above 0.
    [[nodiscard]] bool Load(const TGLFontSpec& font, int pixelHeight);
    bool IsLoaded() const;
    /// The Unicode character of a Windows-1252 code.
    static char32_t FromCodePage1252(unsigned char code);
    /// Compiles lists listBase .. listBase + 255 in the current context. False (no list
    /// touched) without a face, a current context or a list base.
    [[nodiscard]] bool BuildLists(unsigned int listBase) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};
