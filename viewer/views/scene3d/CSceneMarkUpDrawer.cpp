// CSceneMarkUpDrawer: the mark-ups over the 3-D view's picture.
#include "viewer/views/scene3d/CSceneMarkUpDrawer.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"

#include "platform/Cp1252.h"
#include "platform/gl/CGLBitmapFont.h"
#include "platform/paint/CDC.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{
// The ellipse's points, one every ten degrees.
constexpr int kEllipseSteps = 36;
// The gap of a text from its rectangle's left edge and the line pitch, in font heights.
constexpr double kTextIndent = 0.2;
// Line j has its baseline (j + 1) pitches below the top of the rectangle.
constexpr double kLinePitch = 1.05;

void SetMarkUpColor(COLORREF color)
{
    glColor3ub(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The rectangle counts y down from the top and GL counts it up from the bottom, so each y is
// subtracted from the picture's height: with 600 rows, a top of 10 becomes 590.
void DrawMarkUpOutline(const CRect& r, int height)
{
    glBegin(GL_LINE_LOOP);
    glVertex2i(r.left, height - r.top);
    glVertex2i(r.right, height - r.top);
    glVertex2i(r.right, height - r.bottom);
    glVertex2i(r.left, height - r.bottom);
    glEnd();
}

void FillMarkUpRect(const CRect& r, int height)
{
    glRecti(r.left, height - r.bottom, r.right, height - r.top);
}

// Expects the pixel projection DrawLabels sets up. Lines and ellipses are drawn as geometry and
// return early; the other kinds are drawn as text from glyph lists that are built and deleted
// within the call.
void DrawOneMarkUp(CObjManLabel& label, CDC& measure, int width, int height, double fontScale,
                   bool selected, COLORREF highlight)
{
    // Must run before the rectangle is read, as it refreshes it for this picture size; a picture
    // for output can differ in size from the window.
    label.UpdateScreenRect(&measure, width, height);
    const CRect& r = label.GetScreenRect();
    if (selected)
    {
        SetMarkUpColor(highlight);
        DrawMarkUpOutline(r, height);
    }
    SetMarkUpColor(label.GetColor());
    if (label.GetKind() == CObjManLabel::kLine || label.GetKind() == CObjManLabel::kEllipse)
    {
        // Line width and smoothing are restored for the next mark-up; the early return below comes
        // after the matching pop.
        glPushAttrib(GL_LINE_BIT | GL_ENABLE_BIT);
        glEnable(GL_LINE_SMOOTH);
        // GL rejects a width of 0 or less with an error and would keep the previous width.
        glLineWidth(static_cast<GLfloat>(std::max(1, label.GetLineWidth())));
        if (label.GetKind() == CObjManLabel::kLine)
        {
            glBegin(GL_LINES);
            // The end points are fractions of the picture with y downwards: (0.25, 0.1) on 800 by
            // 600 lands at x 200 and GL y 540.
            glVertex2d(width * label.GetFirstPoint().x, (1 - label.GetFirstPoint().y) * height);
            glVertex2d(width * label.GetSecondPoint().x, (1 - label.GetSecondPoint().y) * height);
            glEnd();
        }
        else
        {
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < kEllipseSteps; ++i)
            {
                // The angle starts at the top and goes clockwise: step 0 gives the middle of the
                // top edge, step 9 (90 degrees) the middle of the right edge. The loop joins the
                // last point to the first.
                const double a = i * 2 * std::numbers::pi / kEllipseSteps;
                glVertex2d((r.right - r.left) * 0.5 * (std::sin(a) + 1) + r.left,
                           (r.bottom - r.top) * 0.5 * (std::cos(a) + 1) + (height - r.bottom));
            }
            glEnd();
        }
        if (selected)
        {
            SetMarkUpColor(highlight);
            FillMarkUpRect(label.GetHandleRect(CObjManLabel::kFirstHandle), height);
            FillMarkUpRect(label.GetHandleRect(CObjManLabel::kSecondHandle), height);
        }
        glPopAttrib();
        return;
    }
    const std::vector<CString> lines = label.GetTextLines();
    if (lines.empty())
        return;
    const LOGFONT& font = label.GetFont();
    // A negative lfHeight gives the character height and a positive one the cell height, so the
    // sign is dropped: -20 puts the first baselines 21 and 42 below the top and the indent at 4.
    const int fontHeight = std::abs(font.lfHeight);
    CGLBitmapFont glyphs;
    TGLFontSpec spec{font.lfFaceName, font.lfWeight, font.lfItalic != 0};
    const GLuint base = glGenLists(CGLBitmapFont::kGlyphCount);
    // glGenLists returns 0 when it cannot reserve the range; nothing is allocated then, so there
    // is nothing to delete.
    if (base == 0)
        return;
    if (glyphs.Load(spec, static_cast<int>(fontHeight * fontScale)) && glyphs.BuildLists(base))
    {
        glPushAttrib(GL_LIST_BIT);
        // glCallLists adds this base to each byte, so the byte 65 calls list base + 65. The text
        // must therefore have one byte per character, which UTF-8 does not give. The attribute
        // push keeps the base from leaking out.
        glListBase(base);
        for (std::size_t j = 0; j < lines.size(); ++j)
        {
            glRasterPos2d(r.left + kTextIndent * fontHeight,
                          height - r.top - (static_cast<double>(j) + 1) * kLinePitch * fontHeight);
            // Lists by Windows-1252 code.
            const std::string text = Cp1252FromUtf8(lines[j].str());
            glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
        }
        glPopAttrib();
    }
    glDeleteLists(base, CGLBitmapFont::kGlyphCount);
}
} // namespace

void CSceneMarkUpDrawer::DrawLabels(double fontScale, CPoint tileOrigin, CSize tiledSize,
                                    bool output) const
{
    CObjManGroupLabel* group = m_view.GetDocument().GetMarkUps();
    // Leaving before any GL call means that a hidden or empty group changes no state.
    if (!group || group->GetChildCount() == 0 || group->HasFlags(CObjManNode::kHidden))
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A picture drawn in tiles places its mark-ups on the whole picture.
    const bool tiled = tiledSize.cx > 0 && tiledSize.cy > 0;
    const int width = tiled ? tiledSize.cx : viewport[2];
    const int height = tiled ? tiledSize.cy : viewport[3];
    if (width <= 0 || height <= 0 || viewport[2] <= 0 || viewport[3] <= 0)
        return;
    // The transform bit also restores the matrix mode, but the matrices themselves are not
    // attributes and need their own push and pop.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TRANSFORM_BIT |
                 GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The scene's section planes would otherwise cut the mark-ups too. Six is the number each GL
    // implementation must provide.
    for (int plane = 0; plane < 6; ++plane)
        glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + plane));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel of the whole picture, seen through the present tile: an origin x of
    // 512 with a viewport 512 wide shows 512 to 1024, so a mark-up crossing tiles joins up.
    glOrtho(tileOrigin.x, tileOrigin.x + viewport[2], tileOrigin.y, tileOrigin.y + viewport[3], -1,
            1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    CDC measure;
    const COLORREF highlight = m_view.GetSettings().m_selectionColor;
    // With the depth test off, a later child covers an earlier one. The selection highlight is
    // left out of output pictures.
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (auto* label = dynamic_cast<CObjManLabel*>(group->GetChild(i)))
            if (!label->HasFlags(CObjManNode::kHidden))
                DrawOneMarkUp(*label, measure, width, height, fontScale,
                              !output && label == m_view.GetDocument().GetCurrentObject(),
                              highlight);
    // glPopMatrix acts on the stack of the current mode, so each mode is selected again before its
    // pop.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

CObjManLabel* CSceneMarkUpDrawer::FindMarkUpAt(CPoint point) const
{
    const CObjManGroupLabel* group = m_view.GetDocument().GetMarkUps();
    // Searches from the last child back, the reverse of the drawing order, so the mark-up seen on
    // top is found first. Without a group the index starts at -1 and the loop does not run.
    for (int i = group ? group->GetChildCount() - 1 : -1; i >= 0; --i)
        if (auto* label = dynamic_cast<CObjManLabel*>(group->GetChild(i)))
            if (!label->HasFlags(CObjManNode::kHidden) && label->HitTest(point) >= 0)
                return label;
    return nullptr;
}
