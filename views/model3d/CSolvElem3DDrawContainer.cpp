// CSolvElem3DDrawContainer: records filled by the elements, drawn with the GL primitives in
// 3-D and as projected rectangles, triangles and segments in 2-D.
#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "views/model3d/SolvElem3DDrawTables.h"

#include "common/gl/GLPrimitives.h"
#include "views/CDrawContext2D.h"

#include "grid/elements/CSolvElemsContainer.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"

#include "foundation/CTransform.h"

#include "platform/paint/CDC.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <span>

// Keeps one drawing record per solver element and paints them in 3-D and in 2-D. Refill or
// AddElements walks the block tree, lets each element fill a record and, on a clearing fill, sorts
// pointers to the records by depth along each axis. Draw3D reads the records themselves, batching
// boxes by colour and caching their edges, while Draw2D walks one of the sorted lists. Both turn a
// record's shape, axis and orientation into corners through the table rows, and a record whose
// values lie outside the tables draws no cut shape. The sorted lists point into the records, so
// the two are always cleared together.
IMPLEMENT_DYNCREATE(CSolvElem3DDrawContainer, CObject)

namespace
{

/// The colour of sunlit elements, whatever their kind.
constexpr COLORREF kSunlitColor = RGB(250, 159, 69);
// Draw2D indexes its brushes and pens by props kind and skips kinds outside 0 to 28, so both
// arrays need this many entries.
constexpr int kKindCount = 29;

// Corner numbers are bit masks over the block's low and high sides: bit 0 picks high x, bit 1 high
// y, bit 2 high z. Corner 5 is thus high x, low y, high z, that is coords[1], coords[2],
// coords[5].
TPoint3D Corner(const TSolvElemDrawRecord& r, int corner)
{
    return {r.coords[(corner & 1) ? 1 : 0], r.coords[(corner & 2) ? 3 : 2],
            r.coords[(corner & 4) ? 5 : 4]};
}

/// A drawing normal: the sign vector over the block's extent per axis, so that it stands
/// square on the block's diagonal planes (GL_NORMALIZE makes it unit length).
TPoint3D Normal(const TSolvElemDrawRecord& r, const TSignVector& sign)
{
    TPoint3D n;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double extent = r.coords[2 * axis + 1] - r.coords[2 * axis];
        // A flat block has no extent on one axis; that component becomes 0 instead of a division
        // by zero. For extents 2 and 4 in x and y, the signs (1, 1, 0) give (0.5, 0.25, 0), which
        // is square to the diagonal (-2, 4, 0).
        n[axis] = sign[axis] == 0 || extent == 0 ? 0.0 : sign[axis] / extent;
    }
    return n;
}

// The ids come as a bare pointer, so the caller's N must not exceed the length of the table entry.
template <size_t N> std::array<TPoint3D, N> Corners(const TSolvElemDrawRecord& r, const int* ids)
{
    std::array<TPoint3D, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = Corner(r, ids[i]);
    return out;
}

// Here N is deduced from the table's array, so the number of normals always fits the shape's row.
template <size_t N>
std::array<TPoint3D, N> Normals(const TSolvElemDrawRecord& r, const TSignVector (&signs)[N])
{
    std::array<TPoint3D, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = Normal(r, signs[i]);
    return out;
}

// The table row of a record, null when its axis or orientation lies outside the table.
const TBaffleRow* BaffleRow(const TSolvElemDrawRecord& r)
{
    // Four orientations per axis, so axis 2 with orientation 3 is row 11, the last. The number may
    // be out of range here; it is used as an index only after the checks below pass.
    const int row = r.axis * 4 + r.orientation;
    return r.axis >= 0 && r.axis < 3 && r.orientation >= 0 && r.orientation < 4 ? &kBaffleRows[row]
                                                                                : nullptr;
}
const TPrismRow* PrismRow(const TSolvElemDrawRecord& r)
{
    return r.axis >= 0 && r.axis < 3 && r.orientation >= 0 && r.orientation < 4
               ? &kPrismRows[r.axis * 4 + r.orientation]
               : nullptr;
}
// Pyramids have eight orientations per axis: axis 1 with orientation 2 is row 10, and the last row
// is 23.
const TPyramidRow* PyramidRow(const TSolvElemDrawRecord& r)
{
    return r.axis >= 0 && r.axis < 3 && r.orientation >= 0 && r.orientation < 8
               ? &kPyramidRows[r.axis * 8 + r.orientation]
               : nullptr;
}
// The orientation alone selects the row; the record's axis is not looked at.
const TTetrahedronRow* TetrahedronRow(const TSolvElemDrawRecord& r)
{
    return r.orientation >= 0 && r.orientation < 8 ? &kTetrahedronRows[r.orientation] : nullptr;
}
const THeptahedronRow* HeptahedronRow(const TSolvElemDrawRecord& r)
{
    return r.orientation >= 0 && r.orientation < 8 ? &kHeptahedronRows[r.orientation] : nullptr;
}

// Coordinates are stored as low and high pairs per axis, while the box wants the low corner and
// then the high corner.
TBox3D RecordBox(const TSolvElemDrawRecord& r)
{
    const double* c = r.coords;
    return TBox3D({c[0], c[2], c[4]}, {c[1], c[3], c[5]});
}

void SetColor(COLORREF color)
{
    glColor3ub(static_cast<GLubyte>(GetRValue(color)), static_cast<GLubyte>(GetGValue(color)),
               static_cast<GLubyte>(GetBValue(color)));
}

// Draws one record's faces in the current GL colour, so the caller sets the colour first. An
// unknown shape, or a row lookup that returns null, draws nothing.
void DrawSolid(const TSolvElemDrawRecord& r)
{
    const double* c = r.coords;
    switch (r.shape)
    {
    case 0:
    case 1:
        GLDrawPaintedBox(c[0], c[2], c[4], c[1], c[3], c[5], nullptr);
        break;
    case 2:
        if (const TTetrahedronRow* row = TetrahedronRow(r))
            GLDrawPyramid(Corner(r, row->apex), Corners<3>(r, row->base), Normals(r, row->sides),
                          Normal(r, row->baseNormal));
        break;
    case 3:
        if (const TPyramidRow* row = PyramidRow(r))
            GLDrawPyramid(Corner(r, row->apex), Corners<4>(r, row->base), Normals(r, row->sides),
                          Normal(r, row->baseNormal));
        break;
    case 4:
        if (const THeptahedronRow* row = HeptahedronRow(r))
        {
            const auto ring = Corners<6>(r, row->ring);
            const auto quads = Normals(r, row->quads);
            const auto triangles = Normals(r, row->triangles);
            GLDrawCutCornerBox(Corner(r, row->apex), ring.data(), quads.data(), triangles.data(),
                               Normal(r, row->cut));
        }
        break;
    case 5:
        if (const TPrismRow* row = PrismRow(r))
        {
            // The first three corners are one end of the prism and the last three the other;
            // ends[0] and ends[1] are their normals in the same order.
            const auto p = Corners<6>(r, row->corners);
            GLDrawPrism(std::span(p).first<3>(), std::span(p).last<3>(), Normals(r, row->sides),
                        Normal(r, row->ends[0]), Normal(r, row->ends[1]));
        }
        break;
    case 6:
        if (const TBaffleRow* row = BaffleRow(r))
        {
            const auto p = Corners<4>(r, row->corners);
            // A baffle has no thickness, so one quad with one normal is drawn for both sides; its
            // corners go in as two pairs.
            GLDrawTwoSidedQuad(&p[0], &p[2], Normal(r, row->normal));
        }
        break;
    default:
        break;
    }
}

// Follows the same shape cases and table rows as DrawSolid, so the lines lie on the solid's edges.
// A new shape needs a case in both.
void DrawEdges(const TSolvElemDrawRecord& r)
{
    const double* c = r.coords;
    switch (r.shape)
    {
    case 0:
    case 1:
        GLDrawBoxWireframe(c[0], c[2], c[4], c[1], c[3], c[5]);
        break;
    case 2:
        if (const TTetrahedronRow* row = TetrahedronRow(r))
            GLDrawPyramidWire(Corner(r, row->apex), Corners<3>(r, row->base));
        break;
    case 3:
        if (const TPyramidRow* row = PyramidRow(r))
            GLDrawPyramidWire(Corner(r, row->apex), Corners<4>(r, row->base));
        break;
    case 4:
        if (const THeptahedronRow* row = HeptahedronRow(r))
            GLDrawCutCornerWire(Corner(r, row->apex), Corners<6>(r, row->ring).data());
        break;
    case 5:
        if (const TPrismRow* row = PrismRow(r))
        {
            const auto p = Corners<6>(r, row->corners);
            GLDrawPrismWire(std::span(p).first<3>(), std::span(p).last<3>());
        }
        break;
    case 6:
        if (const TBaffleRow* row = BaffleRow(r))
        {
            const auto p = Corners<4>(r, row->corners);
            // A baffle is outlined as a prism whose ends have two corners each.
            GLDrawPrismWire(std::span(p).first<2>(), std::span(p).last<2>());
        }
        break;
    default:
        break;
    }
}

/// The corners whose projection decides what a cut shape looks like in 2-D; empty for the
/// shapes drawn as their block's rectangle.
std::span<const int> ProjectedCorners(const TSolvElemDrawRecord& r, std::array<int, 6>& buffer)
{
    // The returned span points into the caller's buffer, which must therefore stay alive while the
    // corners are read.
    switch (r.shape)
    {
    case 2:
        if (const TTetrahedronRow* row = TetrahedronRow(r))
        {
            std::copy_n(row->base, 3, buffer.begin());
            buffer[3] = row->apex;
            return std::span(buffer).first(4);
        }
        break;
    case 3:
        if (const TPyramidRow* row = PyramidRow(r))
        {
            std::copy_n(row->base, 4, buffer.begin());
            buffer[4] = row->apex;
            return std::span(buffer).first(5);
        }
        break;
    case 5:
        if (const TPrismRow* row = PrismRow(r))
        {
            std::copy_n(row->corners, 6, buffer.begin());
            return std::span(buffer).first(6);
        }
        break;
    case 6:
        if (const TBaffleRow* row = BaffleRow(r))
        {
            std::copy_n(row->corners, 4, buffer.begin());
            return std::span(buffer).first(4);
        }
        break;
    default:
        break;
    }
    return {};
}

// Works out a record's 2-D outline by counting the different pixels its corners fall on. No view
// angle is needed: the count alone tells a rectangle, a triangle and a segment apart.
void DrawProjection(CDrawContext2D& ctx, const TSolvElemDrawRecord& r, const CTransform& view)
{
    const TBox3D block({r.coords[0], r.coords[2], r.coords[4]},
                       {r.coords[1], r.coords[3], r.coords[5]});
    TBox3D projected;
    view.TransformBox(block, projected);
    // Shape 4 lacks just one corner of its block. Seen along an axis, the corner behind or before
    // it still fills that place, so the outline is the full rectangle.
    if (r.shape == 0 || r.shape == 1 || r.shape == 4)
    {
        ctx.Rectangle(projected);
        return;
    }
    std::array<int, 6> buffer{};
    const std::span<const int> corners = ProjectedCorners(r, buffer);
    if (corners.empty())
        return;
    // The distinct pixels the corners land on, with the world point of the first of each.
    TPoint3D points[6];
    CPoint pixels[6];
    int distinct = 0;
    for (const int corner : corners)
    {
        const TPoint3D p = view.TransformPoint(Corner(r, corner));
        const CPoint pixel(ctx.ToDeviceX(p.x), ctx.ToDeviceY(p.y));
        // Compared as device pixels, not as doubles, so corners that differ only by rounding or by
        // less than a pixel count as one.
        if (std::find(pixels, pixels + distinct, pixel) != pixels + distinct)
            continue;
        pixels[distinct] = pixel;
        points[distinct++] = p;
    }
    // A prism seen along the line between its ends folds six corners onto three pixels and becomes
    // a triangle; seen from a side it shows four and becomes a rectangle. A baffle shows four from
    // the front and two on edge, which gives a segment. Other counts draw nothing, for example a
    // record so small that all its corners share one pixel.
    const bool sideways = (r.shape == 6 || r.shape == 5 || r.shape == 3) && distinct == 4;
    if (sideways)
        ctx.Rectangle(projected);
    else if (r.shape == 6 && distinct == 2)
        ctx.Polygon(2, points);
    else if (r.shape != 6 && distinct == 3)
        ctx.Polygon(3, points);
}

} // namespace

CSolvElem3DDrawContainer::CSolvElem3DDrawContainer()
{
    // Read once, so a later change of the colour table does not reach this object.
    const COLORREF line = TRegistry<const IColorLookupTable>::Get().GetColor(1);
    m_lineColor[0] = GetRValue(line) / 255.0f;
    m_lineColor[1] = GetGValue(line) / 255.0f;
    m_lineColor[2] = GetBValue(line) / 255.0f;
    m_lineColor[3] = 1.0f;
}

CSolvElem3DDrawContainer::~CSolvElem3DDrawContainer()
{
    Clear();
}

void CSolvElem3DDrawContainer::Clear()
{
    m_records.clear();
    m_boxEdges.Clear();
    m_boxEdgesReady = false;
    // The sorted lists hold bare pointers into the records just deleted, so they must go too;
    // shrink_to_fit also asks for their memory back.
    for (auto& sorted : m_sorted)
    {
        sorted.clear();
        sorted.shrink_to_fit();
    }
}

void CSolvElem3DDrawContainer::AddTree(const CSolvElemsContainer& elements)
{
    for (const auto& child : elements.m_children)
        if (child)
            AddTree(*child);
    for (const auto& element : elements.m_elements)
    {
        if (!element)
            continue;
        auto record = std::make_unique<CSolvElem3DDraw>();
        // Preset to "no shape", so a record whose element sets none is passed over by both drawing
        // methods.
        record->shape = -1;
        record->wireframe = 0;
        // An element that returns false leaves no record behind. Records are allocated singly, so
        // their addresses hold when the vector grows.
        if (element->FillDrawRecord(*record))
            m_records.push_back(std::move(record));
    }
}

void CSolvElem3DDrawContainer::AddElements(const CSolvElemsContainer& elements, bool clear)
{
    if (clear)
        Clear();
    AddTree(elements);
    // Needed for the appending case, where Clear has not run and the cached edges would lack the
    // new boxes.
    m_boxEdgesReady = false;
    // Appended records take part in Draw3D, but they are not in the depth orders that Draw2D
    // walks.
    if (!clear)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<const CSolvElem3DDraw*>& sorted = m_sorted[axis];
        sorted.reserve(m_records.size());
        for (const auto& record : m_records)
            sorted.push_back(record.get());
        // Index of the axis's high coordinate: 1 for x, 3 for y, 5 for z.
        const int high = 2 * axis + 1;
        // Stable, so records of one depth keep the element order from paint to paint.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [high](const CSolvElem3DDraw* a, const CSolvElem3DDraw* b)
                         { return a->coords[high] < b->coords[high]; });
    }
}

void CSolvElem3DDrawContainer::Refill(CSorvikDoc& doc)
{
    // The cast gives null both for a missing grids part and for one that offers no solver
    // elements; the records are then cleared, so no outdated cells stay on screen.
    const auto* source = dynamic_cast<const ISolverElementsSource*>(doc.GetGridsPart());
    const CSolvElemsContainer* elements = source ? source->GetSolverElements() : nullptr;
    if (elements)
        AddElements(*elements, true);
    else
        Clear();
}

void CSolvElem3DDrawContainer::Draw3D(double zoom) const
{
    // Boxes, nearly every record of a grid, go to the GL in vertex arrays batched per colour;
    // a batch is drawn when it fills, so memory stays small for any number of records. Cut
    // shapes are few and drawn one by one.
    constexpr std::size_t kBatchFloats = 2048 * 36 * 6;
    const auto flush = [](TColorBatch& batch)
    {
        if (batch.vertices.empty())
            return;
        SetColor(batch.color);
        GLDrawFaceArray(batch.vertices, 0, static_cast<int>(batch.vertices.size() / 6));
        batch.vertices.clear();
    };
    // Saves the enable flags and the line width for the pop at the end. The depth range and the
    // current colour are not in these groups and keep the last values set here.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
    // Solids are pushed slightly deeper than the edges drawn later with 0.004, so lines win over
    // the faces they lie on. At zoom 1, a depth of 0.5 becomes 0.504 for a solid and 0.502 for an
    // edge.
    glDepthRange(0.008 * zoom, 1);
    // Normal returns vectors of any length, and lighting needs unit ones.
    glEnable(GL_NORMALIZE);
    const IColorLookupTable& colors = TRegistry<const IColorLookupTable>::Get();
    TColorBatch* last = nullptr;
    for (const auto& record : m_records)
    {
        // Wireframe records are left out of the solids only; their edges are still drawn below.
        if (record->wireframe || record->shape == -1)
            continue;
        const COLORREF color = record->sunlit
                                   ? kSunlitColor
                                   : colors.GetColor(GetKindColorId(record->propsKind)) & 0xFFFFFF;
        if (record->shape != 0 && record->shape != 1)
        {
            SetColor(color);
            DrawSolid(*record);
            continue;
        }
        // The search is skipped while the colour stays the same as for the previous box.
        if (!last || last->color != color)
        {
            const auto found = std::find_if(m_batches.begin(), m_batches.end(),
                                            [&](const TColorBatch& b) { return b.color == color; });
            // Adding a batch may move the others in memory, so the pointer is taken afresh here
            // and no older one is used afterwards.
            last = found != m_batches.end() ? &*found : &m_batches.emplace_back();
            last->color = color;
        }
        // Six mask bits for six faces: a box adds 36 vertices of 6 floats, 216 in all, so a batch
        // is full at 2048 boxes.
        AppendBoxFaceTriangles(RecordBox(*record), 0x3F, last->vertices);
        if (last->vertices.size() >= kBatchFloats)
            flush(*last);
    }
    // Draws what is left in the partly filled batches. They end up empty but keep their colour, so
    // the next paint finds them again.
    for (TColorBatch& batch : m_batches)
        flush(batch);

    glDepthRange(0.004 * zoom, 1);
    glColor4fv(m_lineColor);
    glLineWidth(1);
    if (!m_boxEdgesReady)
    {
        m_boxEdges.Clear();
        m_boxEdges.Reserve(m_records.size());
        // Wireframe boxes are included, since their edges are all that is shown of them.
        for (const auto& record : m_records)
            if (record->shape == 0 || record->shape == 1)
                m_boxEdges.AddBox(RecordBox(*record));
        m_boxEdges.EndAdding();
        m_boxEdgesReady = true;
    }
    m_boxEdges.Draw();
    for (const auto& record : m_records)
        if (record->shape != 0 && record->shape != 1 && record->shape != -1)
            DrawEdges(*record);
    glPopAttrib();
}

void CSolvElem3DDrawContainer::Draw2D(CDrawContext2D& ctx, CBrush* const* brushes,
                                      CPen* const* pens, CPen* defaultPen, CBrush* nullBrush,
                                      const CTransform& view) const
{
    if (!ctx.hdc || !brushes || !pens)
        return;
    // The model axis that the view's depth runs along, and whether it runs toward the viewer
    // with the coordinate: the farthest records are painted first.
    const TPoint3D origin = view.TransformPoint({0, 0, 0});
    int depthAxis = 2;
    bool towardViewer = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        TPoint3D unit;
        unit[axis] = 1;
        // Subtracting the transformed origin removes the view's shift and leaves only the
        // direction. If the unit x vector gives z = -1, the depth axis is 0 and runs away from the
        // viewer, so the list is walked from high x down.
        const double z = view.TransformPoint(unit).z - origin.z;
        if (z != 0)
        {
            depthAxis = axis;
            towardViewer = z > 0;
        }
    }
    const std::vector<const CSolvElem3DDraw*>& sorted = m_sorted[depthAxis];
    const auto draw = [&](const CSolvElem3DDraw& record)
    {
        // The kind is checked before it is used as an index into the brush and pen arrays.
        if (record.shape == -1 || record.propsKind < 0 || record.propsKind >= kKindCount)
            return;
        CBrush* brush = brushes[record.propsKind];
        if (brush == nullBrush || !brush || record.wireframe)
        {
            ctx.hdc->SelectObject(nullBrush);
            ctx.hdc->SelectObject(pens[record.propsKind]);
        }
        else
        {
            ctx.hdc->SelectObject(brush);
            ctx.hdc->SelectObject(defaultPen);
        }
        DrawProjection(ctx, record, view);
    };
    // The lists ascend by high coordinate, so forward order paints the farthest first when the
    // axis runs toward the viewer; otherwise the reverse does. Nearer records then cover farther
    // ones.
    if (towardViewer)
        for (const CSolvElem3DDraw* record : sorted)
            draw(*record);
    else
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            draw(**it);
}
