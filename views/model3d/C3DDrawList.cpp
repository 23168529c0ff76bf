// C3DDrawList: entries and buckets, the solid, edge and highlight passes, mated faces, labels,
// grid boxes, the room's tile grid and the current object's axes.
#include "views/model3d/C3DDrawList.h"

#include "views/model3d/C3DViewBase.h"

#include "views/IBoardLayersDrawing.h"
#include "views/IFontLookupTable.h"
#include "views/IRender.h"

#include "common/gl/GLPrimitives.h"
#include "common/textures/CTexture.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "platform/gl/CGLOutlineFont.h"
#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kPointTolerance = 1e-6;
// Past this many lines in either direction the floor-tile grid is not drawn: a tile size that
// is tiny against the room would stall every frame.
constexpr double kMaxTileLines = 100000;

// Flags of CNodeObj (see NodeFlags.h) in the groups the passes test.
constexpr std::uint32_t kStateMask = 0x10000F;  // disabled, hidden, current, selected, out
constexpr std::uint32_t kSolidSkip = 0x120003;  // as above with the wireframe look
constexpr std::uint32_t kShownSkip = 0x100003;  // disabled, hidden, out of the views
constexpr std::uint32_t kAppearance = 0x60000;  // wireframe | custom look
constexpr std::uint32_t kNeedsEdges = 0x2000C;  // wireframe | current | selected

enum EKind
{
    kSBL = 0,
    kPVR = 1,
    kHS3 = 2,
    kPLT = 3,
    kPPR = 4,
    kFAN = 5,
    kHS2 = 6,
    kEWP = 7,
    kEVT = 8,
    kEFN = 9,
    kEOP = 10,
    kGAU = 13,
    kCLP = 14,
    kFSR = 16,
    kMPO = 17,
    kCTR = 18,
    kECY = 19,
    kTEC = 20,
    kRES = 21,
    kTHV = 22,
    kRGN = 23,
    kRNT = 24,
    kNUL = 25,
    kHPP = 26,
    kCPL = 27,
    kPCM = 28,
};

struct TRoutineRow
{
    C3DDrawList::ERoutine routine;
    std::vector<int> kinds;
    std::vector<int> geometries;
};

// The solid pass's bucket table: which routine draws which kinds of which geometry.
const std::vector<TRoutineRow>& RoutineTable()
{
    using R = C3DDrawList;
    static const std::vector<TRoutineRow> table = {
        {R::kBoxes, {kSBL, kHS3, kTEC, kRES, kTHV, kRNT, kHPP, kCPL, kPCM}, {1}},
        {R::kCylinders, {kSBL}, {3}},
        {R::kPrisms, {kSBL}, {5}},
        {R::kTetrahedra, {kSBL}, {6}},
        {R::kPyramids, {kSBL}, {7}},
        {R::kCaps, {kSBL}, {8}},
        {R::kProbes, {kMPO}, {9}},
        {R::kFans, {kFAN, kEFN}, {0, 2}},
        {R::kCoolingPipes, {kCLP}, {1}},
        {R::kPorousBlocks, {kPVR}, {1}},
        {R::kFlowSources, {kFSR}, {0}},
        {R::kPlateDisks, {kPLT}, {10}},
        {R::kInclinedBlocks, {kSBL}, {11}},
        {R::kSpecialObjects, {kNUL, kSBL, kPCM, kPVR}, {12}},
        {R::kRectangles, {kSBL, kPLT, kHS2, kEWP, kGAU, kCTR, kECY}, {0}},
        {R::kVents, {kPPR, kEVT}, {0}},
        {R::kOpenings, {kEOP}, {0}},
        {R::kFluidRegions, {kRGN}, {1}},
        {R::kBaffles, {kPLT}, {2}},
    };
    return table;
}

const TRoutineRow* FindRow(C3DDrawList::ERoutine routine)
{
    for (const TRoutineRow& row : RoutineTable())
        if (row.routine == routine)
            return &row;
    return nullptr;
}

// The edge passes draw boxes and rectangles of more kinds than the solid pass.
const std::vector<int> kBoxEdgeKinds = {0, 1, 2, 14, 12, 15, 20, 21, 22, 23, 24, 26, 27, 28};
const std::vector<int> kRectEdgeKinds = {3, 4, 5, 6, 13, 7, 9, 8, 10, 11, 16, 18, 19};

// Stipples: 32 rows of four bytes, each row its byte four times, rows repeating every 8.
std::array<GLubyte, 128> Stipple(const GLubyte (&rows)[8])
{
    std::array<GLubyte, 128> pattern{};
    for (int row = 0; row < 32; ++row)
        for (int k = 0; k < 4; ++k)
            pattern[static_cast<std::size_t>(row * 4 + k)] = rows[row % 8];
    return pattern;
}

const std::array<GLubyte, 128>& DiagonalStipple()
{
    static const GLubyte rows[8] = {0x81, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0};
    static const auto pattern = Stipple(rows);
    return pattern;
}

const std::array<GLubyte, 128>& CrossStipple()
{
    static const GLubyte rows[8] = {0x81, 0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3};
    static const auto pattern = Stipple(rows);
    return pattern;
}

const std::array<GLubyte, 128>& CheckerStipple()
{
    static const GLubyte rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    static const auto pattern = Stipple(rows);
    return pattern;
}

COLORREF ColorOf(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

void SetColor(COLORREF color)
{
    glColor3ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
               static_cast<GLubyte>((color >> 16) & 0xFF));
}

void ToFloats(COLORREF color, float (&out)[3])
{
    out[0] = static_cast<float>(color & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}

/// The global axis onto which the placement maps local axis `local`, and the mapping's sign.
int GlobalAxis(const CTransform& placement, int local, int& sign)
{
    for (int g = 0; g < 3; ++g)
        if (placement.GetOrientation().entry[g].axis == local)
        {
            sign = placement.GetOrientation().entry[g].sign;
            return g;
        }
    sign = 1;
    return local;
}

bool Near(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= kPointTolerance && std::abs(a.y - b.y) <= kPointTolerance &&
           std::abs(a.z - b.z) <= kPointTolerance;
}

/// Lexicographic by x, y, z, coordinates within the tolerance taken as equal.
bool LessWithTolerance(const TPoint3D& a, const TPoint3D& b)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > kPointTolerance)
            return a[k] < b[k];
    return false;
}

double LargestExtent(const TBox3D& box)
{
    if (box.IsEmpty())
        return 1.0;
    const TPoint3D size = box.GetSize();
    return std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
}

/// An elliptic cylinder of 32 facets around (0, 0) from z = 0 to z = h. With a texture the
/// caps take it across their box and the side unrolled: along the perimeter and up the height,
/// at the texture's scale for a model of the size given.
void DrawEllipticCylinder(double rx, double ry, double h, CTexture* texture = nullptr,
                          double modelSize = 1.0)
{
    constexpr int n = 32;
    double cs[n + 1][2];
    double arc[n + 1];
    for (int k = 0; k <= n; ++k)
    {
        const double a = (k % n) * 2 * kPi / n;
        cs[k][0] = std::cos(a);
        cs[k][1] = std::sin(a);
        arc[k] = k == 0 ? 0.0
                        : arc[k - 1] + std::hypot(rx * (cs[k][0] - cs[k - 1][0]),
                                                  ry * (cs[k][1] - cs[k - 1][1]));
    }
    const auto factor = static_cast<float>(modelSize);
    const int width = texture ? texture->GetWidth() : 0;
    const int height = texture ? texture->GetHeight() : 0;
    auto capVertex = [&](double x, double y, double z) {
        if (texture)
            glTexCoord2f(texture->GetTexCoord(static_cast<float>(-std::abs(rx)),
                                              static_cast<float>(std::abs(rx)),
                                              static_cast<float>(x), 1, factor, width),
                         texture->GetTexCoord(static_cast<float>(-std::abs(ry)),
                                              static_cast<float>(std::abs(ry)),
                                              static_cast<float>(y), 1, factor, height));
        glVertex3d(x, y, z);
    };
    auto sideVertex = [&](int k, double z) {
        if (texture)
            glTexCoord2f(texture->GetTexCoord(0.0f, static_cast<float>(arc[n]),
                                              static_cast<float>(arc[k]), 1, factor, width),
                         texture->GetTexCoord(0.0f, static_cast<float>(h), static_cast<float>(z),
                                              1, factor, height));
        glVertex3d(rx * cs[k][0], ry * cs[k][1], z);
    };
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    capVertex(0, 0, h);
    for (int k = 0; k <= n; ++k)
        capVertex(rx * cs[k][0], ry * cs[k][1], h);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    capVertex(0, 0, 0);
    for (int k = n; k >= 0; --k)
        capVertex(rx * cs[k][0], ry * cs[k][1], 0);
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= n; ++k)
    {
        glNormal3d(cs[k][0], cs[k][1], 0);
        sideVertex(k, h);
        sideVertex(k, 0);
    }
    glEnd();
}

void DrawEllipticCylinderEdges(double rx, double ry, double h, bool verticals)
{
    constexpr int n = 32;
    for (const double z : {0.0, h})
    {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < n; ++k)
            glVertex3d(rx * std::cos(k * 2 * kPi / n), ry * std::sin(k * 2 * kPi / n), z);
        glEnd();
    }
    if (!verticals)
        return;
    glBegin(GL_LINES);
    for (int k = 0; k < n; ++k)
    {
        const double x = rx * std::cos(k * 2 * kPi / n), y = ry * std::sin(k * 2 * kPi / n);
        glVertex3d(x, y, 0);
        glVertex3d(x, y, h);
    }
    glEnd();
}

/// The quad (X, 0, o), (0, 0, o), (X, Y, H), (0, Y, H) of an inclined face, one side.
void DrawInclinedPlane(double X, double Y, double H, double o, int side,
                       IBoxFacePainter* painter)
{
    const double length = std::sqrt(Y * Y + H * H);
    if (length == 0)
        return;
    glFrontFace(side ? GL_CCW : GL_CW);
    const double sign = side ? 1 : -1;
    const TPoint3D corners[4] = {{X, 0, o}, {0, 0, o}, {X, Y, H}, {0, Y, H}};
    const TPoint3D reference[4] = {{0, 0, 0}, {0, 0, H}, {0, Y, 0}, {0, Y, H}};
    if (painter)
        painter->BeginFace(0);
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3d(0, sign * H / length, -sign * Y / length);
    for (int k = 0; k < 4; ++k)
    {
        if (painter)
            painter->Vertex(0, reference[k]);
        glVertex3d(corners[k].x, corners[k].y, corners[k].z);
    }
    glEnd();
    if (painter)
        painter->EndFace(0);
    glFrontFace(GL_CCW);
}

/// A point of the half ellipsoid over (X/2, Y/2, 0) with semi-axes X/2, Y/2 and height Z.
void CapVertex(double X, double Y, double Z, double lat, double lon)
{
    const double c = std::cos(lat), s = std::sin(lat);
    glNormal3d(c * std::cos(lon), c * std::sin(lon), s);
    glVertex3d(X / 2 + X / 2 * c * std::cos(lon), Y / 2 + Y / 2 * c * std::sin(lon), Z * s);
}

void DrawCap(double X, double Y, double Z)
{
    constexpr int n = 32;
    const double step = kPi / 32;
    // Bands from the rim up, each outward face counter-clockwise seen from outside.
    for (int k = 0; k < 15; ++k)
    {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= n; ++j)
        {
            const double lon = -j * 2 * kPi / n;
            CapVertex(X, Y, Z, k * step, lon);
            CapVertex(X, Y, Z, (k + 1) * step, lon);
        }
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3d(X / 2, Y / 2, Z);
    for (int j = 0; j <= n; ++j)
        CapVertex(X, Y, Z, 15 * step, j * 2 * kPi / n);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    glVertex3d(X / 2, Y / 2, 0);
    for (int j = 0; j <= n; ++j)
    {
        const double lon = -j * 2 * kPi / n;
        glVertex3d(X / 2 + X / 2 * std::cos(lon), Y / 2 + Y / 2 * std::sin(lon), 0);
    }
    glEnd();
}

void DrawCapEdges(double X, double Y, double Z)
{
    constexpr int n = 32;
    auto point = [&](double lat, double lon) {
        glVertex3d(X / 2 + X / 2 * std::cos(lat) * std::cos(lon),
                   Y / 2 + Y / 2 * std::cos(lat) * std::sin(lon), Z * std::sin(lat));
    };
    for (int k = 0; k < 16; ++k)
    {
        glBegin(GL_LINE_LOOP);
        for (int j = 0; j < n; ++j)
            point(k * kPi / 32, j * 2 * kPi / n);
        glEnd();
    }
    for (int j = 0; j < n; ++j)
    {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < 16; ++k)
            point(k * kPi / 32, j * 2 * kPi / n);
        glEnd();
    }
}

/// The prism of a local box a x b x c at the origin: a right triangle (0, 0, 0), (0, 0, c),
/// (0, b, c) swept along x, each vertex after the painter's.
void DrawPrism(double a, double b, double c, IBoxFacePainter* painter)
{
    const double length = std::sqrt(b * b + c * c);
    if (length == 0)
        return;
    const TPoint3D P[6] = {{0, 0, 0}, {0, 0, c}, {0, b, c}, {a, 0, 0}, {a, b, c}, {a, 0, c}};
    struct TTriangle
    {
        TPoint3D normal;
        int v[3];
        int face;
    };
    const TPoint3D slope(0, c / length, -b / length);
    const TTriangle triangles[8] = {
        {{-1, 0, 0}, {0, 1, 2}, 0}, {{1, 0, 0}, {3, 4, 5}, 0}, {{0, -1, 0}, {0, 3, 1}, 2},
        {{0, -1, 0}, {1, 3, 5}, 2}, {{0, 0, 1}, {1, 4, 2}, 4}, {{0, 0, 1}, {1, 5, 4}, 4},
        {slope, {0, 2, 4}, 4},      {slope, {0, 4, 3}, 4},
    };
    glBegin(GL_TRIANGLES);
    for (const TTriangle& t : triangles)
    {
        glNormal3d(t.normal.x, t.normal.y, t.normal.z);
        for (const int v : t.v)
        {
            if (painter)
                painter->Vertex(t.face, P[v]);
            glVertex3d(P[v].x, P[v].y, P[v].z);
        }
    }
    glEnd();
}

void DrawPrismEdges(double a, double b, double c)
{
    const TPoint3D P[6] = {{0, 0, 0}, {0, 0, c}, {0, b, c}, {a, 0, 0}, {a, b, c}, {a, 0, c}};
    const int edges[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 5}, {5, 4}, {4, 3}, {0, 3}, {1, 5}, {2, 4}};
    glBegin(GL_LINES);
    for (const auto& e : edges)
    {
        glVertex3d(P[e[0]].x, P[e[0]].y, P[e[0]].z);
        glVertex3d(P[e[1]].x, P[e[1]].y, P[e[1]].z);
    }
    glEnd();
}

/// The edges of an inclined slab of thickness t: its lower and upper faces and the four
/// lines between them.
void DrawSlabEdges(double X, double Y, double Z, double t)
{
    const double lower[4][3] = {{0, 0, 0}, {X, 0, 0}, {X, Y, Z - t}, {0, Y, Z - t}};
    const double upper[4][3] = {{0, 0, t}, {X, 0, t}, {X, Y, Z}, {0, Y, Z}};
    for (const auto* face : {lower, upper})
    {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 4; ++k)
            glVertex3dv(face[k]);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int k = 0; k < 4; ++k)
    {
        glVertex3dv(lower[k]);
        glVertex3dv(upper[k]);
    }
    glEnd();
}
} // namespace

// ---- Construction and GL resources ---------------------------------------------------------

C3DDrawList::ERoutine C3DDrawList::GetRoutine(int kind, int geometry)
{
    if (geometry == 4)
        geometry = 1;
    for (const TRoutineRow& row : RoutineTable())
        if (std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end() &&
            std::find(row.geometries.begin(), row.geometries.end(), geometry) !=
                row.geometries.end())
            return row.routine;
    return kNoRoutine;
}

C3DDrawList::C3DDrawList(C3DViewBase& view) : m_view(view), m_pQuadric(gluNewQuadric()) {}

C3DDrawList::~C3DDrawList()
{
    ClearEntries();
    if (m_pQuadric)
        gluDeleteQuadric(m_pQuadric);
}

void C3DDrawList::OnGLCreate()
{
    m_glContext = GLCurrentContextId();
    m_bFontFailed = false;
    if (!m_colorLists.IsAllocatedHere() && m_colorLists.Allocate(kKindCount))
        for (int kind = 0; kind < kKindCount; ++kind)
        {
            glNewList(static_cast<GLuint>(m_colorLists.first + kind), GL_COMPILE);
            SetColor(ColorOf(GetKindColorId(kind)));
            glEndList();
        }
}

void C3DDrawList::MakeFanSymbol()
{
    if (!m_fanGadget.HasLists() && m_glContext != 0 && GLCurrentContextId() == m_glContext)
        m_fanGadget.OnGLCreate();
}

bool C3DDrawList::MakeLabelFont()
{
    if (m_fontLists.IsAllocatedHere())
        return true;
    if (m_bFontFailed || m_glContext == 0 || GLCurrentContextId() != m_glContext)
        return false;
    // One try per context: a face that cannot be found now is not found in the next frame.
    m_bFontFailed = true;
    if (!m_fontLists.Allocate(256))
        return false;
    const TFontChoice* choice = TRegistry<const IFontLookupTable>::Get().GetFont(4);
    TGLFontSpec spec;
    spec.face = choice ? choice->face : CString("Arial");
    spec.weight = 700;
    CGLOutlineFont font;
    std::array<char32_t, 255> chars{};
    std::array<TGLGlyphMetrics, 255> metrics{};
    for (std::size_t c = 0; c < chars.size(); ++c)
        chars[c] = static_cast<char32_t>(c);
    if (!font.Load(spec) ||
        !font.BuildLists(chars, static_cast<unsigned int>(m_fontLists.first), 0.01f, metrics))
    {
        m_fontLists.Free();
        return false;
    }
    double advance = 0, top = -100, bottom = 100;
    for (std::size_t c = 0; c < 128; ++c)
    {
        advance = std::max(advance, static_cast<double>(metrics[c].cellIncX));
        top = std::max(top, static_cast<double>(metrics[c].blackBoxY));
        bottom = std::min(bottom, static_cast<double>(metrics[c].originY));
    }
    m_dFontAdvance = advance;
    m_dFontHeight = top - bottom;
    m_bFontFailed = false;
    return true;
}

void C3DDrawList::OnGLDestroy()
{
    m_fanGadget.OnGLDestroy();
    m_colorLists.Free();
    m_fontLists.Free();
    m_glContext = 0;
}

// ---- Entries -------------------------------------------------------------------------------

const std::vector<TDrawEntry*>& C3DDrawList::GetBucket(int kind, int geometry) const
{
    static const std::vector<TDrawEntry*> none;
    if (geometry == 4)
        geometry = 1;
    if (kind < 0 || kind >= kKindCount || geometry < 0 || geometry >= kGeomCount)
        return none;
    return m_buckets[static_cast<std::size_t>(kind * kGeomCount + geometry)];
}

void C3DDrawList::ClearEntries()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_entries.clear();
    m_measurePoints.clear();
}

void C3DDrawList::Rebuild()
{
    m_pDocument = m_view.GetDocument();
    auto* data = m_pDocument ? dynamic_cast<CPreprocModelData*>(m_pDocument->GetCurrentPreprocData())
                             : nullptr;
    const int counter = data ? data->GetObjectId() : 0;
    if (data == m_pData && counter == m_nDataCounter)
        return;
    m_pData = data;
    m_nDataCounter = counter;
    m_pRoot = data ? data->GetRoot() : nullptr;
    m_pCurrent = nullptr;
    m_currentBox.SetEmpty();
    ClearEntries();
    ++m_nRebuilds;
    if (!data)
        return;

    const CPackageObj* package = m_pRoot ? m_pRoot->AsPackageObj() : nullptr;
    m_bPackage = package != nullptr;
    m_modelBox = m_bPackage ? TBox3D(TPoint3D(0, 0, 0), m_pRoot->GetSize()) : data->GetModelBox();
    const double size = LargestExtent(m_modelBox);
    m_solidPainter.SetModelSize(size);
    m_facedPainter.SetModelSize(size);

    for (const auto& holder : data->GetObjects())
    {
        CPreprocObj* object = holder.Get();
        auto entry = std::make_unique<TDrawEntry>();
        entry->object = object;
        object->m_transform.GetMatrix(entry->matrix, false);
        BuildReferencePoints(*entry);
        const CCompObj* component = object->GetComponent();
        if (object->m_nKind == kFAN || object->m_nKind == kEFN)
            if (const auto* fan = dynamic_cast<const CProps_FANx*>(component->GetProps()))
                entry->flowSign = fan->GetFlowSign();
        if (object->m_nGeomCode == 11)
            if (const auto* shape = dynamic_cast<const CGeom_IBlock*>(component->GetGeometry()))
                entry->slabThickness = shape->GetThickness();
        const int kind = object->m_nKind;
        const int geometry = object->m_nGeomCode == 4 ? 1 : object->m_nGeomCode;
        if (kind >= 0 && kind < kKindCount && geometry >= 0 && geometry < kGeomCount)
            m_buckets[static_cast<std::size_t>(kind * kGeomCount + geometry)].push_back(
                entry.get());
        m_entries.push_back(std::move(entry));
    }
}

void C3DDrawList::BuildReferencePoints(TDrawEntry& entry) const
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* component = object.GetComponent();
    if (!component)
        return;
    // The resistor model of an IC package is measured on the package.
    if (object.m_nKind == kRES && IsNodeOfClass(component->GetParent(), "CChipObj"))
        return;
    std::vector<TPoint3D> own;
    if (const CCompGeom* shape = component->GetGeometry())
    {
        const int count = shape->GetReferencePointCount();
        for (int i = 0; i < count; ++i)
        {
            TRefPoint point;
            if (shape->GetReferencePoint(static_cast<unsigned int>(i), point))
                own.push_back(point.point);
        }
    }
    std::vector<TPoint3D> others;
    const TPoint3D origin = object.m_transform.GetTranslation();
    const TAxesOrientation& orientation = object.m_transform.GetOrientation();
    for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
        for (const TPoint3D& end : {edge.start, edge.end})
        {
            TPoint3D local;
            orientation.ApplyInverse(end - origin, local);
            others.push_back(local);
        }
    // (The approximation boxes of an imported body's layout join here once imported bodies
    // exist.)
    // A merge sort: the tolerant order is not a strict weak order, which the quick sort
    // would not survive.
    std::stable_sort(others.begin(), others.end(), LessWithTolerance);
    entry.referencePoints = own;
    for (std::size_t i = 0; i < others.size();)
    {
        std::size_t end = i + 1;
        while (end < others.size() && Near(others[end], others[i]))
            ++end;
        bool isOwn = false;
        for (std::size_t k = i; k < end && !isOwn; ++k)
            for (const TPoint3D& p : own)
                if (Near(others[k], p))
                {
                    isOwn = true;
                    break;
                }
        if (!isOwn)
            entry.referencePoints.push_back(others[i]);
        i = end;
    }
}

void C3DDrawList::UpdateCurrentObject()
{
    if (!m_pRoot || !m_pDocument)
        return;
    CNodeObj* current = m_pDocument->GetCurrentObject();
    if (current == m_pCurrent)
        return;
    m_pCurrent = current;
    m_currentBox.SetEmpty();
    if (!current)
        return;
    if (!GetRelativeTransform(m_currentTransform, current, m_pRoot))
        m_currentTransform.SetIdentity();
    current->GetBoundingBox(m_currentBox, m_currentTransform);
}

void C3DDrawList::Refresh()
{
    // A label or a board may have come or gone without new preprocessed data: the window
    // rectangles are taken again.
    m_nWindowRebuild = -1;
    Rebuild();
    UpdateCurrentObject();
}

// ---- Draw ----------------------------------------------------------------------------------

double C3DDrawList::GetZoomScale() const
{
    return m_view.GetZoomScale();
}

void C3DDrawList::ReadColors()
{
    ToFloats(ColorOf(1), m_edgeColor);
    ToFloats(ColorOf(3), m_highlightColor);
    ToFloats(ColorOf(4), m_selectionColor);
    ToFloats(ColorOf(228), m_gridColors[0]);
    ToFloats(ColorOf(229), m_gridColors[1]);
}

void C3DDrawList::Draw(int secondaryEdges, int facePick, CNodeObj* highlight, int highlightFace,
                       const void* measureDetail, int measureIndex)
{
    Rebuild();
    UpdateCurrentObject();
    m_bSecondaryEdges = secondaryEdges;
    m_bFacePick = facePick;
    m_pHighlight = highlight;
    m_nHighlightFace = highlightFace;
    m_pMeasureDetail = measureDetail;
    m_nMeasureIndex = measureIndex;
    ReadColors();

    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_LINE_BIT);
    glPushName(0);
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    m_bSelectMode = mode == GL_SELECT;
    m_bCulling = m_bSelectMode && m_bPickRegion;
    m_nCulled = 0;
    if (m_bCulling)
    {
        double modelview[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        UpdateWindowRects(modelview);
    }
    const double u = 0.002 * GetZoomScale();
    const double v = 2 * u;
    glDepthRange(v, 1);
    if (!m_bSelectMode)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1, 3);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    SolidPass();

    glDisable(GL_LIGHTING);
    glDepthRange(u, 1);
    glColor3fv(m_edgeColor);
    glLineWidth(1.15f);
    EdgePass(0);
    if (!m_bSecondaryEdges)
    {
        glDepthRange(u / 2, 1);
        glColor3fv(m_selectionColor);
        glLineWidth(1);
        EdgePass(0x8);
        glColor3fv(m_highlightColor);
        EdgePass(0x4);
        EdgePass(0xC);
        EdgePass(0x100007);
    }
    if (m_pHighlight && !m_bFacePick)
        HighlightPass();
    m_pHighlight = nullptr;
    m_nHighlightFace = -1;
    m_nFaceMask = 0x3F;

    glDisable(GL_POLYGON_OFFSET_FILL);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glLineWidth(1);
    DrawGridBoxes();
    DrawRoomTileGrid();
    DrawCurrentAxes();
    glDepthRange(v, 1);
    DrawMeasurePoints();
    glPopName();
    glPopAttrib();
    m_bCulling = false;
}

// ---- Culled selection passes -----------------------------------------------------------------

void C3DDrawList::SetPickRegion(const double projection[16], const int viewport[4],
                                const double region[4])
{
    m_bPickRegion = true;
    std::copy(projection, projection + 16, m_pickProjection);
    std::copy(viewport, viewport + 4, m_pickViewport);
    std::copy(region, region + 4, m_pickRegion);
}

bool C3DDrawList::DrawsWithinBox(const TDrawEntry& entry) const
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    if (!node || object.m_box.IsEmpty() || object.GetPcbObject() || !node->GetLabel().IsEmpty())
        return false;
    // These routines draw the pieces of the entry's region and their outlines, all within
    // the box; the others draw shapes, gadgets or arrows of their own.
    switch (GetRoutine(object.m_nKind, object.m_nGeomCode))
    {
    case kBoxes:
    case kCoolingPipes:
    case kPorousBlocks:
    case kRectangles:
    case kOpenings:
    case kFluidRegions:
        return true;
    default:
        return false;
    }
}

void C3DDrawList::UpdateWindowRects(const double modelview[16])
{
    std::array<double, 36> camera{};
    std::copy(modelview, modelview + 16, camera.begin());
    std::copy(m_pickProjection, m_pickProjection + 16, camera.begin() + 16);
    std::copy(m_pickViewport, m_pickViewport + 4, camera.begin() + 32);
    if (camera == m_windowCamera && m_nWindowRebuild == m_nRebuilds)
        return;
    m_windowCamera = camera;
    m_nWindowRebuild = m_nRebuilds;

    // Clip coordinates of a root point: projection x modelview, column-major.
    double m[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m_pickProjection[k * 4 + r] * modelview[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr TWindowRect kUnbounded = {-kInf, -kInf, kInf, kInf};
    // Selection clips the primitives themselves, whatever their line width: a pixel of
    // margin covers the rounding.
    constexpr double kMargin = 1.0;
    const double vx = m_pickViewport[0], vy = m_pickViewport[1];
    const double vw = m_pickViewport[2], vh = m_pickViewport[3];
    for (std::size_t index = 0; index < m_buckets.size(); ++index)
    {
        const std::vector<TDrawEntry*>& bucket = m_buckets[index];
        std::vector<TWindowRect>& windows = m_bucketWindows[index];
        windows.resize(bucket.size());
        for (std::size_t i = 0; i < bucket.size(); ++i)
        {
            windows[i] = kUnbounded;
            if (!DrawsWithinBox(*bucket[i]))
                continue;
            const TBox3D& box = bucket[i]->object->m_box;
            // The eight corners as the clip point of the least corner plus the steps along
            // the three axes.
            double base[4], step[3][4];
            for (int r = 0; r < 4; ++r)
            {
                base[r] = m[r] * box.min.x + m[4 + r] * box.min.y + m[8 + r] * box.min.z +
                          m[12 + r];
                step[0][r] = m[r] * (box.max.x - box.min.x);
                step[1][r] = m[4 + r] * (box.max.y - box.min.y);
                step[2][r] = m[8 + r] * (box.max.z - box.min.z);
            }
            double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
            bool bounded = true;
            for (int corner = 0; corner < 8 && bounded; ++corner)
            {
                double p[4];
                for (int r = 0; r < 4; ++r)
                    p[r] = base[r] + (corner & 1 ? step[0][r] : 0) +
                           (corner & 2 ? step[1][r] : 0) + (corner & 4 ? step[2][r] : 0);
                // A corner at or behind the eye: the box's picture is not the hull of its
                // corners' pictures any more.
                if (!(p[3] > 1e-12))
                {
                    bounded = false;
                    break;
                }
                const double x = vx + (p[0] / p[3] + 1) * vw / 2;
                const double y = vy + (p[1] / p[3] + 1) * vh / 2;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            if (bounded && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) &&
                std::isfinite(y1))
                windows[i] = {static_cast<float>(x0 - kMargin), static_cast<float>(y0 - kMargin),
                              static_cast<float>(x1 + kMargin), static_cast<float>(y1 + kMargin)};
        }
    }
}

const std::vector<TDrawEntry*>& C3DDrawList::PassEntries(int kind, int geometry)
{
    const std::vector<TDrawEntry*>& bucket = GetBucket(kind, geometry);
    if (!m_bCulling || bucket.empty())
        return bucket;
    if (geometry == 4)
        geometry = 1;
    const std::vector<TWindowRect>& windows =
        m_bucketWindows[static_cast<std::size_t>(kind * kGeomCount + geometry)];
    m_passEntries.clear();
    const double x0 = m_pickRegion[0], y0 = m_pickRegion[1];
    const double x1 = m_pickRegion[2], y1 = m_pickRegion[3];
    for (std::size_t i = 0; i < bucket.size(); ++i)
    {
        const TWindowRect& w = windows[i];
        if (w.x1 < x0 || w.x0 > x1 || w.y1 < y0 || w.y0 > y1)
            ++m_nCulled;
        else
            m_passEntries.push_back(bucket[i]);
    }
    return m_passEntries;
}

void C3DDrawList::SolidPass()
{
    for (const ERoutine routine : {kBoxes, kCylinders, kPrisms, kTetrahedra, kPyramids, kCaps,
                                   kProbes, kFans, kCoolingPipes, kPorousBlocks, kFlowSources,
                                   kPlateDisks, kInclinedBlocks, kSpecialObjects})
        RunRoutine(routine);
    if (!m_bSelectMode && !m_bHighlighting)
        glPolygonOffset(1, 2);
    for (const ERoutine routine : {kRectangles, kVents, kOpenings, kFluidRegions, kBaffles})
        RunRoutine(routine);
}

void C3DDrawList::HighlightPass()
{
    if (m_view.IsDistanceMeasureActive())
        return;
    if (!m_bSelectMode)
        glPolygonOffset(1, 1);
    m_nFaceMask = m_nHighlightFace < 0 ? 0x3F : 1u << m_nHighlightFace;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    const bool mateMode = m_pDocument && m_pDocument->GetViewModeState().GetMode() == 6;
    if (mateMode)
    {
        if (IsMateObject(m_pHighlight))
        {
            glPopAttrib();
            return;
        }
        if (m_nHighlightFace < 0)
            m_nFaceMask = 0;
        const CMateAnchor* anchor = GetMateAnchor();
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(anchor && anchor->GetNode() ? DiagonalStipple().data()
                                                      : CrossStipple().data());
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 128);
    m_bHighlighting = true;
    for (const ERoutine routine :
         {kBoxes, kCylinders, kPrisms, kTetrahedra, kPyramids, kCaps, kProbes, kFans,
          kCoolingPipes, kPorousBlocks, kFlowSources, kRectangles, kVents, kOpenings,
          kFluidRegions, kBaffles, kPlateDisks, kInclinedBlocks, kSpecialObjects})
        RunRoutine(routine);
    m_bHighlighting = false;
    glPopAttrib();
}

bool C3DDrawList::Takes(const TDrawEntry& entry, std::uint32_t skipFlags) const
{
    const CCompObj* node = entry.object->GetComponent();
    if (!node)
        return false;
    if (m_bHighlighting)
        return node == m_pHighlight;
    return (node->GetFlags() & skipFlags) == 0;
}

void C3DDrawList::CallKindColor(int kind)
{
    if (m_bKindColorSet)
        return;
    m_bKindColorSet = true;
    if (m_colorLists.IsAllocatedHere())
        glCallList(static_cast<GLuint>(m_colorLists.first + kind));
    else
        SetColor(ColorOf(GetKindColorId(kind)));
}

void C3DDrawList::LoadName(const TDrawEntry& entry)
{
    // Names matter to selection only; outside it every name change would cost a flush.
    if (m_bSelectMode)
        glLoadName(m_view.AddPickName(entry.object->GetComponent()));
}

C3DDrawList::IPainter* C3DDrawList::ApplyLook(const TDrawEntry& entry, int kind)
{
    if (m_bHighlighting)
        return nullptr;
    if (m_bFacePick)
    {
        CallKindColor(kind);
        return &m_hitTester;
    }
    const CCompObj* node = entry.object->GetComponent();
    const CVisualProps* look = node->GetVisualProps();
    if ((node->GetFlags() & kAppearance) != NODE_CUSTOM_LOOK || !look)
    {
        CallKindColor(kind);
        return nullptr;
    }
    // An entry of its own look: the kind's colour must be set again after it.
    m_bKindColorSet = false;
    if (look->AsPerFace())
    {
        m_facedPainter.Prepare(entry);
        m_facedPainter.Begin();
        return &m_facedPainter;
    }
    if (look->AsTextured())
    {
        m_solidPainter.Prepare(entry);
        m_solidPainter.Begin();
        return &m_solidPainter;
    }
    SetColor(look->GetColor());
    return nullptr;
}

void C3DDrawList::EndLook(IPainter* painter)
{
    if (painter)
        painter->End();
}

void C3DDrawList::DrawPieces(const TDrawEntry& entry, IPainter* painter, std::uint32_t mask) const
{
    GLDrawPieceFaces(entry.object->m_region.GetPieces(), true, painter, mask);
}

void C3DDrawList::RunRoutine(ERoutine routine)
{
    const TRoutineRow* row = FindRow(routine);
    if (!row)
        return;
    m_bKindColorSet = false;
    const bool stipple = routine == kOpenings || routine == kFluidRegions;
    if (stipple)
    {
        glPushAttrib(GL_POLYGON_BIT);
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(CheckerStipple().data());
    }
    const std::uint32_t skip = routine == kFans || routine == kVents ? kShownSkip : kSolidSkip;
    const bool arrays = !m_bFacePick && !m_bHighlighting && m_nFaceMask == 0x3F &&
                        (routine == kBoxes || routine == kCoolingPipes || routine == kPorousBlocks ||
                         routine == kRectangles || routine == kOpenings || routine == kFluidRegions);
    TArrayRun run;
    for (const int kind : row->kinds)
        for (const int geometry : row->geometries)
        {
            const TBucketArrays* bucketArrays = arrays ? &GetBucketArrays(kind, geometry) : nullptr;
            for (TDrawEntry* entry : PassEntries(kind, geometry))
            {
                if (!Takes(*entry, skip))
                    continue;
                if (bucketArrays && DrawsFromArray(*entry, routine, kind))
                {
                    DrawFromArray(run, *bucketArrays, kind, *entry, true);
                    continue;
                }
                FlushFaceRun(run);
                LoadName(*entry);
                switch (routine)
                {
                case kBoxes:
                case kCoolingPipes:
                case kPorousBlocks:
                case kRectangles:
                case kOpenings:
                case kFluidRegions:
                {
                    IPainter* painter = ApplyLook(*entry, kind);
                    if (routine == kBoxes)
                        DrawBoxEntry(*entry, painter);
                    else
                        DrawPieces(*entry, painter, m_nFaceMask);
                    EndLook(painter);
                    if (routine != kCoolingPipes && routine != kOpenings)
                        DrawMatedFace(*entry);
                    if (routine != kCoolingPipes)
                        DrawLabel(*entry);
                    break;
                }
                case kFans:
                    DrawFan(*entry, ApplyLook(*entry, kind));
                    break;
                case kFlowSources:
                    DrawFlowSource(*entry, kind);
                    break;
                case kVents:
                    DrawVent(*entry, ApplyLook(*entry, kind));
                    break;
                case kSpecialObjects:
                    DrawSpecial(*entry, ApplyLook(*entry, kind));
                    break;
                default:
                {
                    // Cylinders and disks take a uniform texture of their look; other curved
                    // and sloped solids, and faces painted apart, the look's colour.
                    IPainter* painter = ApplyLook(*entry, kind);
                    CTexture* texture = nullptr;
                    if (painter == &m_solidPainter &&
                        (routine == kCylinders || routine == kPlateDisks))
                        if (const CVisualPropsSolid* look =
                                entry->object->GetComponent()->GetVisualProps()->AsTextured())
                            texture = dynamic_cast<CTexture*>(look->GetTexture());
                    if (!texture)
                    {
                        EndLook(painter);
                        if (painter && !m_bFacePick)
                            SetColor(entry->object->GetComponent()->GetVisualProps()->GetColor());
                    }
                    DrawInLocalFrame(*entry, routine, m_bFacePick ? &m_hitTester : nullptr,
                                     texture);
                    if (texture)
                        EndLook(painter);
                    break;
                }
                }
            }
            FlushFaceRun(run);
        }
    if (stipple)
        glPopAttrib();
    if (!m_bHighlighting && (routine == kCoolingPipes || routine == kPorousBlocks ||
                             routine == kFlowSources))
        DrawFlowArrows(routine);
}

const C3DDrawList::TBucketArrays& C3DDrawList::GetBucketArrays(int kind, int geometry)
{
    static const TBucketArrays none;
    if (geometry == 4)
        geometry = 1;
    if (kind < 0 || kind >= kKindCount || geometry < 0 || geometry >= kGeomCount)
        return none;
    const auto index = static_cast<std::size_t>(kind * kGeomCount + geometry);
    TBucketArrays& arrays = m_bucketArrays[index];
    if (arrays.rebuild == m_nRebuilds)
        return arrays;
    arrays.rebuild = m_nRebuilds;
    arrays.faces.clear();
    arrays.edges.clear();
    // Room for every piece's six faces at once: growing by steps would copy and fault in the
    // arrays of a large model several times over.
    std::size_t pieces = 0;
    for (const TDrawEntry* entry : m_buckets[index])
        pieces += static_cast<std::size_t>(entry->object->m_region.GetPieces().GetCount());
    arrays.faces.reserve(pieces * 36 * 6);
    arrays.edges.reserve(pieces * 24 * 3);
    for (TDrawEntry* entry : m_buckets[index])
    {
        const CPreprocObj& object = *entry->object;
        entry->faceFirst = static_cast<int>(arrays.faces.size() / 6);
        AppendPieceFaceTriangles(object.m_region.GetPieces(), 0x3F, arrays.faces);
        entry->faceCount = static_cast<int>(arrays.faces.size() / 6) - entry->faceFirst;
        m_segments.clear();
        for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
            if (edge.visible)
            {
                m_segments.push_back(edge.start);
                m_segments.push_back(edge.end);
            }
        entry->edgeFirst = static_cast<int>(arrays.edges.size() / 3);
        AppendPieceEdgeLines(object.m_region.GetPieces(), m_segments, arrays.edges);
        entry->edgeCount = static_cast<int>(arrays.edges.size() / 3) - entry->edgeFirst;
    }
    arrays.faces.shrink_to_fit();
    arrays.edges.shrink_to_fit();
    return arrays;
}

bool C3DDrawList::DrawsFromArray(const TDrawEntry& entry, ERoutine routine, int kind) const
{
    const CCompObj* node = entry.object->GetComponent();
    if ((node->GetFlags() & kAppearance) != 0)
        return false;
    // Thermo-electric coolers and resistors colour their sides apart.
    if (routine == kBoxes && (kind == kTEC || kind == kRES || kind == kRNT))
        return false;
    // A mated face or a label is drawn over the entry's faces, so they must come first.
    bool anchor = false;
    if (routine != kCoolingPipes && routine != kOpenings &&
        GetMatedFace(node, anchor) >= 0)
        return false;
    return routine == kCoolingPipes || node->GetLabel().IsEmpty();
}

void C3DDrawList::AddToRun(TArrayRun& run, const TBucketArrays& arrays, int kind, int first,
                           int count, bool faces)
{
    if (count <= 0)
        return;
    if (run.count > 0 && run.arrays == &arrays && run.first + run.count == first)
    {
        run.count += count;
        return;
    }
    if (faces)
        FlushFaceRun(run);
    else
        FlushEdgeRun(run);
    run.arrays = &arrays;
    run.kind = kind;
    run.first = first;
    run.count = count;
}

void C3DDrawList::DrawFromArray(TArrayRun& run, const TBucketArrays& arrays, int kind,
                                const TDrawEntry& entry, bool faces)
{
    if (!m_bSelectMode)
    {
        AddToRun(run, arrays, kind, faces ? entry.faceFirst : entry.edgeFirst,
                 faces ? entry.faceCount : entry.edgeCount, faces);
        return;
    }
    // Selection wants each entry under its own name; one draw call from the array still
    // costs it much less than the faces or lines one by one.
    LoadName(entry);
    if (faces)
        GLDrawFaceArray(arrays.faces, entry.faceFirst, entry.faceCount);
    else
        GLDrawLineArray(arrays.edges, entry.edgeFirst, entry.edgeCount);
}

void C3DDrawList::FlushFaceRun(TArrayRun& run)
{
    if (run.count <= 0)
        return;
    CallKindColor(run.kind);
    GLDrawFaceArray(run.arrays->faces, run.first, run.count);
    run.count = 0;
}

void C3DDrawList::FlushEdgeRun(TArrayRun& run)
{
    if (run.count <= 0)
        return;
    GLDrawLineArray(run.arrays->edges, run.first, run.count);
    run.count = 0;
}

void C3DDrawList::DrawFlowSource(const TDrawEntry& entry, int kind)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const TPoint3D size = node->GetSize();
    const double m = std::min(size.x, size.y) / 8;
    const double e = m / 1000;
    int sign = 1;
    const int g = GlobalAxis(object.m_transform, 2, sign);
    // A hair off its plane towards its local +z, so that it shows on the face it sits on.
    glPushMatrix();
    glTranslated(g == 0 ? sign * e : 0, g == 1 ? sign * e : 0, g == 2 ? sign * e : 0);
    const bool custom = (node->GetFlags() & kAppearance) == NODE_CUSTOM_LOOK;
    if (!custom || m_bHighlighting || m_bFacePick)
    {
        IPainter* painter = ApplyLook(entry, kind);
        DrawPieces(entry, painter, m_nFaceMask);
        EndLook(painter);
    }
    else
    {
        const std::uint32_t top = 1u << (2 * g + (sign > 0 ? 1 : 0));
        const std::uint32_t bottom = 1u << (2 * g + (sign > 0 ? 0 : 1));
        SetColor(ColorOf(216));
        DrawPieces(entry, nullptr, m_nFaceMask & top);
        SetColor(ColorOf(226));
        DrawPieces(entry, nullptr, m_nFaceMask & bottom);
        SetColor(ColorOf(227));
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        glTranslated(size.x / 2, size.y / 2, e);
        DrawEllipticCylinder(m, m, e);
        glPopMatrix();
        m_bKindColorSet = false;
    }
    glPopMatrix();
    DrawLabel(entry);
}

void C3DDrawList::DrawFlowArrows(ERoutine routine)
{
    const TRoutineRow* row = FindRow(routine);
    const double extent = LargestExtent(m_modelBox);
    const double d = 0.02 * extent;
    const double h = (m_pDocument && m_pDocument->IsRoomModel() ? 0.008 : 0.02) * extent;
    bool begun = false;
    for (const int kind : row->kinds)
        for (const int geometry : row->geometries)
            for (TDrawEntry* entry : GetBucket(kind, geometry))
            {
                const CCompObj* node = entry->object->GetComponent();
                if (!node || (node->GetFlags() & kShownSkip) != 0)
                    continue;
                const TPoint3D size = node->GetSize();
                // Arrows along local +z, each placed by its own matrix in the local frame.
                std::vector<std::pair<std::array<double, 16>, bool>> arrows;
                auto along = [&](int axis, const TPoint3D& start, bool reversed) {
                    std::array<double, 16> m;
                    const double direction[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0,
                                                 axis == 2 ? 1.0 : 0.0};
                    GLAxisRotationMatrix(2, direction, m.data());
                    m[12] = start.x;
                    m[13] = start.y;
                    m[14] = start.z;
                    arrows.emplace_back(m, reversed);
                };
                double length = h;
                if (routine == kCoolingPipes)
                {
                    const auto* pipe = dynamic_cast<const CProps_CLP*>(node->GetProps());
                    length = d;
                    if (pipe && pipe->GetOutletTemperatureOn())
                        along(2, TPoint3D(size.x / 2, size.y / 2, size.z), false);
                    if (pipe && pipe->GetInletTemperatureOn())
                        along(2, TPoint3D(size.x / 2, size.y / 2, -3 * d), false);
                }
                else if (routine == kPorousBlocks)
                {
                    const auto* porous = dynamic_cast<const CProps_PVR*>(node->GetProps());
                    const int type = porous ? porous->Values().type : -1;
                    const int m = type == CProps_PVR::TYPE_LIBRARY_FILTER ? porous->Values().libFlowAxis
                                  : type == CProps_PVR::TYPE_CUSTOM_FILTER
                                      ? porous->Values().customFlowAxis
                                      : -1;
                    if (m < 0 || m > 2)
                        continue;
                    TPoint3D centre(size.x / 2, size.y / 2, size.z / 2);
                    TPoint3D high = centre, low = centre;
                    high[m] = size[m];
                    low[m] = -2 * h;
                    along(m, high, false);
                    along(m, low, false);
                }
                else
                {
                    const auto* source = dynamic_cast<const CProps_FSR*>(node->GetProps());
                    const double flow = !source                          ? 0.0
                                        : source->GetMassFlowInput() == 1 ? source->GetMassFlowRate()
                                                                          : source->GetLegacyFlowRate();
                    if (flow == 0)
                        continue;
                    std::array<double, 16> m;
                    const TPoint3D& to = source->GetFlowDirection();
                    const double direction[3] = {to.x, to.y, to.z};
                    if (GLAxisRotationMatrix(2, direction, m.data()) == 0)
                        continue;
                    m[12] = size.x / 2;
                    m[13] = size.y / 2;
                    m[14] = 0;
                    arrows.emplace_back(m, source->GetSink() == FLOW_SINK);
                }
                if (arrows.empty())
                    continue;
                if (!begun)
                {
                    begun = true;
                    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                                 GL_COLOR_BUFFER_BIT | GL_HINT_BIT);
                    glDisable(GL_LIGHTING);
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glEnable(GL_LINE_SMOOTH);
                    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
                    glLineWidth(1.2f);
                    glColor3ub(0, 0, 0);
                }
                LoadName(*entry);
                glPushMatrix();
                glMultMatrixd(entry->matrix);
                for (const auto& [matrix, reversed] : arrows)
                {
                    glPushMatrix();
                    glMultMatrixd(matrix.data());
                    glBegin(GL_LINES);
                    if (routine == kCoolingPipes)
                    {
                        glVertex3d(0, 0, 0);
                        glVertex3d(0, 0, length);
                    }
                    else
                    {
                        glVertex3d(0, 0, reversed ? length : 0);
                        glVertex3d(0, 0, reversed ? 2 * length : length);
                    }
                    glEnd();
                    if (routine == kCoolingPipes)
                        GLDrawArrowHead(length / 2, 2 * length, length);
                    else if (reversed)
                        GLDrawArrowHead(0.3 * length, -length, length);
                    else
                        GLDrawArrowHead(0.3 * length, length, length);
                    glPopMatrix();
                }
                glPopMatrix();
            }
    if (begun)
        glPopAttrib();
}

void C3DDrawList::DrawBoxEntry(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const bool plain = (node->GetFlags() & kAppearance) == 0 && !m_bHighlighting && !m_bFacePick;
    if (plain && object.m_nKind == kTEC)
    {
        // The cold side (local +y) blue, the hot side red.
        int sign = 1;
        const int g = GlobalAxis(object.m_transform, 1, sign);
        const double middle = (object.m_box.min[g] + object.m_box.max[g]) / 2;
        TBox3D lower = object.m_box, upper = object.m_box;
        lower.max[g] = middle;
        upper.min[g] = middle;
        glColor3ub(0, 0, 255);
        GLDrawBoxFaces(sign > 0 ? upper : lower, m_nFaceMask, true, painter);
        glColor3ub(255, 0, 0);
        GLDrawBoxFaces(sign > 0 ? lower : upper, m_nFaceMask, true, painter);
        m_bKindColorSet = false;
        return;
    }
    if (plain && (object.m_nKind == kRES || object.m_nKind == kRNT))
    {
        int sign = 1;
        const int g = GlobalAxis(object.m_transform, 2, sign);
        const bool led = IsNodeOfClass(node->GetParent(), "CLedObj");
        const std::uint32_t top = 1u << (2 * g + (sign > 0 ? 1 : 0));
        const std::uint32_t bottom = 1u << (2 * g + (sign > 0 ? 0 : 1));
        SetColor(ColorOf(led ? 236 : 222));
        DrawPieces(entry, painter, m_nFaceMask & top);
        SetColor(ColorOf(223));
        DrawPieces(entry, painter, m_nFaceMask & bottom);
        SetColor(ColorOf(led ? 234 : 221));
        DrawPieces(entry, painter, m_nFaceMask & ~(top | bottom) & 0x3F);
        m_bKindColorSet = false;
        return;
    }
    DrawPieces(entry, painter, m_nFaceMask);
}

void C3DDrawList::DrawFan(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const CVisualProps* look = node->GetVisualProps();
    const bool wireframe = (node->GetFlags() & NODE_WIREFRAME) != 0;
    if ((node->GetFlags() & NODE_CUSTOM_LOOK) && look && !look->AsPlainColor() && !m_bHighlighting)
    {
        if (wireframe)
            GLDrawBoxEdges(object.m_box, 0xFFF00, true);
        else
            GLDrawBoxFaces(object.m_box, m_nFaceMask, true, painter);
        EndLook(painter);
    }
    else
    {
        EndLook(painter);
        const auto* fan = dynamic_cast<const CProps_FANx*>(node->GetProps());
        const TPoint3D size = node->GetSize();
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        double length = size.y;
        if (object.m_nGeomCode == 2)
        {
            glRotated(std::atan2(size.z, size.y) * 180 / kPi, 1, 0, 0);
            length = std::sqrt(size.y * size.y + size.z * size.z);
        }
        double flow[3] = {0, 0, 0};
        int swirl = 0;
        int failed = 0;
        if (fan)
        {
            const TPoint3D& direction = fan->Values().m_flowDirection;
            flow[0] = direction.x * entry.flowSign;
            flow[1] = direction.y * entry.flowSign;
            flow[2] = direction.z * entry.flowSign;
            const double w = fan->Values().m_dAngularVelocity;
            swirl = w > 0 ? 1 : w < 0 ? -1 : 0;
            failed = fan->Values().m_bFailed;
        }
        glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        if (wireframe && !m_bHighlighting)
            glDisable(GL_LIGHTING);
        if (m_bSelectMode)
        {
            // Picking needs only the face: replaying the symbol's lists in selection mode
            // crashes Mesa's software renderer.
            GLDrawTwoSidedRect(0, 0, size.x, length, 0);
        }
        else
        {
            MakeFanSymbol();
            m_fanGadget.Draw(TBox3D(TPoint3D(0, 0, 0), TPoint3D(size.x, length, 0)), flow,
                             swirl, !wireframe, failed == 1);
        }
        if (failed != 0 && !m_bHighlighting)
        {
            glDisable(GL_LIGHTING);
            glColor3ub(255, 0, 0);
            glLineWidth(4);
            glPushMatrix();
            glScaled(size.x, length, std::min(size.x, length));
            glBegin(GL_LINES);
            for (const double z : {0.02, -0.02})
            {
                glVertex3d(0.242, 0.131, z);
                glVertex3d(0.758, 0.869, z);
                glVertex3d(0.242, 0.869, z);
                glVertex3d(0.758, 0.131, z);
            }
            glEnd();
            glPopMatrix();
        }
        glPopAttrib();
        glPopMatrix();
        m_bKindColorSet = false;
    }
    DrawMatedFace(entry);
    DrawLabel(entry);
}

void C3DDrawList::DrawVent(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const bool solid = m_bHighlighting || (node->GetFlags() & NODE_WIREFRAME) == 0;
    const CVisualProps* look = node->GetVisualProps();
    const bool ownPicture = (node->GetFlags() & NODE_CUSTOM_LOOK) && look &&
                            (look->AsPerFace() || look->AsTextured());
    const bool roomSurface = m_pData && (object.m_nIndex == m_pData->GetFloorIndex() ||
                                         object.m_nIndex == m_pData->GetCeilingIndex());
    if (!roomSurface && !ownPicture && !m_bFacePick)
    {
        const TPoint3D size = node->GetSize();
        CTransform inverse = object.m_transform;
        inverse.Invert();
        glPushAttrib(GL_TRANSFORM_BIT);
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        const bool tile = IsNodeOfClass(node->GetParent(), "CTile");
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            local.Inflate(1e-6);
            GLSetBoxClipPlanes(local, 2);
            GLEnableBoxClipPlanes(2, true);
            m_ventGadget.Draw(TBox3D(TPoint3D(0, 0, 0), size), solid, tile);
        }
        glPopMatrix();
        glPopAttrib();
    }
    else if (solid)
    {
        for (const TBoxPiece& piece : object.m_region.GetPieces())
            GLDrawBoxFaces(piece.box, m_nFaceMask, true, painter);
    }
    else
        GLDrawBoxEdges(object.m_box, 0xFFF00, true);
    EndLook(painter);
    DrawMatedFace(entry);
    DrawLabel(entry);
}

void C3DDrawList::DrawSpecial(const TDrawEntry& entry, IPainter* painter)
{
    const CCompObj* node = entry.object->GetComponent();
    auto* render = dynamic_cast<IRender*>(node->GetParent());
    if (render)
    {
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        render->Render3D(entry, painter);
        glPopMatrix();
    }
    EndLook(painter);
    DrawLabel(entry);
}

void C3DDrawList::DrawInLocalFrame(const TDrawEntry& entry, ERoutine routine,
                                   IPainter* painter, CTexture* texture)
{
    const CPreprocObj& object = *entry.object;
    const TPoint3D size = object.GetComponent()->GetSize();
    const double X = size.x, Y = size.y, Z = size.z;
    CTransform inverse = object.m_transform;
    inverse.Invert();
    glPushMatrix();
    glMultMatrixd(entry.matrix);
    switch (routine)
    {
    case kCylinders:
        glTranslated(X / 2, Y / 2, 0);
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            glPushMatrix();
            glTranslated(0, 0, local.min.z);
            DrawEllipticCylinder(X / 2, Y / 2, local.max.z - local.min.z, texture,
                                 m_solidPainter.GetModelSize());
            glPopMatrix();
        }
        break;
    case kPlateDisks:
    {
        const double e = std::min(X, Y) * 0.03;
        glTranslated(X / 2, Y / 2, -e / 2);
        DrawEllipticCylinder(X / 2, Y / 2, e, texture, m_solidPainter.GetModelSize());
        break;
    }
    case kTetrahedra:
    {
        const TPoint3D base[3] = {{0, 0, 0}, {0, Y, 0}, {X, 0, 0}};
        const TPoint3D normals[3] = {{-1, 0, 0}, {0.707107, 0.707107, 0}, {0, -1, 0}};
        GLDrawPyramid(TPoint3D(0, 0, Z), base, normals, TPoint3D(0, 0, -1));
        break;
    }
    case kPyramids:
    {
        const TPoint3D base[4] = {{0, 0, 0}, {0, Y, 0}, {X, Y, 0}, {X, 0, 0}};
        const TPoint3D normals[4] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
        GLDrawPyramid(TPoint3D(0, 0, Z), base, normals, TPoint3D(0, 0, -1));
        break;
    }
    case kProbes:
    {
        const double dimension = m_pDocument ? m_pDocument->GetLargestModelDimension() : 1.0;
        GLDrawOctahedron(TPoint3D(0, 0, 0), GetZoomScale() * dimension / 50);
        break;
    }
    case kBaffles:
        DrawInclinedPlane(X, Y, Z, 0, 1, painter);
        DrawInclinedPlane(X, Y, Z, 0, 0, painter);
        break;
    case kInclinedBlocks:
    {
        const double t = entry.slabThickness;
        DrawInclinedPlane(X, Y, Z - t, 0, 1, nullptr);
        DrawInclinedPlane(X, Y, Z, t, 0, nullptr);
        glBegin(GL_TRIANGLES);
        const double tri[8][9] = {
            {0, 0, 0, 0, 0, t, 0, Y, Z - t},     {0, 0, t, 0, Y, Z, 0, Y, Z - t},
            {X, 0, 0, X, Y, Z - t, X, 0, t},     {X, Y, Z - t, X, Y, Z, X, 0, t},
            {0, 0, t, 0, 0, 0, X, 0, t},         {X, 0, t, 0, 0, 0, X, 0, 0},
            {0, Y, Z - t, X, Y, Z, X, Y, Z - t}, {0, Y, Z, X, Y, Z, 0, Y, Z - t},
        };
        const double normals[4][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        for (int k = 0; k < 8; ++k)
        {
            glNormal3dv(normals[k / 2]);
            for (int p = 0; p < 3; ++p)
                glVertex3dv(&tri[k][3 * p]);
        }
        glEnd();
        break;
    }
    case kPrisms:
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            glPushMatrix();
            glTranslated(local.min.x, 0, 0);
            const TPoint3D extent = local.GetSize();
            DrawPrism(extent.x, extent.y, extent.z, painter);
            glPopMatrix();
        }
        break;
    case kCaps:
        DrawCap(X, Y, Z);
        break;
    default:
        break;
    }
    glPopMatrix();
}

// ---- Mates, labels -------------------------------------------------------------------------

CMateAnchor* C3DDrawList::GetMateAnchor() const
{
    if (!m_pDocument || m_pDocument->GetMateCount() == 0)
        return nullptr;
    // The mate being edited: the last one made.
    return m_pDocument->GetMate(m_pDocument->GetMateCount() - 1);
}

int C3DDrawList::GetMatedFace(const CNodeObj* node, bool& anchor) const
{
    const CMateAnchor* mate = GetMateAnchor();
    if (!mate || !node)
        return -1;
    const CMateObj* found = nullptr;
    if (mate->GetNode() == node)
    {
        found = mate;
        anchor = true;
    }
    else
        for (int i = 0; i < mate->GetMateCount() && !found; ++i)
            if (mate->GetMate(i) && mate->GetMate(i)->GetNode() == node)
            {
                found = mate->GetMate(i);
                anchor = false;
            }
    if (!found)
        return -1;
    TMateFace face;
    found->GetFacePlane(face, false);
    if (face.axis < 0 || face.axis > 2)
        return -1;
    return 2 * face.axis + (face.sign > 0 ? 1 : 0);
}

bool C3DDrawList::IsMateObject(const CNodeObj* node) const
{
    bool anchor = false;
    const CMateAnchor* mate = GetMateAnchor();
    if (!mate || !node)
        return false;
    if (mate->GetNode() == node)
        return true;
    (void)anchor;
    for (int i = 0; i < mate->GetMateCount(); ++i)
        if (mate->GetMate(i) && mate->GetMate(i)->GetNode() == node)
            return true;
    return false;
}

void C3DDrawList::DrawMatedFace(const TDrawEntry& entry)
{
    if (m_bHighlighting)
        return;
    bool anchor = false;
    const int face = GetMatedFace(entry.object->GetComponent(), anchor);
    if (face < 0)
        return;
    GLfloat factor = 0, units = 0;
    if (!m_bSelectMode)
    {
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        glPolygonOffset(1, 1);
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(anchor ? CrossStipple().data() : DiagonalStipple().data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 128);
    DrawPieces(entry, nullptr, 1u << face);
    glPopAttrib();
    if (!m_bSelectMode)
        glPolygonOffset(factor, units);
    m_bKindColorSet = false;
}

void C3DDrawList::DrawLabel(const TDrawEntry& entry)
{
    // The label first: asking which context is current costs more than most entries.
    const CCompObj* node = entry.object->GetComponent();
    if (m_bHighlighting || node->GetLabel().IsEmpty() || !MakeLabelFont() ||
        m_dFontAdvance <= 0 || m_dFontHeight <= 0)
        return;
    const std::string text = node->GetLabel().str();
    const TPoint3D size = node->GetSize();
    const double a = size.x, b = size.y, c = size.z;
    const auto n = static_cast<double>(text.size());
    double k = a / (n * m_dFontAdvance);
    if (c != 0)
        k = std::min(k, c / m_dFontHeight);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    SetColor(ColorOf(2));
    glPushMatrix();
    glMultMatrixd(entry.matrix);
    glTranslated(0, std::abs(b) - 0.8 * k * m_dFontHeight, std::abs(c) + 0.01 * k);
    glScaled(k, k, k);
    if (m_bSelectMode)
    {
        // The software rasteriser breaks down on the glyphs' lists in selection mode: the
        // rectangle the text takes is picked instead.
        const double width = n * m_dFontAdvance;
        glBegin(GL_QUADS);
        glVertex3d(0, 0, 0);
        glVertex3d(width, 0, 0);
        glVertex3d(width, m_dFontHeight, 0);
        glVertex3d(0, m_dFontHeight, 0);
        glEnd();
    }
    else
    {
        glListBase(static_cast<GLuint>(m_fontLists.first));
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    }
    glPopMatrix();
    glPopAttrib();
    m_bKindColorSet = false;
}

// ---- Edges ---------------------------------------------------------------------------------

void C3DDrawList::EdgePass(std::uint32_t state)
{
    // The first pass (state 0) meets every entry and notes the other states it sees; a pass
    // for a state nobody has would walk the whole list for nothing.
    if (state == 0)
        m_edgeStates.clear();
    else if (std::find(m_edgeStates.begin(), m_edgeStates.end(), state) == m_edgeStates.end())
        return;
    for (const ERoutine routine : {kBoxes, kRectangles, kBaffles, kCylinders, kPrisms,
                                   kTetrahedra, kPyramids, kCaps, kProbes, kPlateDisks,
                                   kInclinedBlocks, kSpecialObjects})
        DrawRoutineEdges(routine, state);
}

void C3DDrawList::DrawRoutineEdges(ERoutine routine, std::uint32_t state)
{
    std::vector<std::pair<int, int>> pairs;
    if (routine == kBoxes)
        for (const int kind : kBoxEdgeKinds)
            pairs.emplace_back(kind, 1);
    else if (routine == kRectangles)
        for (const int kind : kRectEdgeKinds)
            pairs.emplace_back(kind, 0);
    else if (routine == kBaffles)
        pairs = {{kPLT, 2}, {kFAN, 2}};
    else if (const TRoutineRow* row = FindRow(routine))
        for (const int kind : row->kinds)
            for (const int geometry : row->geometries)
                pairs.emplace_back(kind, geometry);
    const bool curved = routine != kBoxes && routine != kRectangles && routine != kBaffles &&
                        routine != kSpecialObjects;
    const bool outlines = routine == kBoxes || routine == kRectangles;
    TArrayRun run;
    for (const auto& [kind, geometry] : pairs)
    {
        const TBucketArrays* bucketArrays = outlines ? &GetBucketArrays(kind, geometry) : nullptr;
        for (TDrawEntry* entry : PassEntries(kind, geometry))
        {
            const CPreprocObj& object = *entry->object;
            const CCompObj* node = object.GetComponent();
            if (!node)
                continue;
            if (const std::uint32_t own = node->GetFlags() & kStateMask; own != state)
            {
                if (state == 0 &&
                    std::find(m_edgeStates.begin(), m_edgeStates.end(), own) == m_edgeStates.end())
                    m_edgeStates.push_back(own);
                continue;
            }
            const bool highlighted = node == m_pHighlight;
            if (curved && (node->GetFlags() & kNeedsEdges) == 0 && !highlighted &&
                !(routine == kPlateDisks && highlighted))
                continue;
            const bool wireframe = (node->GetFlags() & NODE_WIREFRAME) != 0;
            // Saving the attributes costs much more than the lines of a box: only entries
            // that change the pass's colour or width pay for it.
            const bool ownStyle = (state == 0 && (wireframe || highlighted)) ||
                                  (routine == kRectangles && kind == kPPR && highlighted);
            if (bucketArrays && !ownStyle && !object.GetPcbObject())
            {
                DrawFromArray(run, *bucketArrays, kind, *entry, false);
                continue;
            }
            FlushEdgeRun(run);
            LoadName(*entry);
            if (ownStyle)
                glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
            if (state == 0 && wireframe)
                SetColor(ColorOf(routine == kBoxes && kind == kRES ? 230 : GetKindColorId(kind)));
            if (state == 0 && highlighted)
            {
                glColor3fv(m_highlightColor);
                if (routine == kBoxes)
                    glLineWidth(1.2f);
            }
            if (routine == kRectangles && kind == kPPR && highlighted)
                glLineWidth(1.5f);
            const TPoint3D size = node->GetSize();
            switch (routine)
            {
            case kBoxes:
            case kRectangles:
            {
                m_segments.clear();
                for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
                    if (edge.visible)
                    {
                        m_segments.push_back(edge.start);
                        m_segments.push_back(edge.end);
                    }
                GLDrawPieceEdges(object.m_region.GetPieces(), m_segments);
                if (routine == kBoxes)
                    DrawBoardLayers(*entry);
                break;
            }
            case kSpecialObjects:
                if (auto* render = dynamic_cast<IRender*>(node->GetParent()))
                {
                    glPushMatrix();
                    glMultMatrixd(entry->matrix);
                    render->Render3DEdges(*entry);
                    glPopMatrix();
                }
                DrawBoardLayers(*entry);
                break;
            default:
            {
                glPushMatrix();
                glMultMatrixd(entry->matrix);
                if (routine == kBaffles)
                {
                    glBegin(GL_LINE_LOOP);
                    glVertex3d(0, 0, 0);
                    glVertex3d(size.x, 0, 0);
                    glVertex3d(size.x, size.y, size.z);
                    glVertex3d(0, size.y, size.z);
                    glEnd();
                }
                else if (routine == kCylinders || routine == kPlateDisks)
                {
                    const double e = std::min(size.x, size.y) * 0.03;
                    glTranslated(size.x / 2, size.y / 2, routine == kPlateDisks ? -e / 2 : 0);
                    DrawEllipticCylinderEdges(size.x / 2, size.y / 2,
                                              routine == kPlateDisks ? e : size.z, wireframe);
                }
                else if (routine == kTetrahedra || routine == kPyramids)
                {
                    const TPoint3D tetra[3] = {{0, 0, 0}, {0, size.y, 0}, {size.x, 0, 0}};
                    const TPoint3D quad[4] = {
                        {0, 0, 0}, {0, size.y, 0}, {size.x, size.y, 0}, {size.x, 0, 0}};
                    if (routine == kTetrahedra)
                        GLDrawPyramidWire(TPoint3D(0, 0, size.z), tetra);
                    else
                        GLDrawPyramidWire(TPoint3D(0, 0, size.z), quad);
                }
                else if (routine == kProbes)
                {
                    const double dimension =
                        m_pDocument ? m_pDocument->GetLargestModelDimension() : 1.0;
                    GLDrawOctahedronWire(TPoint3D(0, 0, 0), GetZoomScale() * dimension / 50);
                }
                else if (routine == kPrisms)
                    DrawPrismEdges(size.x, size.y, size.z);
                else if (routine == kCaps)
                    DrawCapEdges(size.x, size.y, size.z);
                else if (routine == kInclinedBlocks)
                    DrawSlabEdges(size.x, size.y, size.z, entry->slabThickness);
                else
                    GLDrawBoxEdges(TBox3D(TPoint3D(0, 0, 0), size), 0xFFF00, true);
                glPopMatrix();
                break;
            }
            }
            if (ownStyle)
                glPopAttrib();
        }
        FlushEdgeRun(run);
    }
}

void C3DDrawList::DrawBoardLayers(const TDrawEntry& entry) const
{
    const auto* board = dynamic_cast<const IBoardLayersDrawing*>(entry.object->GetPcbObject());
    if (!board || !board->HasType1Layer())
        return;
    board->DrawType1Layers3D(entry.object->m_transform, entry.object->GetComponent()->GetSize());
}

// ---- Model box, grid boxes, tile grid, axes ------------------------------------------------

void C3DDrawList::DrawModelBox()
{
    Rebuild();
    ReadColors();
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glColor3fv(m_edgeColor);
    if (m_bPackage)
    {
        glLoadName(m_view.AddPickName(m_pRoot));
        GLDrawBoxWireframe(m_modelBox.min.x, m_modelBox.min.y, m_modelBox.min.z,
                           m_modelBox.max.x, m_modelBox.max.y, m_modelBox.max.z);
    }
    else if (!m_modelBox.IsEmpty())
    {
        glLoadName(0);
        const TPoint3D size = m_modelBox.GetSize();
        const double d =
            0.05 * std::min({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
        glBegin(GL_LINES);
        glVertex3d(-d, 0, 0);
        glVertex3d(d, 0, 0);
        glVertex3d(0, -d, 0);
        glVertex3d(0, d, 0);
        glVertex3d(0, 0, -d);
        glVertex3d(0, 0, d);
        glEnd();
    }
    glPopAttrib();
}

void C3DDrawList::DrawGridBoxes()
{
    if (!m_pData)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    for (const auto& zone : m_pData->GetZones())
    {
        CGroupObj* group = zone->GetGroup();
        if (!group || zone->IsPackage() || (group->GetFlags() & kShownSkip) != 0)
            continue;
        glLoadName(m_view.AddPickName(group));
        if (group == m_pCurrent || group == m_pHighlight)
            glColor3fv(m_highlightColor);
        else if (zone->m_pGrid)
            glColor3fv(m_gridColors[zone->GetZoneKind() != 0 ? 1 : 0]);
        else
            glColor3fv(m_edgeColor);
        GLDrawBoxWireframe(zone->m_box.min.x, zone->m_box.min.y, zone->m_box.min.z,
                           zone->m_box.max.x, zone->m_box.max.y, zone->m_box.max.z);
    }
    glPopAttrib();
}

void C3DDrawList::DrawRoomTileGrid()
{
    m_nTileLines = 0;
    if (!m_bPackage || !m_pDocument)
        return;
    const auto* room = dynamic_cast<const CRoomSettings*>(m_pDocument->GetRoomSettings());
    const CInteriorObj* interior = m_pRoot->AsPackageObj()->GetInterior();
    if (!room || !interior)
        return;
    const double s = room->TileSize;
    const double x0 = m_modelBox.min.x, x1 = m_modelBox.max.x;
    const double z0 = m_modelBox.min.z, z1 = m_modelBox.max.z;
    // A tile size of zero or below would never step to the far side.
    if (!(s > 0) || (x1 - x0) / s > kMaxTileLines || (z1 - z0) / s > kMaxTileLines)
        return;
    auto shown = [&](int child, const GUID& id) {
        if (child < 0 || child >= interior->GetChildCount())
            return false;
        const CNodeObj* node = interior->GetChild(child);
        return node && node->GetGuid() == id && (node->GetFlags() & NODE_HIDDEN) == 0;
    };
    std::vector<double> heights;
    if (room->RaisedFloor && shown(0, kRoomFloorId))
        heights.push_back(room->FloorHeight);
    if (room->DropCeiling && shown(room->RaisedFloor ? 1 : 0, kRoomCeilingId))
        heights.push_back(room->CeilingHeight + (room->RaisedFloor ? room->FloorHeight : 0));
    if (heights.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glColor3fv(m_edgeColor);
    glLoadName(0);
    glBegin(GL_LINES);
    for (const double y : heights)
    {
        for (int i = 0; z0 + i * s < z1; ++i)
        {
            glVertex3d(x0, y, z0 + i * s);
            glVertex3d(x1, y, z0 + i * s);
            ++m_nTileLines;
        }
        for (int i = 0; x0 + i * s < x1; ++i)
        {
            glVertex3d(x0 + i * s, y, z0);
            glVertex3d(x0 + i * s, y, z1);
            ++m_nTileLines;
        }
    }
    glEnd();
    glPopAttrib();
}

void C3DDrawList::DrawCurrentAxes()
{
    const double zoom = GetZoomScale();
    if (!m_pCurrent || !m_pDocument || zoom < 1e-6 || zoom > 10)
        return;
    double f = 0;
    const int tree = m_pDocument->GetNodeTree(m_pCurrent);
    if (tree == 2 || tree == 3)
    {
        const CNodeObj* outer = m_pCurrent;
        while (outer->GetParent() && outer->GetParent()->GetParent())
            outer = outer->GetParent();
        TBox3D box;
        outer->GetBoundingBox(box, CTransform());
        if (!box.IsEmpty())
            f = std::max({std::abs(box.max.x), std::abs(box.max.y), std::abs(box.max.z)});
    }
    if (f < 1.1754943508222875e-38)
        f = m_pDocument->GetLargestModelDimension();
    int viewport[4];
    m_view.GetViewportRect(0, viewport);
    const double v = viewport[3] != 0 ? viewport[3] / 400.0 : 1.0;
    const double q = zoom * 1.9 * f / 100 / v;
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat light0[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    const GLfloat diffuse[4] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat specular[4] = {0.6f, 0.6f, 0.6f, 0};
    const auto p = static_cast<GLfloat>(2.5 * q);
    const GLfloat light4[4] = {p, p, p, 0};
    glLightfv(GL_LIGHT4, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT4, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT4, GL_POSITION, light4);
    glPopMatrix();
    glEnable(GL_LIGHT4);
    const GLfloat material[4] = {0.25f, 0.25f, 0.25f, 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material);
    glPushMatrix();
    double matrix[16];
    m_currentTransform.GetMatrix(matrix, false);
    glMultMatrixd(matrix);
    const CNodeObj* shaped = m_pCurrent;
    if (IsNodeOfClass(m_pCurrent, "CFanHubShroudObj"))
        if (const auto* group = m_pCurrent->AsGroupObj(); group && group->GetChildCount() > 0)
            shaped = group->GetChild(0);
    if (GeomCodeOf(shaped) == 2)
    {
        const TPoint3D size = shaped->GetSize();
        glRotated(std::atan2(size.z, size.y) * 180 / kPi, 1, 0, 0);
    }
    const GLubyte colors[3][3] = {{128, 25, 25}, {25, 128, 25}, {25, 25, 128}};
    for (int axis = 0; axis < 3; ++axis)
    {
        glColor3ubv(colors[axis]);
        TBox3D shaft(TPoint3D(-q / 2, -q / 2, -q / 2), TPoint3D(q / 2, q / 2, q / 2));
        shaft.min[axis] = 0;
        shaft.max[axis] = 3.75 * q;
        GLDrawAxisCylinder(shaft, axis, false);
        TBox3D head(TPoint3D(-q, -q, -q), TPoint3D(q, q, q));
        head.min[axis] = 3.75 * q;
        head.max[axis] = 5 * q;
        GLDrawAxisCylinder(head, axis, true);
    }
    glPopMatrix();
    glPopAttrib();
}

// ---- Measure points ------------------------------------------------------------------------

void C3DDrawList::DrawMeasurePoints()
{
    m_measurePoints.clear();
    if (!m_pDocument || !m_view.IsDistanceMeasureActive() ||
        m_pDocument->GetViewModeState().GetMode() != CViewModeState::kSelect)
        return;
    // The markers' half-size; the grid mode takes the package's rule.
    double d = GetZoomScale() * m_pDocument->GetLargestModelDimension() / 100 / 1.3;
    if (m_pDocument->GetMode() == 1 && m_pDocument->GetShownRoot())
    {
        TBox3D box;
        m_pDocument->GetShownRoot()->GetBoundingBox(box, CTransform());
        if (!box.IsEmpty())
            d = GetZoomScale() *
                std::max({std::abs(box.max.x), std::abs(box.max.y), std::abs(box.max.z)}) / 100;
    }
    for (const auto& entry : m_entries)
    {
        const CCompObj* node = entry->object->GetComponent();
        if (!node || (node->GetFlags() & kShownSkip) != 0)
            continue;
        for (std::size_t i = 0; i < entry->referencePoints.size(); ++i)
        {
            TMeasurePoint point;
            point.point = entry->object->m_transform.TransformPoint(entry->referencePoints[i]);
            point.node = const_cast<CCompObj*>(node);
            point.index = static_cast<int>(i);
            point.entry = entry.get();
            point.highlighted =
                m_pMeasureDetail == entry.get() && m_nMeasureIndex == static_cast<int>(i) ? 1 : 0;
            m_measurePoints.push_back(point);
        }
    }
    if (const CPackageObj* package = m_pDocument->GetPackageRoot())
        if (CInteriorObj* interior = package->GetInterior())
        {
            CTransform placement;
            if (!m_pRoot || !GetRelativeTransform(placement, interior, m_pRoot))
                placement.SetIdentity();
            NodeTraversalSetup setup;
            setup.processor = this;
            setup.visitGroups = true;
            (void)TraverseNodeTreeFrom(setup, interior, placement);
        }
    // The farthest first; of two points at one depth the position-locked one comes later.
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < m_measurePoints.size(); ++i)
    {
        const TPoint3D& p = m_measurePoints[i].point;
        const bool locked =
            m_measurePoints[i].node && (m_measurePoints[i].node->GetFlags() & NODE_POS_LOCKED);
        const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        order.emplace_back(z + (locked ? 1e-6 : -1e-6), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TMeasurePoint> sorted;
    sorted.reserve(order.size());
    for (const auto& [z, i] : order)
        sorted.push_back(m_measurePoints[i]);
    m_measurePoints.swap(sorted);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    for (const TMeasurePoint& point : m_measurePoints)
    {
        glLoadName(m_view.AddPickName(point.node));
        glPushName(static_cast<GLuint>(point.index));
        glPushName(m_view.AddPickName(nullptr, point.entry));
        const TPoint3D& p = point.point;
        if (!point.highlighted)
        {
            // Invisible, but there to be picked.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4ub(0, 0, 0, 0);
            GLDrawPaintedBox(p.x - d, p.y - d, p.z - d, p.x + d, p.y + d, p.z + d, nullptr);
        }
        else if (m_pQuadric)
        {
            glDisable(GL_BLEND);
            glColor3ub(0, 0, 255);
            glPushMatrix();
            glTranslated(p.x, p.y, p.z);
            gluSphere(m_pQuadric, 2.02 * d, 8, 8);
            glPopMatrix();
        }
        glPopName();
        glPopName();
    }
    glPopAttrib();
}

int C3DDrawList::Process(const NodeTraversal& record)
{
    CNodeObj* node = record.node;
    if (!node || node->AsInteriorObj() || !node->AsParametricObj() ||
        (node->GetFlags() & kShownSkip) != 0)
        return 1;
    TBox3D box;
    node->GetVisibleBoundingBox(box, record.transform);
    if (box.IsEmpty())
        return 1;
    for (int corner = 0; corner < 8; ++corner)
    {
        TMeasurePoint point;
        point.point = TPoint3D(corner & 1 ? box.max.x : box.min.x,
                               corner & 2 ? box.max.y : box.min.y,
                               corner & 4 ? box.max.z : box.min.z);
        point.node = node;
        point.index = corner;
        point.highlighted = m_pMeasureDetail == node && m_nMeasureIndex == corner ? 1 : 0;
        m_measurePoints.push_back(point);
    }
    return 1;
}
