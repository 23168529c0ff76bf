// C2DDrawList: building the items from the preprocessed model, their back-to-front order, the
// paint's brushes and pens, the items' drawing by kind and shape, the pieces of boxes with cut
// outs, textures, the object-grid frames and the room's floor-tile grid.
#include "views/model2d/C2DDrawList.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/BackToFrontSort.h"

#include "common/textures/CTexture.h"
#include "views/IRender.h"
#include "views/base/CProjView.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/ISolverElementDrawing.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_MPO.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "platform/image/TDibImage.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The largest difference per coordinate at which two points count as the same. Chaining, the
// removal of double edges and the rectangle test all use it, because transformed coordinates carry
// rounding errors and seldom match exactly.
constexpr double kPointTolerance = 1e-6;
constexpr std::uint32_t kSkipFlags = 0x100003; // disabled, hidden, out of the views
constexpr std::uint32_t kWireframe = 0x20000;
constexpr std::uint32_t kOwnLook = 0x40000;
constexpr std::uint32_t kCurrent = 0x4;
constexpr std::uint32_t kSelected = 0x8;
// Past this many lines in either direction the floor-tile grid is not drawn: a tile size that
// is tiny against the room would stall every paint.
constexpr double kMaxTileLines = 100000;

// These values are compared with the model's type codes and also index m_kindFill, m_kindPen and
// m_kindBrush, so they cannot be renumbered here alone.
enum EKind
{
    kPVR = 1,
    kPLT = 3,
    kPPR = 4,
    kFAN = 5,
    kEWP = 7,
    kEVT = 8,
    kEFN = 9,
    kEOP = 10,
    kESW = 11,
    kCLP = 14,
    kFSR = 16,
    kMPO = 17,
    kECY = 19,
    kTEC = 20,
    kRES = 21,
    kRGN = 23,
    kRNT = 24,
};

COLORREF ColorOf(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

bool IsNoFill(COLORREF color)
{
    // The range is every 24-bit colour with 2 in the top byte. The test belongs to the colour as
    // the table gives it, since the stored fills carry that byte for every kind.
    return color >= 0x2000000 && color <= 0x2FFFFFF;
}

bool Near(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= kPointTolerance && std::abs(a.y - b.y) <= kPointTolerance &&
           std::abs(a.z - b.z) <= kPointTolerance;
}

/// The segments in chains of connected segments: each chain goes on from its end while a
/// remaining segment touches it, turned where needed, until it closes.
std::vector<C2DDrawItem::TSegment> Chain(std::vector<C2DDrawItem::TSegment> segments)
{
    std::vector<C2DDrawItem::TSegment> out;
    out.reserve(segments.size());
    std::vector<bool> used(segments.size(), false);
    // Segments before `first` are already used when the loop reaches it, so the search below can
    // begin at first + 1. A chain grows from its end alone: an open one begun in its middle leaves
    // the part before its start to a later chain.
    for (std::size_t first = 0; first < segments.size(); ++first)
    {
        if (used[first])
            continue;
        used[first] = true;
        out.push_back(segments[first]);
        const TPoint3D start = segments[first].first;
        TPoint3D end = segments[first].second;
        // With (0,0)-(4,0) first and (4,3)-(4,0) next, the second touches the end (4,0) with its
        // own end, so it is added turned round as (4,0)-(4,3), and the search goes on from (4,3).
        // Depth counts in the comparison too, so edges that meet on the screen but lie at
        // different depths do not join.
        while (!Near(end, start))
        {
            bool found = false;
            for (std::size_t k = first + 1; k < segments.size() && !found; ++k)
            {
                if (used[k])
                    continue;
                if (Near(segments[k].first, end))
                    out.push_back(segments[k]);
                else if (Near(segments[k].second, end))
                    out.emplace_back(segments[k].second, segments[k].first);
                else
                    continue;
                used[k] = true;
                end = out.back().second;
                found = true;
            }
            if (!found)
                break;
        }
    }
    return out;
}

bool SameXY(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= kPointTolerance && std::abs(a.y - b.y) <= kPointTolerance;
}

/// One piece covering the box, and an outline that is the box's rectangle and no more.
bool IsRectangleOutline(const C2DDrawItem& item)
{
    if (item.pieces.size() != 1 || item.outline.size() != 4)
        return false;
    const TBox3D& b = item.box;
    const TBox3D& p = item.pieces.front();
    if (!SameXY(p.min, b.min) || !SameXY(p.max, b.max))
        return false;
    for (const C2DDrawItem::TSegment& s : item.outline)
    {
        // For a box from (0,0) to (10,4), the edge (10,0)-(10,4) is vertical, lies on the right
        // side and has its full length 4, so it passes. An edge (0,0)-(6,0) is shorter than the
        // side of 10 and fails the whole outline. BuildBoxItem has dropped double edges before,
        // which is why four passing edges can be taken as the four sides.
        const bool vertical = std::abs(s.first.x - s.second.x) <= kPointTolerance;
        const bool horizontal = std::abs(s.first.y - s.second.y) <= kPointTolerance;
        const auto onX = [&](double x) {
            return std::abs(x - b.min.x) <= kPointTolerance ||
                   std::abs(x - b.max.x) <= kPointTolerance;
        };
        const auto onY = [&](double y) {
            return std::abs(y - b.min.y) <= kPointTolerance ||
                   std::abs(y - b.max.y) <= kPointTolerance;
        };
        const double length =
            vertical ? std::abs(s.first.y - s.second.y) : std::abs(s.first.x - s.second.x);
        const double side = vertical ? b.max.y - b.min.y : b.max.x - b.min.x;
        if (!(vertical ? onX(s.first.x) : horizontal && onY(s.first.y)) ||
            std::abs(length - side) > kPointTolerance)
            return false;
    }
    return true;
}

/// A 24-bit bitmap of the decoded image, for the painter's image fills.
std::unique_ptr<CBitmap> ToBitmap(const TDibImage& image)
{
    // The byte count is checked against the full image first, because the copy below reads
    // Stride() * height bytes in one go. The callers take a null result as no texture and leave
    // the plain fill.
    if (image.IsEmpty() ||
        image.bits.size() < image.Stride() * static_cast<std::size_t>(image.height))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    // A positive height makes a bottom-up bitmap: the first row in memory is the lowest one shown.
    info.bmiHeader.biHeight = image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    auto bitmap = std::make_unique<CBitmap>();
    void* bits = nullptr;
    if (!bitmap->CreateDIBSection(&info, &bits) || !bits)
        return nullptr;
    // One copy for all rows needs Stride() to equal the row size of the bitmap, which is padded to
    // a multiple of four bytes: a row of 5 pixels has 15 bytes of colour and takes 16.
    std::memcpy(bits, image.bits.data(), image.Stride() * static_cast<std::size_t>(image.height));
    return bitmap;
}

/// A two-colour 8 x 8 checkerboard, rows alternately 0xAA and 0x55 (or the other way).
void MakeCheckerBrush(CBrush& brush, bool shifted)
{
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(nullptr, 8, 8))
        return;
    // Pixel (0,0) is white in the plain brush and black in the shifted one, and so on for the
    // rest, so each brush has white where the other has black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.SetPixelColor(
                x, y, ((x + y + (shifted ? 1 : 0)) % 2) == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    (void)brush.CreatePatternBrush(&bitmap);
}
} // namespace

// ---- Construction --------------------------------------------------------------------------

C2DDrawList::C2DDrawList(CProjView* view) : m_pView(view)
{
    MakeCheckerBrush(m_halftoneBrush, false);
    MakeCheckerBrush(m_halftoneBrushInverse, true);
    (void)m_nullBrush.CreateStockObject(NULL_BRUSH);
    (void)m_nullPen.CreateStockObject(NULL_PEN);
    Reset();
}

C2DDrawList::~C2DDrawList()
{
    Reset();
    Clear();
}

CTransform C2DDrawList::MakeViewTransform(int hAxis, int hSign, int vAxis, int vSign)
{
    // The three axis numbers 0, 1 and 2 add up to 3, so the axis left for the depth is 3 minus the
    // other two: model x across and model z up leave 3 - 0 - 2 = 1, model y.
    const int dAxis = 3 - hAxis - vAxis;
    // The depth sign that makes the axes right-handed: x × y = z in view coordinates.
    const bool evenPermutation = (hAxis + 1) % 3 == vAxis;
    // For model x across and z up, both positive, (0 + 1) % 3 is 1 and not 2, so the depth sign is
    // -1: x × z is -y. Turning one screen axis round turns the depth round as well.
    const int dSign = (evenPermutation ? 1 : -1) * hSign * vSign;
    TAxesOrientation orientation;
    orientation.entry[0] = {hAxis, hSign};
    orientation.entry[1] = {vAxis, vSign};
    orientation.entry[2] = {dAxis, dSign};
    CTransform view;
    if (orientation.IsValid())
        view.SetOrientation(orientation);
    return view;
}

void C2DDrawList::UpdateViewTransform()
{
    // Without a view the list looks at model x to the right and model y upwards.
    int h = 0, hs = 1, v = 1, vs = 1;
    if (m_pView)
        m_pView->GetScreenAxes(h, hs, v, vs);
    m_viewTransform = MakeViewTransform(h, hs, v, vs);
    m_nDepthAxis = m_viewTransform.GetOrientation().entry[2].axis;
    m_nDepthSign = m_viewTransform.GetOrientation().entry[2].sign;
}

void C2DDrawList::Clear()
{
    // This empties the items but leaves the shown data and stamp, so on its own it does not make
    // the next Rebuild fill the list again; Reset forgets those as well.
    m_items.clear();
}

void C2DDrawList::Reset()
{
    m_pShownData = nullptr;
    m_nShownStamp = 0;
    m_pData = nullptr;
    m_pRoot = nullptr;
    m_modelBox.SetEmpty();
    m_currentBox.SetEmpty();
    m_pCurrentGroup = nullptr;
    m_pHoverNode = nullptr;
    m_nHoverVertex = -1;
    m_snapPoint = TPoint3D();
    m_pHighlightNode = nullptr;
    m_nWalkMode = 0;
}

// ---- Rebuild -------------------------------------------------------------------------------

void C2DDrawList::Rebuild()
{
    m_pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    // Taken before UpdateViewTransform overwrites it, so that a turned view can be noticed below.
    const CTransform previousView = m_viewTransform;
    UpdateViewTransform();
    auto* data =
        m_pDoc ? dynamic_cast<CPreprocModelData*>(m_pDoc->GetCurrentPreprocData()) : nullptr;
    const int stamp = data ? data->GetObjectId() : 0;
    // The items stay as long as the data object, its id and the view transform are all the same. A
    // model change is therefore seen here through a new data object or a new id, and comparing the
    // id as well as the pointer helps when new data lands at the address of old data.
    if (data == m_pShownData && stamp == m_nShownStamp && previousView == m_viewTransform)
        return;
    m_pShownData = data;
    m_nShownStamp = stamp;
    m_pData = data;
    m_pRoot = data ? data->GetRoot() : nullptr;
    // Forgetting the current object makes UpdateCurrentObject, which Refresh calls next, place it
    // again with the new data and view.
    m_pCurrentGroup = nullptr;
    m_currentBox.SetEmpty();
    Clear();
    ++m_nRebuilds;
    if (!data)
        return;

    m_bRootIsPackage = m_pRoot && m_pRoot->AsPackageObj();
    const TBox3D modelBox =
        m_bRootIsPackage ? TBox3D(TPoint3D{0, 0, 0}, m_pRoot->GetSize()) : data->GetModelBox();
    if (modelBox.IsEmpty())
        m_modelBox.SetEmpty();
    else
        m_viewTransform.TransformBox(modelBox, m_modelBox);
    if (m_pDoc->IsRoomModel())
        m_dArrowLength = 8;
    else if (m_modelBox.IsEmpty())
        m_dArrowLength = 1;
    else
    {
        // The arrow length follows the largest extent of the model: 20 for a model of 20 by 5 by
        // 12. Rooms take the fixed 8 and an empty model 1.
        const TPoint3D size = m_modelBox.GetSize();
        m_dArrowLength = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
    }

    for (const auto& holder : data->GetObjects())
    {
        CPreprocObj* object = holder.Get();
        const CCompObj* component = object ? object->GetComponent() : nullptr;
        if (!component)
            continue;
        CTransform toView;
        // The object's own placement applies first and the view second, which brings the
        // component's own coordinates straight into the view.
        toView.SetProduct(m_viewTransform, object->m_transform);
        const int kind = object->m_nKind;
        const int geometry = object->m_nGeomCode;
        int flowSign = 0;
        if (kind == kFAN || kind == kEFN)
        {
            if (const auto* fan = dynamic_cast<const CProps_FANx*>(component->GetProps()))
                flowSign = fan->GetFlowSign();
        }
        else if (kind == kFSR)
        {
            if (const auto* source = dynamic_cast<const CProps_FSR*>(component->GetProps()))
            {
                // The input mode chooses which of the two rates counts. A rate within 1e-6 of zero
                // gives sign 0 whatever the direction; otherwise a sink gives -1 and any other
                // setting +1, so a sink with a rate of 0.5 gets -1.
                const double flow = source->GetMassFlowInput() == 1 ? source->GetMassFlowRate()
                                                                    : source->GetLegacyFlowRate();
                flowSign = std::abs(flow) <= 1e-6 ? 0 : source->GetSink() == FLOW_SINK ? -1 : 1;
            }
        }
        double slab = 0;
        if (geometry == 11)
            if (const auto* shape = dynamic_cast<const CGeom_IBlock*>(component->GetGeometry()))
                slab = shape->GetThickness();
        auto makeItem = [&](const TBox3D& rootBox)
        {
            auto item = std::make_unique<C2DDrawItem>(object);
            m_viewTransform.TransformBox(rootBox, item->box);
            item->toView = toView;
            item->flowSign = flowSign;
            item->slabThickness = slab;
            // The index is the list's length at this moment, so each item must be pushed before
            // the next one is made, or two of them would share an index.
            item->creationIndex = static_cast<int>(m_items.size());
            return item;
        };
        // Fans and the box shapes (codes 0, 1 and 4) become one item that spans the whole object,
        // with any pieces kept inside it. Other shapes become one item per piece, each sorted by
        // its own depth, or one for the whole box when there are no pieces. A fan of another shape
        // gets no pieces or outline of its own.
        if (kind == kFAN || geometry == 0 || geometry == 1 || geometry == 4)
        {
            auto item = makeItem(object->m_box);
            if (kind != kFAN || geometry == 0 || geometry == 1 || geometry == 4)
                BuildBoxItem(*item);
            m_items.push_back(std::move(item));
        }
        else if (object->m_pieces.empty())
            m_items.push_back(makeItem(object->m_box));
        else
            for (const TPreprocPiece& piece : object->m_pieces)
                m_items.push_back(makeItem(piece.box));
    }
    // Greater view z lies nearer to the viewer and is painted later. With a tolerance of 0.1, a
    // flat item at 4.95 and a solid at 5.00 fall into one cluster, so the flat one is painted
    // after the solid although it lies slightly behind it.
    SortBackToFront(
        m_items, data->GetTolerance(),
        [](const std::unique_ptr<C2DDrawItem>& item) {
            return TDepthKey{item->box.max.z, item->GetGeometry() == 0, item->creationIndex};
        });
}

void C2DDrawList::BuildBoxItem(C2DDrawItem& item) const
{
    const CPreprocObj& object = *item.GetSource();
    const CCompObj* component = object.GetComponent();
    for (const TPreprocPiece& piece : object.m_pieces)
    {
        TBox3D box;
        m_viewTransform.TransformBox(piece.box, box);
        item.pieces.push_back(box);
    }
    // An object without pieces counts as one piece, its whole box, which is already in view
    // coordinates.
    if (item.pieces.empty())
        item.pieces.push_back(item.box);
    if (const CCompGeom* shape = component->GetGeometry())
    {
        const int count = shape->GetReferencePointCount();
        for (int i = 0; i < count; ++i)
        {
            TRefPoint point;
            if (shape->GetReferencePoint(static_cast<unsigned int>(i), point))
                item.vertices.push_back(point.point);
        }
    }
    // The count of the shape's own points is taken before corners are appended, so the comparison
    // below runs against those points and not against corners added in this loop.
    const std::size_t ownCount = item.vertices.size();
    const TPoint3D origin = object.m_transform.GetTranslation();
    const TAxesOrientation& orientation = object.m_transform.GetOrientation();
    std::vector<C2DDrawItem::TSegment> segments;
    for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
    {
        for (const TPoint3D& end : {edge.start, edge.end})
        {
            TPoint3D local;
            // The edges are given in the root's coordinates and the vertices in the component's
            // own, so the placement's translation is taken off and its rotation undone before the
            // two are compared.
            orientation.ApplyInverse(end - origin, local);
            const bool known = std::any_of(item.vertices.begin(), item.vertices.begin() + ownCount,
                                           [&](const TPoint3D& p) { return Near(p, local); });
            if (!known)
                item.vertices.push_back(local);
        }
        const TPoint3D a = m_viewTransform.TransformPoint(edge.start);
        const TPoint3D b = m_viewTransform.TransformPoint(edge.end);
        const TPoint3D d = b - a;
        // An edge along the view depth projects to a point.
        if (std::max(std::abs(d.x), std::abs(d.y)) <= kPointTolerance)
            continue;
        // The edges of the far face project onto those of the near one: each line once.
        const bool seen = std::any_of(segments.begin(), segments.end(),
                                      [&](const auto& s)
                                      {
                                          return (SameXY(s.first, a) && SameXY(s.second, b)) ||
                                                 (SameXY(s.first, b) && SameXY(s.second, a));
                                      });
        if (!seen)
            segments.emplace_back(a, b);
    }
    // The outline and the pieces must both be complete before plainBox is set, because
    // IsRectangleOutline judges the box by the two together.
    item.outline = Chain(std::move(segments));
    item.plainBox = IsRectangleOutline(item);
}

// ---- Refresh and the current object --------------------------------------------------------

void C2DDrawList::UpdateCurrentObject()
{
    if (!m_pRoot || !m_pDoc)
        return;
    CNodeObj* current = m_pDoc->GetCurrentObject();
    // The same pointer means the box and placement are still good; a rebuild clears the pointer,
    // so a changed model does not keep the old box.
    if (current == m_pCurrentGroup)
        return;
    m_pCurrentGroup = current;
    if (!current)
    {
        m_currentBox.SetZero();
        m_currentToView = m_viewTransform;
        return;
    }
    CTransform placement;
    // An object with no placement relative to the root is treated as if it lay in the root's own
    // coordinates.
    if (!GetRelativeTransform(placement, current, m_pRoot))
        placement.SetIdentity();
    m_currentToView.SetProduct(m_viewTransform, placement);
    current->GetBoundingBox(m_currentBox, m_currentToView);
}

void C2DDrawList::Refresh()
{
    // Rebuild must run first: it sets the document, root and view transform that
    // UpdateCurrentObject reads. The simplified state is then worked out afresh on every refresh,
    // so it ends with the drag even if the items were not rebuilt.
    Rebuild();
    UpdateCurrentObject();
    m_bSimplified = m_bLargeModel || (m_pDoc && m_pDoc->IsManipulating());
}

// ---- The paint's brushes and pens ----------------------------------------------------------

COLORREF C2DDrawList::Dimmed(COLORREF color) const
{
    // A dimmed colour is three parts background and one part colour: a channel of 55 on a
    // background of 255 gives (765 + 55) / 4 = 205.
    const auto mix = [](unsigned int background, unsigned int channel)
    { return (3 * background + channel) / 4; };
    return RGB(mix(GetRValue(m_background), GetRValue(color)),
               mix(GetGValue(m_background), GetGValue(color)),
               mix(GetBValue(m_background), GetBValue(color)));
}

void C2DDrawList::CreatePaintObjects(bool dim)
{
    // A width of 0 gives a pen one pixel wide at any scale of the context.
    m_outlinePen = std::make_unique<CPen>(PS_SOLID, 0, ColorOf(1));
    m_gridFramePen = std::make_unique<CPen>(PS_SOLID, 0, ColorOf(228));
    m_gridFramePenMarked = std::make_unique<CPen>(PS_SOLID, 0, ColorOf(229));
    m_currentPen = std::make_unique<CPen>(PS_SOLID, 0, ColorOf(3));
    m_selectedPen = std::make_unique<CPen>(PS_SOLID, 0, ColorOf(4));
    // The background has to be known before the loop, because Dimmed mixes each kind's colour with
    // it.
    m_background = ColorOf(0) & 0xFFFFFF;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        const COLORREF c = ColorOf(GetKindColorId(kind));
        const COLORREF rgb = c & 0xFFFFFF;
        m_kindFill[static_cast<std::size_t>(kind)] = (dim ? Dimmed(rgb) : rgb) | 0x2000000;
        // The pen takes the colour undimmed, so dimming changes the fills and leaves the lines at
        // full strength.
        m_kindPen[static_cast<std::size_t>(kind)] = std::make_unique<CPen>(PS_SOLID, 0, rgb);
        // An empty entry is the sign for a kind without a fill. DrawItems then outlines the item
        // in the kind's pen, and Draw hands the null brush to the solver elements in its place.
        m_kindBrush[static_cast<std::size_t>(kind)] =
            IsNoFill(c)
                ? nullptr
                : std::make_unique<CBrush>(m_kindFill[static_cast<std::size_t>(kind)] & 0xFFFFFF);
    }
}

void C2DDrawList::DeletePaintObjects()
{
    m_outlinePen.reset();
    m_gridFramePen.reset();
    m_gridFramePenMarked.reset();
    m_currentPen.reset();
    m_selectedPen.reset();
    for (auto& pen : m_kindPen)
        pen.reset();
    for (auto& brush : m_kindBrush)
        brush.reset();
}

bool C2DDrawList::IsWireframe(const C2DDrawItem& item) const
{
    const CCompObj* node = item.GetComponent();
    return node && (node->GetFlags() & kWireframe) != 0;
}

bool C2DDrawList::HasOwnLook(const C2DDrawItem& item) const
{
    const CCompObj* node = item.GetComponent();
    // The wireframe flag overrides an own look: flags of 0x40000 answer true, and 0x60000 false.
    return node && (node->GetFlags() & (kWireframe | kOwnLook)) == kOwnLook;
}

void C2DDrawList::ResolveLook(C2DDrawItem& item, bool dim) const
{
    // Items outlive a paint, so the last paint's texture is cleared before any early return.
    item.texture = nullptr;
    const int kind = item.GetKind();
    if (!HasOwnLook(item))
        return;
    // The kind's fill is the fallback for a node without a look, and it was already dimmed in
    // CreatePaintObjects. A colour taken from the look is dimmed at the end of this method
    // instead.
    item.fill = kind >= 0 && kind < kKindCount ? m_kindFill[static_cast<std::size_t>(kind)] : 0;
    const CVisualProps* look = item.GetComponent()->GetVisualProps();
    if (!look)
        return;
    COLORREF color = look->GetColor();
    ITexture* texture = nullptr;
    if (const CVisualPropsFaced* faced = look->AsPerFace())
    {
        // The face toward the viewer: the local axis along the view depth, on the side that
        // points toward the viewer.
        const int axis = item.toView.GetOrientation().entry[2].axis;
        // A positive sign means the local axis points toward the viewer, so its upper face (side
        // 1) is the one seen; a negative sign shows side 0.
        const int side = item.toView.GetOrientation().entry[2].sign > 0 ? 1 : 0;
        if (faced->IsFaceTextured(axis, side))
            texture = faced->GetFaceTexture(axis, side);
        else
            color = faced->GetFaceColor(axis, side);
    }
    // A faced look that is uniform answers as its solid part, so a uniform texture shows as
    // it does in the 3-D view.
    else if (const CVisualPropsSolid* solid = look->AsTextured(); solid && solid->IsTextured())
        texture = solid->GetTexture();
    // A texture of another class gives null here, and the item is then painted with its fill
    // alone.
    item.texture = dynamic_cast<CTexture*>(texture);
    const COLORREF rgb = color & 0xFFFFFF;
    item.fill = (dim ? Dimmed(rgb) : rgb) | 0x2000000;
}

// ---- Draw ----------------------------------------------------------------------------------

void C2DDrawList::Draw(CDrawContext2D& ctx, bool noHighlight, bool dim, bool transparentOnly)
{
    // The list is refreshed before the context is checked, so the items and the current object are
    // up to date even when there is nothing to paint on.
    Refresh();
    m_pCtx = &ctx;
    m_bNoHighlight = noHighlight;
    m_nTileLines = 0;
    m_nSnapMarkers = 0;
    if (!ctx.hdc)
        return;
    CDC& dc = *ctx.hdc;
    CreatePaintObjects(dim);
    // This has to follow CreatePaintObjects, whose fills and background ResolveLook reads.
    for (const auto& item : m_items)
        ResolveLook(*item, dim);
    CBrush* oldBrush = dc.GetCurrentBrush();
    CPen* oldPen = dc.GetCurrentPen();
    // In the grid tree with the solver cells shown the elements stand in for the components.
    // A program without the elements' drawing shows the components instead of an empty view.
    const ISolverElementDrawing* elements =
        m_pDoc && m_pDoc->GetMode() == kModeGrid && m_pDoc->IsShowGridCells()
            ? dynamic_cast<const ISolverElementDrawing*>(m_pDoc->GetSolverElementDrawing())
            : nullptr;
    if (!elements)
    {
        DrawItems(transparentOnly);
        if (m_pDoc && m_pDoc->GetMode() == kModePackage)
            DrawObjectGridFrames();
    }
    else if (!transparentOnly)
    {
        std::array<CBrush*, kKindCount> brushes{};
        std::array<CPen*, kKindCount> pens{};
        for (std::size_t kind = 0; kind < brushes.size(); ++kind)
        {
            // The arrays only borrow the brushes and pens, which live until DeletePaintObjects at
            // the end of this paint. A kind without a fill gets the null brush, so each entry
            // holds a usable brush.
            brushes[kind] = m_kindBrush[kind] ? m_kindBrush[kind].get() : &m_nullBrush;
            pens[kind] = m_kindPen[kind].get();
        }
        elements->Draw2D(ctx, brushes.data(), pens.data(), m_outlinePen.get(), &m_nullBrush,
                         m_viewTransform);
    }
    // The context's former brush and pen go back before DeletePaintObjects, since a GDI object
    // must not be deleted while it is selected.
    if (oldBrush)
        dc.SelectObject(oldBrush);
    if (oldPen)
        dc.SelectObject(oldPen);
    DeletePaintObjects();
}

bool C2DDrawList::IsRoomFloorOrCeiling(const CNodeObj* node) const
{
    return node && (node->GetGuid() == kRoomFloorId || node->GetGuid() == kRoomCeilingId);
}

void C2DDrawList::DrawItems(bool transparentOnly)
{
    CDC& dc = *m_pCtx->hdc;
    bool floorPending = false;
    const CNodeObj* floorNode = nullptr;
    for (const auto& holder : m_items)
    {
        C2DDrawItem& item = *holder;
        CCompObj* node = item.GetComponent();
        if (!node)
            continue;
        // The tiles belong over the floor or ceiling and under the objects that follow. A visible
        // one therefore sets the grid waiting, and the next item that is neither draws it; if none
        // follows, it is drawn after the loop. A floor and ceiling next to each other in the order
        // share one grid.
        if (IsRoomFloorOrCeiling(node))
        {
            if ((node->GetFlags() & NODE_HIDDEN) == 0)
            {
                floorPending = true;
                floorNode = node;
            }
        }
        else if (floorPending && node != floorNode)
        {
            if (m_pDoc && m_pDoc->GetMode() == 0)
                DrawRoomTileGrid();
            floorPending = false;
        }
        const std::uint32_t flags = node->GetFlags();
        if ((flags & kSkipFlags) != 0)
            continue;
        const int kind = item.GetKind();
        const bool hasKind = kind >= 0 && kind < kKindCount;
        // The probe's curve colour replaces the fill that ResolveLook chose, and it is not dimmed.
        if (kind == kMPO)
            if (const auto* probe = dynamic_cast<const CProps_MPO*>(node->GetProps()))
                item.fill = static_cast<COLORREF>(probe->GetCurveColor()) & 0xFFFFFF;
        CPen* pen = m_outlinePen.get();
        CBrush* brush = nullptr;
        std::unique_ptr<CBrush> ownBrush;
        // The first case that fits decides. Wireframe comes before the transparent-only test, so
        // such a pass still draws the wireframe items and skips all others. A kind without a fill
        // comes before an own look, so its items stay unfilled even when the node has a colour of
        // its own.
        if ((flags & kWireframe) != 0)
        {
            brush = &m_nullBrush;
            if (hasKind)
                pen = m_kindPen[static_cast<std::size_t>(kind)].get();
        }
        else if (transparentOnly)
            continue;
        else if (hasKind && !m_kindBrush[static_cast<std::size_t>(kind)])
        {
            brush = &m_nullBrush;
            pen = m_kindPen[static_cast<std::size_t>(kind)].get();
        }
        else if (HasOwnLook(item) || kind == kMPO)
        {
            ownBrush = std::make_unique<CBrush>(item.fill & 0xFFFFFF);
            brush = ownBrush.get();
        }
        else if (hasKind)
            brush = m_kindBrush[static_cast<std::size_t>(kind)].get();
        else
            brush = &m_nullBrush;
        // Seen along model y, the slab loses its black outline. The highlight below runs later, so
        // a current or selected slab still gets its coloured one.
        if (IsRoomFloorOrCeiling(node) && LooksAlongModelY())
            pen = &m_nullPen;
        if (!m_bNoHighlight)
        {
            const CGroupObj* parent = node->GetParent();
            // A component of such a parent is shown current or selected along with it. The current
            // state is tested first and wins when both are set.
            const bool equipment = IsNodeOfClass(parent, "CCoolMdl");
            if (equipment && (parent->GetFlags() & kCurrent) != 0)
                pen = m_currentPen.get();
            else if ((flags & kCurrent) != 0 || node == m_pHighlightNode)
                pen = m_currentPen.get();
            else if ((flags & kSelected) != 0 ||
                     (equipment && (parent->GetFlags() & kSelected) != 0))
                pen = m_selectedPen.get();
        }
        m_pItemPen = pen;
        dc.SelectObject(pen);
        dc.SelectObject(brush);
        DrawItem(item);
        // The item's own brush is destroyed at the end of this turn, so it must leave the context
        // first.
        dc.SelectObject(&m_nullBrush);
    }
    DrawSnapMarkers();
    if (floorPending && m_pDoc && m_pDoc->GetMode() == 0)
        DrawRoomTileGrid();
}

void C2DDrawList::DrawRectangle(const C2DDrawItem& item)
{
    m_pCtx->Rectangle(item.box);
}

void C2DDrawList::DrawTexture(const C2DDrawItem& item, int shape)
{
    if (!item.texture || !m_pCtx || !m_pCtx->hdc)
        return;
    const std::unique_ptr<TDibImage> image = item.texture->CreateBitmap();
    const std::unique_ptr<CBitmap> bitmap = image ? ToBitmap(*image) : nullptr;
    if (!bitmap)
        return;
    // Stretching is for rectangles (shape 0); any other shape takes the scaled fill even when its
    // texture is marked as stretched. Dividing the scale by the zoom ties the pattern's size to
    // the zoom.
    if (item.texture->IsStretched() && shape == 0)
        m_pCtx->DrawImageStretched(item.box, *bitmap, item.texture->GetWidth(),
                                   item.texture->GetHeight());
    else
        m_pCtx->FillTextured(item.box, *bitmap, item.texture->GetScale() * 2 / m_pCtx->zoom, shape);
}

void C2DDrawList::DrawTexturePolygon(const C2DDrawItem& item, const CPoint* points, int n)
{
    if (!item.texture || !m_pCtx || !m_pCtx->hdc)
        return;
    // The image is decoded and turned into a bitmap on each call and freed on return. A polygon
    // always takes the scaled fill, whether or not the texture is marked as stretched.
    const std::unique_ptr<TDibImage> image = item.texture->CreateBitmap();
    const std::unique_ptr<CBitmap> bitmap = image ? ToBitmap(*image) : nullptr;
    if (bitmap)
        m_pCtx->FillPolygonTextured(points, n, *bitmap,
                                    item.texture->GetScale() * 2 / m_pCtx->zoom);
}

void C2DDrawList::DrawPieces(const C2DDrawItem& item)
{
    CDC& dc = *m_pCtx->hdc;
    // While simplified, a box with cut-outs goes this way too: each piece gets an outline, so the
    // joins between pieces show, and the chains are not walked.
    if (item.plainBox || m_bSimplified)
    {
        // A whole box: its outlined rectangle is the pieces and the outline in one call.
        for (const TBox3D& piece : item.pieces)
            m_pCtx->Rectangle(piece);
    }
    else
    {
        // The pieces are filled without a pen, so the joins between them do not show. The outline
        // comes second, with the item's pen and no fill, because the fills would otherwise cover
        // its inner half.
        CPen* pen = dc.SelectObject(&m_nullPen);
        for (const TBox3D& piece : item.pieces)
            m_pCtx->Rectangle(piece);
        CBrush* brush = dc.SelectObject(&m_nullBrush);
        dc.SelectObject(pen);
        // Each connected chain as one polyline.
        std::vector<CPoint>& points = m_chainPoints;
        // The point buffer is kept between calls to save allocations; each flush empties it, so
        // the next item starts clean. A lone point draws nothing.
        const auto flush = [&]
        {
            if (points.size() >= 2)
                dc.Polyline(points.data(), static_cast<int>(points.size()));
            points.clear();
        };
        for (std::size_t k = 0; k < item.outline.size(); ++k)
        {
            const C2DDrawItem::TSegment& segment = item.outline[k];
            const CPoint a(m_pCtx->ToDeviceX(segment.first.x), m_pCtx->ToDeviceY(segment.first.y));
            const CPoint b(m_pCtx->ToDeviceX(segment.second.x),
                           m_pCtx->ToDeviceY(segment.second.y));
            // A segment that starts where the last one ended adds just its end: (0,0)-(4,0) and
            // (4,0)-(4,3) give one line of three points. Any other start draws what was gathered
            // and begins a new line. The comparison is in device pixels, after rounding.
            if (points.empty() || points.back() != a)
            {
                flush();
                points.push_back(a);
            }
            points.push_back(b);
        }
        flush();
        dc.SelectObject(brush);
    }
    DrawTexture(item, 0);
}

void C2DDrawList::DrawItem(C2DDrawItem& item)
{
    const CCompObj* node = item.GetComponent();
    const int geometry = item.GetGeometry();
    const int kind = item.GetKind();
    // A node without geometry skips the shapes, but the board layers and vias below are still
    // called for it.
    if (node && node->GetGeometry())
    {
        switch (geometry)
        {
        case 0:
            if (kind == kPPR || kind == kEVT)
                DrawPerforated(item);
            else if (kind == kFAN || kind == kEFN)
                DrawFan(item);
            else if (kind == kEOP)
                DrawHalftone(item, m_kindFill[kEOP]);
            else if (kind == kFSR)
                DrawFlowSource(item);
            else
            {
                // For these kinds the whole box is painted first, so the areas that no piece
                // covers are painted as well.
                if (kind == kEWP || kind == kESW || kind == kECY)
                    DrawRectangle(item);
                DrawPieces(item);
            }
            break;
        case 1:
        case 4:
            if (kind == kPVR)
                DrawPorous(item);
            else if (kind == kCLP)
                DrawCoolingPipe(item);
            else if (kind == kTEC)
                DrawCooler(item);
            else if (kind == kRES || kind == kRNT)
                DrawResistor(item);
            else if (kind == kRGN)
                DrawHalftone(item, m_kindFill[kRGN]);
            else if (kind == kFAN)
                DrawFan(item);
            else
                DrawPieces(item);
            break;
        case 2:
            if (kind == kPLT)
            {
                // With its local x axis along the depth the plate is drawn as one line, from its
                // own origin to its far corner, both brought into the view. In any other position
                // its box is filled and textured.
                if (item.IsAlongDepth(0))
                {
                    m_pCtx->MoveTo(item.toView.TransformPoint(TPoint3D{0, 0, 0}));
                    m_pCtx->LineTo(item.toView.TransformPoint(node->GetSize()));
                }
                else
                {
                    DrawRectangle(item);
                    DrawTexture(item, 0);
                }
            }
            else if (kind == kFAN)
                DrawFan(item);
            break;
        case 3:
            // Seen along its local z axis the shape is an ellipse in its box, and from the side a
            // rectangle; the texture's shape argument has to match what was painted.
            if (item.IsAlongDepth(2))
            {
                m_pCtx->Ellipse(item.box);
                DrawTexture(item, 1);
            }
            else
            {
                DrawRectangle(item);
                DrawTexture(item, 0);
            }
            break;
        case 5:
            DrawPrism(item);
            break;
        case 6:
        {
            const TPoint3D s = node->GetSize();
            // The corners are in the component's own coordinates: a size of (2,3,4) gives (2,0,0),
            // (0,3,0) and (0,0,4).
            const TPoint3D corners[3] = {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}};
            DrawCorners(item, corners, 3);
            break;
        }
        case 7:
        {
            const TPoint3D s = node->GetSize();
            const TPoint3D corners[4] = {{0, 0, s.z}, {s.x, 0, 0}, {s.x, s.y, 0}, {0, s.y, 0}};
            DrawCorners(item, corners, 4);
            break;
        }
        case 8:
            if (item.IsAlongDepth(2))
                m_pCtx->Ellipse(item.box);
            else
                DrawCap(item);
            break;
        case 9:
            DrawProbe(item);
            break;
        case 10:
            if (item.IsAlongDepth(2))
                m_pCtx->Ellipse(item.box);
            else
                DrawRectangle(item);
            break;
        case 11:
            DrawInclinedBlock(item);
            break;
        case 12:
            // The parent draws this shape itself; if it does not offer IRender, the shape is left
            // out.
            if (auto* owner = dynamic_cast<IRender*>(node->GetParent()))
                owner->Render2D(*m_pCtx, item, m_viewTransform);
            break;
        default:
            break;
        }
    }
    DrawBoardLayers(item);
    DrawVias(item);
}

// ---- Object-grid frames and the room's floor-tile grid -------------------------------------

void C2DDrawList::DrawObjectGridFrames()
{
    if (!m_pData || !m_pCtx || !m_pCtx->hdc)
        return;
    CDC& dc = *m_pCtx->hdc;
    const auto& zones = m_pData->GetZones();
    // The loop starts at 1, so the first zone gets no frame. Zones without a group, package zones
    // and zones of disabled or hidden groups are passed over as well.
    for (std::size_t i = 1; i < zones.size(); ++i)
    {
        const CPreprocGrid& zone = *zones[i];
        CGroupObj* group = zone.GetGroup();
        if (!group || zone.IsPackage() || (group->GetFlags() & kSkipFlags) != 0)
            continue;
        CPen* pen = zone.m_pGrid && zone.GetZoneKind() != 0 ? m_gridFramePenMarked.get()
                                                            : m_gridFramePen.get();
        if (!m_bNoHighlight && ((group->GetFlags() & kCurrent) != 0 || group == m_pHighlightNode))
            pen = m_currentPen.get();
        dc.SelectObject(pen);
        // The frames are drawn over the finished items, so they must have no fill or they would
        // cover them.
        dc.SelectObject(&m_nullBrush);
        TBox3D box;
        m_viewTransform.TransformBox(zone.m_box, box);
        m_pCtx->Rectangle(box);
    }
}

void C2DDrawList::DrawRoomTileGrid()
{
    if (!m_bRootIsPackage || !m_pDoc || !m_pCtx || !m_pCtx->hdc || !LooksAlongModelY() ||
        m_modelBox.IsEmpty())
        return;
    const auto* room = dynamic_cast<const CRoomSettings*>(m_pDoc->GetRoomSettings());
    if (!room || (!room->RaisedFloor && !room->DropCeiling))
        return;
    const double tile = room->TileSize;
    // A tile size of zero or below would never step across the room.
    if (!(tile > 0))
        return;
    // The view axes that show model x and model z, and the edge where each model
    // coordinate is smallest.
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    const double lo[2] = {m_modelBox.min.x, m_modelBox.min.y};
    const double hi[2] = {m_modelBox.max.x, m_modelBox.max.y};
    // Both directions are checked before the first line is drawn, so the grid is never left half
    // done. A room 60 long with tiles of 0.0001 would need 600000 lines and gets none. The limit
    // also keeps the line count below within an int.
    for (const int view : {0, 1})
        if ((hi[view] - lo[view]) / tile > kMaxTileLines)
            return;
    CDC& dc = *m_pCtx->hdc;
    CPen pen(PS_SOLID, 0, RGB(64, 64, 64));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&m_nullBrush);
    for (const int view : {0, 1})
    {
        const double extent = hi[view] - lo[view];
        // The extra 1 is the line on the starting edge: an extent of 6.1 with tiles of 0.6 gives
        // 11 lines, the last at 6.0, and the rest is a cut tile.
        const int count = static_cast<int>(extent / tile + 1);
        // Tiles count from the smallest model coordinate. Where the view shows that axis reversed,
        // this edge is the box's maximum, so the lines step down from there and the cut tile stays
        // at the same end of the room in each view.
        const bool fromMin = o.entry[view].sign > 0;
        for (int i = 0; i < count; ++i)
        {
            const double at = fromMin ? lo[view] + i * tile : hi[view] - i * tile;
            if (view == 0)
                m_pCtx->VertLineInBox(at, m_modelBox);
            else
                m_pCtx->HorzLineInBox(at, m_modelBox);
            ++m_nTileLines;
        }
    }
    // The pen is local to this method and must be out of the context before it is destroyed on
    // return.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
