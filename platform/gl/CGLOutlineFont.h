// CGLOutlineFont: display lists of outline glyphs, in place of the platform's font-outline
// call: the face is found through fontconfig by name and weight, FreeType gives its outlines
// with the em as 1.0, curves are flattened to one font unit and the GLU tessellator fills
// them (non-zero winding); with an extrusion above 0 the glyphs get back faces and side walls.
// Each list draws its glyph at the current origin and then moves the origin by the advance.
#pragma once

#include "platform/CString.h"

#include <memory>
#include <span>

/// A font as the GL drawing asks for it: a face name (empty for the default sans face) and a
/// weight (400 normal, 700 bold).
struct TGLFontSpec
{
    CString face;
    int weight = 400;
    bool italic = false;
};

/// The font file fontconfig matches to `font` (outline faces only) and the face's index in
/// it; false when there is none.
bool FindGLFontFile(const TGLFontSpec& font, CString& file, int& index);

/// One glyph's measures in em units, as the platform reports outline glyphs: the black box,
/// the origin of its upper-left corner relative to the glyph's origin, the cell advance.
struct TGLGlyphMetrics
{
    float blackBoxX = 0;
    float blackBoxY = 0;
    float originX = 0;
    float originY = 0;
    float cellIncX = 0;
    float cellIncY = 0;
};

class CGLOutlineFont
{
public:
    CGLOutlineFont();
    ~CGLOutlineFont();
    CGLOutlineFont(const CGLOutlineFont&) = delete;
    CGLOutlineFont& operator=(const CGLOutlineFont&) = delete;

    /// Finds and opens the face; false when fontconfig finds no file or FreeType cannot read
    /// it.
    [[nodiscard]] bool Load(const TGLFontSpec& font);
    bool IsLoaded() const;
    /// The file fontconfig chose (for messages).
    const CString& GetFile() const { return m_file; }

    /// Compiles list listBase + i for the character chars[i] (Unicode code points), in the
    /// current context, and fills metrics[i] when metrics is not empty. A character the face
    /// lacks gets the face's missing-glyph shape. False (and no list touched) without a face or
    /// a current context.
    [[nodiscard]] bool BuildLists(std::span<const char32_t> chars, unsigned int listBase,
                                  float extrusion, std::span<TGLGlyphMetrics> metrics) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
    CString m_file;
};
