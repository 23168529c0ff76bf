// C2DDrawList: what lies under the pointer in a 2-D view: the hit test over the items from
// the nearest, the enclosure's and the object grids' borders, the rubber band's collection,
// and the distance measure's snapping to the corners of components and parametric objects
// with its blue markers.
#include "views/model2d/C2DDrawList.h"

#include "views/CDrawContext2D.h"

#include "views/base/CProjView.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "platform/paint/CDC.h"

namespace
{
constexpr std::uint32_t kSkipFlags = 0x100003; // disabled, hidden, out of the views
constexpr std::uint32_t kWireframe = 0x20000;

// The top byte alone decides: 0x02FF0000 means no fill whatever its lower three bytes hold, while
// 0x00FF0000 is an ordinary colour.
bool IsNoFill(COLORREF color)
{
    return color >= 0x2000000 && color <= 0x2FFFFFF;
}

// Returns the table entry unmasked, because `IsNoFill` needs the top byte.
COLORREF ColorOfKind(int kind)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(kind));
}
} // namespace

// Never true together with `IsHighlighting`, which asks for the opposite measure state. Outside
// select mode both are false, and a hit test then returns a node without marking it.
bool C2DDrawList::IsMeasuring() const
{
    return m_pDoc && m_pView && m_pView->IsDistanceMeasureActive() &&
           m_pDoc->GetViewModeState().GetMode() == CViewModeState::kSelect;
}

bool C2DDrawList::IsHighlighting() const
{
    return m_pDoc && m_pView && !m_pView->IsDistanceMeasureActive() &&
           m_pDoc->GetViewModeState().GetMode() == CViewModeState::kSelect;
}

void C2DDrawList::RepaintIfChanged(CNodeObj* oldHover, const TPoint3D& oldSnap,
                                   CNodeObj* oldHighlight)
{
    const bool hoverChanged = oldHover != m_pHoverNode && !(oldSnap == m_snapPoint);
    // Without a window there is nothing to invalidate; FALSE leaves the background unerased before
    // the repaint.
    if ((hoverChanged || oldHighlight != m_pHighlightNode) && m_pView && m_pView->GetSafeHwnd())
        m_pView->Invalidate(FALSE);
}

// Relies on `m_pickBox` and `m_pickSize` as `HitTest` has just set them, with `box` in view
// coordinates too.
bool C2DDrawList::HitsBorder(const TBox3D& box) const
{
    if (!box.Intersects(m_pickBox))
        return false;
    TBox3D inner = box;
    // `m_pickSize` is negative in x and y, so this shrinks the box; its z is 0, which leaves the
    // depth alone. A box too thin to survive the shrinking counts as border all over.
    inner.InflateBy(m_pickSize);
    // Inside the box shrunk by the pick size the pointer is off the border.
    return inner.IsEmpty() || !inner.Intersects(m_pickBox);
}

// Starts the traversal that calls back into `Process`. The placement is taken relative to
// `m_pRoot`, so the transforms in the records lead to root coordinates, which `m_viewTransform`
// then takes to the view.
void C2DDrawList::WalkParametricObjects(int mode)
{
    if (!m_pDoc)
        return;
    CPackageObj* package = m_pDoc->GetPackageRoot();
    CInteriorObj* interior = package ? package->GetInterior() : nullptr;
    if (!interior)
        return;
    CTransform placement;
    if (!m_pRoot || !GetRelativeTransform(placement, interior, m_pRoot))
        placement.SetIdentity();
    m_nWalkMode = mode;
    NodeTraversalSetup setup;
    setup.processor = this;
    setup.visitGroups = true;
    (void)TraverseNodeTreeFrom(setup, interior, placement);
}

// Searches in a fixed order and stops at the first hit: while measuring, the corners of parametric
// objects and then of components; after that the component boxes, the enclosure's border and the
// borders of the object grids. `m_pHoverNode` is set by the corner searches alone, so a hit on a
// face leaves it null.
CNodeObj* C2DDrawList::HitTest(CDrawContext2D& ctx, CPoint point)
{
    Refresh();
    // The old state is kept before the reset, so that `RepaintIfChanged` can compare it with what
    // this test finds.
    CNodeObj* const oldHover = m_pHoverNode;
    const TPoint3D oldSnap = m_snapPoint;
    CNodeObj* const oldHighlight = m_pHighlightNode;
    m_pHoverNode = nullptr;
    m_snapPoint = TPoint3D();
    m_pHighlightNode = nullptr;
    m_nHoverVertex = -1;
    const bool measuring = IsMeasuring();
    const bool highlighting = IsHighlighting();

    ctx.PickBox(point, 2, 2, m_pickBox);
    // The pick box is opened along the depth axis, so only x and y decide whether something is
    // under the pointer.
    m_pickBox.min.z = -1e100;
    m_pickBox.max.z = 1e100;
    m_pickSize =
        TPoint3D{-(m_pickBox.max.x - m_pickBox.min.x), -(m_pickBox.max.y - m_pickBox.min.y), 0};

    if (measuring)
    {
        WalkParametricObjects(1);
        if (m_pHoverNode)
        {
            RepaintIfChanged(oldHover, oldSnap, oldHighlight);
            return m_pHoverNode;
        }
    }
    // While measuring, a corner under the pointer wins even where a nearer component's face
    // covers it: the snap search runs over every item before any face is hit.
    if (measuring)
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        {
            // The items are sorted back to front, so walking them in reverse meets the nearest
            // first.
            const C2DDrawItem& item = **it;
            CCompObj* node = item.GetComponent();
            if (!node || (node->GetFlags() & kSkipFlags) != 0 || item.vertices.empty())
                continue;
            m_snapPoints.clear();
            // The vertices are in the component's own coordinates; the source's transform takes
            // them to the model coordinates that `PickSnapPoint` expects.
            for (const TPoint3D& vertex : item.vertices)
                m_snapPoints.push_back(item.GetSource()->m_transform.TransformPoint(vertex));
            if (PickSnapPoint())
            {
                m_pHoverNode = node;
                RepaintIfChanged(oldHover, oldSnap, oldHighlight);
                return node;
            }
        }
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    {
        const C2DDrawItem& item = **it;
        CCompObj* node = item.GetComponent();
        if (!node || (node->GetFlags() & kSkipFlags) != 0)
            continue;
        if (!item.box.Intersects(m_pickBox))
            continue;
        const int kind = item.GetKind();
        // A wireframe component or one of an unfilled kind can be seen through, so it is hit at
        // its border only. A pointer well inside it falls through to the items behind.
        const bool noFill = kind >= 0 && kind < kKindCount && IsNoFill(ColorOfKind(kind));
        if (((node->GetFlags() & kWireframe) != 0 || noFill) && !HitsBorder(item.box))
            continue;
        if (highlighting)
            m_pHighlightNode = node;
        RepaintIfChanged(oldHover, oldSnap, oldHighlight);
        return node;
    }
    RepaintIfChanged(oldHover, oldSnap, oldHighlight);
    if (m_bRootIsPackage && !m_modelBox.IsEmpty() && HitsBorder(m_modelBox))
        return m_pRoot;
    if (m_pData)
    {
        const auto& zones = m_pData->GetZones();
        // Runs from the last zone down to index 1 and leaves out zone 0: with three zones it
        // visits 2 and then 1. With one zone or none the body never runs.
        for (std::size_t i = zones.size(); i-- > 1;)
        {
            const CPreprocGrid& zone = *zones[i];
            CGroupObj* group = zone.GetGroup();
            if (!group || zone.IsPackage() || (group->GetFlags() & kSkipFlags) != 0)
                continue;
            TBox3D box;
            m_viewTransform.TransformBox(zone.m_box, box);
            if (!HitsBorder(box))
                continue;
            if (highlighting)
                m_pHighlightNode = group;
            return group;
        }
    }
    return nullptr;
}

// A node is added once for each of its items that meets the rectangle, so a component drawn in
// pieces can appear several times. Unlike in `HitTest`, a wireframe component counts with its
// whole box. A rectangle without width or height gives an empty list.
void C2DDrawList::CollectInRect(CDrawContext2D& ctx, const CRect& rect, std::vector<CNodeObj*>& out)
{
    out.clear();
    Refresh();
    if (rect.right == rect.left || rect.bottom == rect.top)
        return;
    TBox3D pick;
    // Centre and half sizes work for a rectangle dragged in any direction: left 100 and right 40
    // give centre 70 and half width 30.
    ctx.PickBox(CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                std::abs(rect.right - rect.left) / 2, std::abs(rect.bottom - rect.top) / 2, pick);
    pick.min.z = -1e100;
    pick.max.z = 1e100;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    {
        CCompObj* node = (*it)->GetComponent();
        if (node && (node->GetFlags() & kSkipFlags) == 0 && (*it)->box.Intersects(pick))
            out.push_back(node);
    }
}

// Expects `m_snapPoints` in model coordinates and a current `m_pickBox`. On success it stores the
// index and the untransformed point; on failure it leaves the hover state as it was.
bool C2DDrawList::PickSnapPoint()
{
    int best = -1;
    double bestDepth = 0;
    for (std::size_t i = 0; i < m_snapPoints.size(); ++i)
    {
        const TPoint3D p = m_viewTransform.TransformPoint(m_snapPoints[i]);
        if (p.x < m_pickBox.min.x || p.x > m_pickBox.max.x || p.y < m_pickBox.min.y ||
            p.y > m_pickBox.max.y)
            continue;
        // A larger view z is nearer the viewer. Equal depths keep the earlier point: depths 5, 9
        // and 9 choose index 1.
        if (best < 0 || p.z > bestDepth)
        {
            best = static_cast<int>(i);
            bestDepth = p.z;
        }
    }
    if (best < 0)
        return false;
    m_nHoverVertex = best;
    m_snapPoint = m_snapPoints[static_cast<std::size_t>(best)];
    return true;
}

// Answers 0 once it has found what the walk was started for and 1 in every other case. Mode 1 sets
// the hover node, mode 0 only adds a point for it.
int C2DDrawList::Process(const NodeTraversal& record)
{
    CNodeObj* node = record.node;
    if (!node || node->AsInteriorObj())
        return 1;
    if (m_nWalkMode == 0 && node != m_pHoverNode)
        return 1;
    if (!node->AsParametricObj() || (node->GetFlags() & kSkipFlags) != 0)
        return 1;
    if (m_nWalkMode == 1)
    {
        m_snapPoints.clear();
        for (int corner = 0; corner < 8; ++corner)
        {
            TRefPoint point;
            if (node->GetBoxCorner(corner, point))
                m_snapPoints.push_back(record.transform.TransformPoint(point.point));
        }
        if (!PickSnapPoint())
            return 1;
        m_pHoverNode = node;
        return 0;
    }
    TRefPoint point;
    if (!node->GetBoxCorner(m_nHoverVertex, point))
        return 1;
    // Appends without clearing, since `DrawSnapMarkers` has already emptied the list and may have
    // put component points in it.
    m_snapPoints.push_back(record.transform.TransformPoint(point.point));
    return 0;
}

void C2DDrawList::DrawSnapMarkers()
{
    m_nSnapMarkers = 0;
    if (!IsMeasuring() || !m_pCtx || !m_pCtx->hdc || !m_pHoverNode)
        return;
    m_snapPoints.clear();
    // The hovered node is either a component, found here among the items, or a parametric object,
    // found by the walk below.
    for (const auto& item : m_items)
    {
        const CCompObj* node = item->GetComponent();
        if (node == m_pHoverNode && (node->GetFlags() & 0x2) == 0)
            m_snapPoints.push_back(m_snapPoint);
    }
    if (m_pDoc && m_pDoc->GetPackageRoot())
        WalkParametricObjects(0);
    CDC& dc = *m_pCtx->hdc;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush brush(RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // `kPixelsPerMm` is 3, so the radius is 3 * 3 / 2 = 4 pixels. The extra 1 below makes up for
    // the right and bottom edges that GDI leaves out, giving a dot of nine pixels centred on the
    // vertex.
    const int rx = kPixelsPerMm * 3 / 2, ry = kPixelsPerMm * 3 / 2;
    for (const TPoint3D& p : m_snapPoints)
    {
        const TPoint3D v = m_viewTransform.TransformPoint(p);
        const int x = m_pCtx->ToDeviceX(v.x), y = m_pCtx->ToDeviceY(v.y);
        dc.Ellipse(x - rx, y - ry, x + rx + 1, y + ry + 1);
        ++m_nSnapMarkers;
    }
    // The local pen and brush must be out of the context before they are destroyed at the end of
    // the method.
    if (oldPen)
        dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}
