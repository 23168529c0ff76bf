// C3DDrawList: the entries and buckets the traversal fills, the GL resources, and the frame's
// drawing in its passes.
#include "views/model3d/C3DDrawList.h"

#include "views/model3d/DrawListTables.h"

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

using namespace drawlist;

namespace
{
constexpr double kPointTolerance = 1e-6;

// Compares each axis on its own, so the tolerance is a small cube around the point and not a
// sphere: a difference of exactly 1e-6 on all three axes still counts as near.
bool Near(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= kPointTolerance && std::abs(a.y - b.y) <= kPointTolerance &&
           std::abs(a.z - b.z) <= kPointTolerance;
}

/// Lexicographic by x, y, z, coordinates within the tolerance taken as equal.
bool LessWithTolerance(const TPoint3D& a, const TPoint3D& b)
{
    // The first axis that differs by more than the tolerance decides. For (1.0000005, 2, 0)
    // against (1, 3, 0) the x values pass as equal and y gives true, though the plain x order
    // would say otherwise.
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > kPointTolerance)
            return a[k] < b[k];
    return false;
}

// COLORREF keeps red in the lowest byte, then green, then blue. 0x000080FF gives red 255 / 255 =
// 1.0, green 128 / 255 = about 0.502 and blue 0.
void ToFloats(COLORREF color, float (&out)[3])
{
    out[0] = static_cast<float>(color & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}
} // namespace

// ---- Construction and GL resources ---------------------------------------------------------

C3DDrawList::ERoutine C3DDrawList::GetRoutine(int kind, int geometry)
{
    // Geometry 4 shares the routine of geometry 1. GetBucket and Rebuild fold it the same way, and
    // the three must agree or entries land in a bucket that is not looked up.
    if (geometry == 4)
        geometry = 1;
    // The first row that lists both the kind and the geometry wins, so the order of the rows
    // matters if a pair stands in more than one.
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
    // The buckets point into m_entries, so both are emptied together. The quadric may be null,
    // since gluNewQuadric returns null when memory runs out.
    ClearEntries();
    if (m_pQuadric)
        gluDeleteQuadric(m_pQuadric);
}

void C3DDrawList::OnGLCreate()
{
    // The context is remembered here so that the font and the fan symbol, built later on first
    // use, are made only while this same context is current. A new context also earns the font a
    // new try.
    m_glContext = GLCurrentContextId();
    m_bFontFailed = false;
    if (!m_colorLists.IsAllocatedHere() && m_colorLists.Allocate(kKindCount))
        for (int kind = 0; kind < kKindCount; ++kind)
        {
            // GL_COMPILE records without drawing. The colour is looked up while the list is
            // compiled, so each list holds the colour its kind had at that moment.
            glNewList(static_cast<GLuint>(m_colorLists.first + kind), GL_COMPILE);
            SetColor(ColorOf(GetKindColorId(kind)));
            glEndList();
        }
}

void C3DDrawList::MakeFanSymbol()
{
    // Display lists belong to the context they are made in; with another one current nothing is
    // built, and a later call can still succeed.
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
    // The index of a glyph equals its character code, 0 to 254, which the measuring loop below
    // relies on.
    for (std::size_t c = 0; c < chars.size(); ++c)
        chars[c] = static_cast<char32_t>(c);
    if (!font.Load(spec) ||
        !font.BuildLists(chars, static_cast<unsigned int>(m_fontLists.first), 0.01f, metrics))
    {
        // Freeing the lists makes IsAllocatedHere false again, so HasLabelFont does not report a
        // font without glyphs. m_bFontFailed stays set until the next OnGLCreate.
        m_fontLists.Free();
        return false;
    }
    double advance = 0, top = -100, bottom = 100;
    // Only codes 0 to 127 are measured; a wider glyph above them does not stretch the advance.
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
    // With the context at 0, MakeFanSymbol and MakeLabelFont build nothing until OnGLCreate runs
    // again.
    m_glContext = 0;
}

// ---- Entries -------------------------------------------------------------------------------

const std::vector<TDrawEntry*>& C3DDrawList::GetBucket(int kind, int geometry) const
{
    // An index out of range gets this shared empty vector, so the returned reference stays valid
    // and callers can loop without a check.
    static const std::vector<TDrawEntry*> none;
    if (geometry == 4)
        geometry = 1;
    if (kind < 0 || kind >= kKindCount || geometry < 0 || geometry >= kGeomCount)
        return none;
    // Row by kind, column by geometry: kind 2 with geometry 4 becomes geometry 1 and so index 2 *
    // 13 + 1 = 27.
    return m_buckets[static_cast<std::size_t>(kind * kGeomCount + geometry)];
}

void C3DDrawList::ClearEntries()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_entries.clear();
    // Measure points may carry a pointer to an entry, so they must not outlive the entries.
    m_measurePoints.clear();
}

void C3DDrawList::Rebuild()
{
    m_pDocument = m_view.GetDocument();
    auto* data = m_pDocument ? dynamic_cast<CPreprocModelData*>(m_pDocument->GetCurrentPreprocData())
                             : nullptr;
    const int counter = data ? data->GetObjectId() : 0;
    // Both the pointer and the counter must match: the same data object can change its content and
    // then shows a new counter. Without data the counter is 0, so repeated calls with no model
    // also stop here.
    if (data == m_pData && counter == m_nDataCounter)
        return;
    m_pData = data;
    m_nDataCounter = counter;
    m_pRoot = data ? data->GetRoot() : nullptr;
    // Forgetting the current object makes UpdateCurrentObject work out its box again, now relative
    // to the new root.
    m_pCurrent = nullptr;
    m_currentBox.SetEmpty();
    ClearEntries();
    ++m_nRebuilds;
    if (!data)
        return;

    const CPackageObj* package = m_pRoot ? m_pRoot->AsPackageObj() : nullptr;
    m_bPackage = package != nullptr;
    m_modelBox = m_bPackage ? TBox3D(TPoint3D{0, 0, 0}, m_pRoot->GetSize()) : data->GetModelBox();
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
        // An entry whose kind or geometry is out of range goes into no bucket but is still kept in
        // m_entries.
        if (kind >= 0 && kind < kKindCount && geometry >= 0 && geometry < kGeomCount)
            m_buckets[static_cast<std::size_t>(kind * kGeomCount + geometry)].push_back(
                entry.get());
        // Moving the unique_ptr does not move the entry itself, so the pointer just put in the
        // bucket stays valid.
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
    // Points the shape names itself, kept apart because they come first in the result and take
    // precedence over outline corners at the same place.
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
            // The outline is in the coordinates the object is placed in; taking off the origin and
            // undoing the rotation brings each end into the object's own frame, where the shape's
            // points are.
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
        // Edges that meet give the same corner several times, and sorting has put the copies side
        // by side. Each group is measured against its first point, so it cannot creep along a
        // chain of near points. With own = {B} and others = {A, A, B}, the first group adds A
        // once, the second is dropped, and the result is B, A.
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
    // The box and transform are kept while the same node stays current; Rebuild clears m_pCurrent
    // to force them anew.
    if (current == m_pCurrent)
        return;
    m_pCurrent = current;
    m_currentBox.SetEmpty();
    if (!current)
        return;
    // If no transform to the root can be had, the box is taken in the object's own frame.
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
    // Rebuild comes first, since it may replace the root and reset the current object that the
    // next call depends on.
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
    // Puts one name on the stack, because glLoadName is an error on an empty one. GL ignores name
    // calls outside selection mode.
    glPushName(0);
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    m_bSelectMode = mode == GL_SELECT;
    m_bCulling = m_bSelectMode && m_bPickRegion;
    m_nCulled = 0;
    // The window rectangles depend on the modelview of this draw and on the entries, so they are
    // taken after Rebuild and before the first pass.
    if (m_bCulling)
    {
        double modelview[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        UpdateWindowRects(modelview);
    }
    // A smaller near value brings a pass towards the eye, so lines win over the faces they lie on.
    // At zoom scale 1 the solids use 0.004 to 1, plain edges 0.002 to 1 and marked edges 0.001 to
    // 1.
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

    // With lighting on, glColor would not set the line colour directly.
    glDisable(GL_LIGHTING);
    glDepthRange(u, 1);
    glColor3fv(m_edgeColor);
    glLineWidth(1.15f);
    EdgePass(0);
    if (!m_bSecondaryEdges)
    {
        // Marked edges come after the plain ones and nearer still, so they cover a plain edge on
        // the same line.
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
    // Highlight state lasts for one draw: no node pointer is kept, and the mask again admits all
    // six faces, bits 0 to 5.
    m_pHighlight = nullptr;
    m_nHighlightFace = -1;
    m_nFaceMask = 0x3F;

    glDisable(GL_POLYGON_OFFSET_FILL);
    // The light model is in none of the attribute groups pushed above, so glPopAttrib would not
    // restore it.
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
