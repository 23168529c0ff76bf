// TGLlabels: the glyph lists of the label font and the drawing of one label.
#include "viewer/scenegl/TGLlabels.h"

#include "platform/Cp1252.h"
#include "platform/gl/CGLOutlineFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Turns a font into one display list per character code and writes a label by calling the list at
// each byte's offset. Build only reserves the range and marks it pending; CompileGlyphs does the
// work when DrawText or a measure first needs it, so the context that made the range must be
// current then. Measures of 0 mean that there are no glyphs to draw.
constexpr int kCodes = 255; // 0 to 254: the last list of the range stays unused

/// The character a Windows-1252 byte stands for.
char32_t FromCp1252(int code)
{
    const std::vector<std::uint16_t> unit =
        Utf16FromUtf8(Cp1252ToUtf8(std::string(1, static_cast<char>(code))));
    // One UTF-16 unit is enough, as every Windows-1252 character lies in the basic plane.
    return unit.empty() ? U'?' : unit[0];
}
} // namespace

TGLlabels::~TGLlabels()
{
    m_lists.Free();
}

void TGLlabels::Configure(COLORREF text, const TGLFontSpec* font)
{
    textColor = text;
    // Build only postpones the loading, so the font must stay alive until the glyphs have been
    // compiled.
    m_font = font;
    Build();
}

void TGLlabels::Build()
{
    m_pending = false;
    m_charWidth = m_lineHeight = 0;
    if (!m_font)
    {
        if (m_lists.IsAllocatedHere())
            for (int i = 0; i < m_lists.count; ++i)
            {
                glNewList(static_cast<GLuint>(m_lists.first + i), GL_COMPILE);
                glEndList();
            }
        return;
    }
    if (!m_lists.IsAllocatedHere() && !m_lists.Allocate(256))
        return;
    m_pending = true;
}

bool TGLlabels::CompileGlyphs() const
{
    // Once an attempt has been made, the measures tell its outcome: they are still 0 if it failed.
    if (!m_pending)
        return m_lists.IsAllocatedHere() && m_charWidth > 0 && m_lineHeight > 0;
    if (!m_lists.IsAllocatedHere())
        return false;
    // Cleared before loading, so that a font that fails is not tried again for each label; only
    // Build sets it again.
    m_pending = false;
    CGLOutlineFont outline;
    if (!outline.Load(*m_font))
    {
        // No face: the names stay empty lists.
        for (int i = 0; i < m_lists.count; ++i)
        {
            glNewList(static_cast<GLuint>(m_lists.first + i), GL_COMPILE);
            glEndList();
        }
        return false;
    }
    std::vector<char32_t> chars(kCodes);
    for (int code = 0; code < kCodes; ++code)
        chars[static_cast<std::size_t>(code)] = FromCp1252(code);
    std::vector<TGLGlyphMetrics> metrics(kCodes);
    if (!outline.BuildLists(chars, static_cast<unsigned>(m_lists.first), 0.01f, metrics))
        return false;
    // Only codes below 128 count for the measures, so accented capitals do not make every label
    // smaller.
    float width = 0, top = -100, bottom = 100;
    for (int code = 0; code < 128; ++code)
    {
        const TGLGlyphMetrics& m = metrics[static_cast<std::size_t>(code)];
        width = std::max(width, m.cellIncX);
        top = std::max(top, m.blackBoxY);
        bottom = std::min(bottom, m.originY);
    }
    m_charWidth = width;
    m_lineHeight = top - bottom;
    return m_charWidth > 0 && m_lineHeight > 0;
}

float TGLlabels::GetCharacterWidth() const
{
    (void)CompileGlyphs();
    return m_charWidth;
}

float TGLlabels::GetLineHeight() const
{
    (void)CompileGlyphs();
    return m_lineHeight;
}

void TGLlabels::FreeLists()
{
    m_lists.Free();
    m_pending = false;
}

void TGLlabels::DrawText(std::string_view text, const double box[3], const double matrix[16]) const
{
    if (text.empty() || !CompileGlyphs())
        return;
    const int n = std::min(static_cast<int>(text.size()), kMaxDrawn);
    // CompileGlyphs has ensured that both divisors are above 0. For a box 10 by 2, a line height
    // of 1 and 8 characters 0.5 wide, the scale is min(2, 2.5) = 2.
    const double s = std::min(box[1] / m_lineHeight, box[0] / (n * m_charWidth));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3ub(GetRValue(textColor), GetGValue(textColor), GetBValue(textColor));
    glPushMatrix();
    glMultMatrixd(matrix);
    glTranslated(0, box[1] - 0.8 * s * m_lineHeight, box[2] + 0.01 * s);
    glScaled(s, s, s);
    glPushAttrib(GL_LIST_BIT);
    // The base makes each byte an offset into the range. Bytes are read as unsigned, so codes from
    // 128 up reach the upper half.
    glListBase(static_cast<GLuint>(m_lists.first));
    glCallLists(n, GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
    glPopMatrix();
    glPopAttrib();
}
