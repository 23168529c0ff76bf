// TGLlabels: the outline font in which the 3-D view writes component labels into the scene:
// one display list per character code of Windows-1252, slightly extruded, and the measures
// that fit a label's first characters into its box.
#pragma once

#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "platform/paint/GdiTypes.h"

#include <string_view>

struct TGLFontSpec;

class TGLlabels : public TGLObject
{
public:
    /// Characters of a label that are drawn; the rest is left out.
    static constexpr int kMaxDrawn = 20;

    TGLlabels() = default;
    ~TGLlabels() override;

    /// Stores the colour and the font (not owned; null: empty glyphs) and builds the lists.
    void Configure(COLORREF text, const TGLFontSpec* font);
    /// 256 lists, codes 0 to 254 compiled as glyphs extruded by 0.01 when first needed (the
    /// first label drawn, or the measures asked for: tessellating the glyphs is most of a
    /// new view's first frame, and most scenes have no labels); without a font (or a face)
    /// the lists of an existing range are emptied. Nothing when GL gives no names.
    void Build() override;
    void FreeLists() override;

    /// Writes the first kMaxDrawn characters of `text` (Windows-1252 bytes) into the box
    /// (width, height, z) of the column-major matrix: from its left edge, the baseline 0.8
    /// line heights below its top, scaled to fit the box, just in front of its plane.
    void DrawText(std::string_view text, const double box[3], const double matrix[16]) const;

    /// The measures of the glyphs (compiled now when they are not yet, in the current
    /// context); 0 without a font.
    float GetCharacterWidth() const;
    float GetLineHeight() const;
    /// Whether the glyphs are compiled (in the context that made the range).
    bool AreGlyphsCompiled() const { return !m_pending && m_lists.IsAllocatedHere(); }

    COLORREF textColor = RGB(0, 0, 0);

private:
    /// Compiles the glyphs of a pending range in the current context; false without them.
    bool CompileGlyphs() const;

    // The glyphs are compiled by the const drawing when first needed.
    mutable TGLDisplayLists m_lists;
    const TGLFontSpec* m_font = nullptr;
    mutable bool m_pending = false;
    mutable float m_charWidth = 0;
    mutable float m_lineHeight = 0;
};
