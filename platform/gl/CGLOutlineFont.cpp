// CGLOutlineFont: fontconfig, FreeType outlines and the GLU tessellator.
#include "platform/gl/CGLOutlineFont.h"

#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

namespace
{
using TPoint = std::array<double, 2>;
using TContour = std::vector<TPoint>;

// Finds a font file through fontconfig, reads its glyph outlines with FreeType and compiles each
// requested character into a display list of filled, optionally extruded, shapes. Load must
// succeed before BuildLists, which also needs a current context. For each character the outline is
// flattened into contours, measured, then handed to the GLU tessellator, whose callbacks issue GL
// calls while the list is open. Contours stay in font units until drawing, where a scale makes the
// em 1 unit. One FreeType library is made on first use and shared by the faces opened here.
FT_Library FreeType()
{
    static FT_Library s_library = nullptr;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        if (FT_Init_FreeType(&s_library) != 0)
            s_library = nullptr;
    });
    return s_library;
}

// Flattens an outline into closed contours of points in font units: a curve becomes as many
// chords as keep it within one font unit of them.
struct TFlattener
{
    std::vector<TContour> contours;
    // The current pen position. FreeType passes a curve without its start point, so each callback
    // leaves its end point here for the next.
    TPoint last{};

    // Solves the chord error for the number of pieces: with h = 1/n, factor * bend / n^2 must not
    // exceed 1. A conic bend of 400 with factor 0.25 gives sqrt(100) = 10 chords. A bend of 0
    // still gives one chord, so the end point is added; the cap of 64 bounds the point count and
    // takes precedence over the error limit for very large bends.
    static int Steps(double bend, double factor)
    {
        const double n = std::ceil(std::sqrt(factor * bend));
        return static_cast<int>(std::clamp(n, 1.0, 64.0));
    }
    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<TFlattener*>(user);
        self->last = {double(to->x), double(to->y)};
        // Starts a new contour with its first point. The curve callbacks append to the last
        // contour, so they need this call to have come first, as FreeType's decomposition does.
        self->contours.push_back({self->last});
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<TFlattener*>(user);
        self->last = {double(to->x), double(to->y)};
        if (self->contours.empty())
            self->contours.emplace_back();
        self->contours.back().push_back(self->last);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<TFlattener*>(user);
        const TPoint p0 = self->last, p1{double(control->x), double(control->y)},
                     p2{double(to->x), double(to->y)};
        // Chord error of a quadratic piece of parameter length h: |p0 - 2p1 + p2| h^2 / 4.
        const double bend = std::hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]);
        const int n = Steps(bend, 0.25);
        // Starts at 1 because the start point is already in the contour; at i = n, t is 1 and the
        // point is the curve's end.
        for (int i = 1; i <= n; ++i)
        {
            const double t = double(i) / n, u = 1 - t;
            self->contours.back().push_back({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                                             u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]});
        }
        self->last = p2;
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<TFlattener*>(user);
        const TPoint p0 = self->last, p1{double(c1->x), double(c1->y)},
                     p2{double(c2->x), double(c2->y)}, p3{double(to->x), double(to->y)};
        // Chord error of a cubic piece: at most 3/4 max|second differences| h^2.
        const double bend =
            std::max(std::hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                     std::hypot(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]));
        // The same rule with the cubic's factor: a bend of 300 gives sqrt(225) = 15 chords.
        const int n = Steps(bend, 0.75);
        for (int i = 1; i <= n; ++i)
        {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            self->contours.back().push_back({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                             a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
        }
        self->last = p3;
        return 0;
    }
};

// The tessellator's callbacks draw straight into the list being compiled.
void GLAPIENTRY TessBegin(GLenum type)
{
    // GLU chooses the primitive (triangles, a fan or a strip) and may begin several for one
    // polygon.
    glBegin(type);
}
void GLAPIENTRY TessVertex(void* data)
{
    // The pointer is the one given as the last argument of gluTessVertex, or one made by
    // TessCombine.
    glVertex3dv(static_cast<const GLdouble*>(data));
}
void GLAPIENTRY TessEnd()
{
    glEnd();
}
void GLAPIENTRY TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    // Called where edges cross and GLU needs a vertex that was not supplied. The new point must
    // live until the polygon ends, so it goes into the deque that Tessellate passed as polygon
    // data; a deque does not move its elements when it grows at the end.
    auto* extra = static_cast<std::deque<std::array<double, 3>>*>(user);
    extra->push_back({coords[0], coords[1], coords[2]});
    *out = extra->back().data();
}

/// Fills the contours at height z, facing +z or (back) -z.
void Tessellate(GLUtesselator* tess, const std::vector<TContour>& contours, double scale,
                double z, bool back)
{
    std::deque<std::array<double, 3>> points; // stable addresses until the polygon ends
    std::deque<std::array<double, 3>> extra;
    glNormal3d(0, 0, back ? -1 : 1);
    // Tells GLU which side it is looking from, so the triangles come out counter-clockwise from
    // that side; the back cap therefore gets the opposite order from the front.
    gluTessNormal(tess, 0, 0, back ? -1 : 1);
    gluTessBeginPolygon(tess, &extra);
    for (const TContour& contour : contours)
    {
        // Fewer than three points enclose no area.
        if (contour.size() < 3)
            continue;
        gluTessBeginContour(tess);
        for (const TPoint& p : contour)
        {
            points.push_back({p[0] * scale, p[1] * scale, z});
            // GLU takes the pointer twice: as the coordinates to work with and as the data to hand
            // back to TessVertex. It is read again up to gluTessEndPolygon, which is why the
            // points are not in a vector.
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

/// The walls between the front (z 0) and the back (z -depth) along every contour.
void SideWalls(const std::vector<TContour>& contours, double scale, double depth)
{
    for (const TContour& contour : contours)
    {
        if (contour.size() < 2)
            continue;
        glBegin(GL_QUADS);
        for (size_t i = 0; i < contour.size(); ++i)
        {
            const TPoint& a = contour[i];
            // The index wraps, so the last point is joined to the first and the wall closes.
            const TPoint& b = contour[(i + 1) % contour.size()];
            const double dx = b[0] - a[0], dy = b[1] - a[1];
            const double length = std::hypot(dx, dy);
            // Equal neighbours, as where a contour ends on its own first point, have no direction
            // and would divide by zero below.
            if (length == 0)
                continue;
            glNormal3d(dy / length, -dx / length, 0);
            glVertex3d(a[0] * scale, a[1] * scale, 0);
            glVertex3d(a[0] * scale, a[1] * scale, -depth);
            glVertex3d(b[0] * scale, b[1] * scale, -depth);
            glVertex3d(b[0] * scale, b[1] * scale, 0);
        }
        glEnd();
    }
}
} // namespace

bool FindGLFontFile(const TGLFontSpec& font, CString& found, int& index)
{
    FcPattern* pattern = FcNameParse(
        reinterpret_cast<const FcChar8*>(font.face.IsEmpty() ? "sans" : font.face.GetString()));
    if (!pattern)
        return false;
    // Drops a weight that came in with the face name, so the one added next is the only one.
    FcPatternDel(pattern, FC_WEIGHT);
    // Converts from the OpenType scale, where 400 is regular, to fontconfig's own scale, where
    // regular is 80. A weight of 0 or less counts as 400.
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        FcWeightFromOpenType(font.weight > 0 ? font.weight : 400));
    if (font.italic)
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    // A preference, not a filter: the match may still be a bitmap font, so Load tests for scalable
    // outlines itself.
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // FcFontMatch expects both substitutions to have been made, the configuration's rules first
    // and then the defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Returns the closest font rather than an exact one, so an unknown face name usually yields a
    // substitute instead of a failure.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    // Stays 0 when the match names no index; otherwise it selects a face inside a collection file.
    index = 0;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The string belongs to the match, so it must be taken over before the pattern is destroyed.
    // On failure `found` is left as it was.
    if (ok)
        found = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
    return ok;
}

struct CGLOutlineFont::TImpl
{
    FT_Face face = nullptr;
    ~TImpl()
    {
        // The face is closed with its owner; the library it came from is never shut down, so the
        // order at process end does not matter.
        if (face)
            FT_Done_Face(face);
    }
};

CGLOutlineFont::CGLOutlineFont() = default;
// Defined here, where TImpl is complete, because unique_ptr needs the full type to delete it.
CGLOutlineFont::~CGLOutlineFont() = default;

bool CGLOutlineFont::Load(const TGLFontSpec& font)
{
    // The old face goes first, so after a failed Load IsLoaded is false rather than true for the
    // earlier font.
    m_impl.reset();
    m_file.Empty();
    FT_Library library = FreeType();
    if (!library)
        return false;
    int index = 0;
    if (!FindGLFontFile(font, m_file, index))
        return false;
    auto impl = std::make_unique<TImpl>();
    if (FT_New_Face(library, m_file.GetString(), index, &impl->face) != 0)
    {
        // Keeps the TImpl destructor from closing a face that was never opened.
        impl->face = nullptr;
        return false;
    }
    // Outlines only: a bitmap-only face has no shapes to fill.
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return false;
    // Reached only with a scalable face and a non-zero em, which BuildLists divides by.
    m_impl = std::move(impl);
    return true;
}

bool CGLOutlineFont::IsLoaded() const
{
    return m_impl && m_impl->face;
}

bool CGLOutlineFont::BuildLists(std::span<const char32_t> chars, unsigned int listBase,
                                float extrusion, std::span<TGLGlyphMetrics> metrics) const
{
    // List name 0 is reserved by GL, so a base of 0 marks a failed glGenLists.
    if (!IsLoaded() || GLCurrentContextId() == 0 || listBase == 0)
        return false;
    FT_Face face = m_impl->face;
    // With 2048 units to the em, an advance of 1024 becomes 0.5.
    const double scale = 1.0 / face->units_per_EM;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return false;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&TessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessEnd));
    // The _DATA form receives the pointer given to gluTessBeginPolygon, which is how TessCombine
    // reaches its deque.
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    // Overlapping contours that wind the same way stay filled, while a counter that winds the
    // other way cancels to zero and becomes a hole.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);

    // Zeroed so that FreeType's shift and delta are 0 and the callbacks get coordinates unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = &TFlattener::MoveTo;
    funcs.line_to = &TFlattener::LineTo;
    funcs.conic_to = &TFlattener::ConicTo;
    funcs.cubic_to = &TFlattener::CubicTo;

    for (size_t i = 0; i < chars.size(); ++i)
    {
        TFlattener outline;
        TGLGlyphMetrics m;
        // Gives 0 for a character the font lacks; glyph 0, the font's missing-glyph shape, is then
        // drawn.
        const FT_UInt glyph = FT_Get_Char_Index(face, chars[i]);
        // Unscaled loading gives the outline and the advance in font units, so no pixel size has
        // to be set on the face. If loading fails, the contours stay empty and the list holds just
        // the move at its end.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline);
            m.cellIncX = static_cast<float>(face->glyph->advance.x * scale);
            m.cellIncY = static_cast<float>(face->glyph->advance.y * scale);
        }
        // The box is taken from the flattened points, so it fits the drawn shape and not the
        // curves' control points.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (const TContour& contour : outline.contours)
            for (const TPoint& p : contour)
            {
                x0 = any ? std::min(x0, p[0]) : p[0];
                x1 = any ? std::max(x1, p[0]) : p[0];
                y0 = any ? std::min(y0, p[1]) : p[1];
                y1 = any ? std::max(y1, p[1]) : p[1];
                any = true;
            }
        if (any)
        {
            // With an em of 2000, x from 100 to 900 and y from -200 to 1400 give a box of 0.4 x
            // 0.8 and an origin of (0.05, 0.7): the left edge and the top.
            m.blackBoxX = static_cast<float>((x1 - x0) * scale);
            m.blackBoxY = static_cast<float>((y1 - y0) * scale);
            m.originX = static_cast<float>(x0 * scale);
            m.originY = static_cast<float>(y1 * scale);
        }
        // The caller may pass a shorter or empty span; lists are still made for the remaining
        // characters.
        if (i < metrics.size())
            metrics[i] = m;

        // The metrics are ready before the list opens, and the tessellation below runs while it is
        // open so that its GL calls are recorded.
        glNewList(listBase + static_cast<unsigned int>(i), GL_COMPILE);
        if (any)
        {
            Tessellate(tess, outline.contours, scale, 0, false);
            // With an extrusion of 0 or less just the front face at z 0 is made.
            if (extrusion > 0)
            {
                Tessellate(tess, outline.contours, scale, -extrusion, true);
                SideWalls(outline.contours, scale, extrusion);
            }
        }
        // Recorded for blank glyphs such as the space too, so calling the lists in a row sets a
        // string. It changes the current matrix, which the caller must save if it is needed
        // afterwards.
        glTranslatef(m.cellIncX, m.cellIncY, 0);
        glEndList();
    }
    gluDeleteTess(tess);
    return true;
}
