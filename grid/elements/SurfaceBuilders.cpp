// The surface-pass builders: every shape that is not a box gets a CSolvElemSurface, its true
// boundary as triangles facing outwards, beside the staircase of cells of the cut-cell pass.
// Arbitrary geometry takes its facets from the object that owns it, and an imported body adds
// the boxes of its approximation.
#include "grid/elements/ElementBuilders.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "document/IImportedBodies.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/TRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// A full turn in steps of pi / 8. The builders below write that angle, and the half turn of 8
// segments, as plain numbers, so they must change together with this count.
constexpr int kSegments = 16;
// Rings of the cap from rim to apex in steps of pi / 16: ring 0 is the rim and ring 8 would be the
// apex itself.
constexpr int kRings = 8;

/// The shape's frame on the grid: the first and last node coordinate per global axis, and
/// where the component's local axes fall.
struct TShapeFrame
{
    double first[3] = {};
    double last[3] = {};
    // Indexed by local axis and giving the global one, whereas first and last are indexed by
    // global axis.
    int axis[3] = {0, 1, 2};
    int sign[3] = {1, 1, 1};

    /// The global point of a local point given as fractions of the shape's size: 0 lands on
    /// the start of the global axis (its last coordinate where the local axis points down it).
    TPoint3D At(double fx, double fy, double fz) const
    {
        const double f[3] = {fx, fy, fz};
        TPoint3D p;
        for (int local = 0; local < 3; ++local)
        {
            const int a = axis[local];
            const double extent = last[a] - first[a];
            // With first 2 and last 10, a fraction of 0.25 gives 4 on a local axis pointing up and
            // 8 on one pointing down. Shapes written in local fractions therefore follow the
            // component's orientation without further cases.
            p[a] = sign[local] > 0 ? first[a] + f[local] * extent : last[a] - f[local] * extent;
        }
        return p;
    }
};

/// The surface of the fragment with the component's own set; null when the fragment has no
/// cells or a coordinate is no number.
std::unique_ptr<CSolvElemSurface> NewSurface(const CSolvElemsContainer& block,
                                             CApproxFragmentObj& fragment, TShapeFrame& frame)
{
    // The frame is filled on the way and can be left at its defaults or half filled on a null
    // result, so callers test the pointer before they trust the coordinates. A non-null result
    // also proves that the object, its component and the block's grid exist.
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    CGridNode* nodes[6];
    if (!component || !component->GetProps() || !block.m_pGrid || !GetFragmentNodes(fragment, nodes))
        return nullptr;
    for (int a = 0; a < 3; ++a)
    {
        // Nodes come in pairs per global axis, the low one at 2a and the high one at 2a + 1.
        frame.first[a] = nodes[2 * a]->m_coordinate;
        frame.last[a] = nodes[2 * a + 1]->m_coordinate;
        if (!std::isfinite(frame.first[a]) || !std::isfinite(frame.last[a]))
            return nullptr;
    }
    for (int l = 0; l < 3; ++l)
    {
        frame.axis[l] = GlobalAxisOf(*object, l);
        frame.sign[l] = GlobalSignOf(*object, l);
    }
    return std::make_unique<CSolvElemSurface>(&fragment, component->GetProps(), nodes);
}

// Common last step of the analytic builders: takes over the surface, and drops it when it is null
// or has no facets.
void Add(CSolvElemsContainer& block, std::unique_ptr<CSolvElemSurface> surface)
{
    if (surface && !surface->m_facets.empty())
        block.AddElement(std::move(surface));
}

/// Two triangles over the quadrilateral p0 p1 p2 p3 (in order round it).
void AddQuad(CSolvElemSurface* surface, const TPoint3D& reference, const TPoint3D& p0,
             const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3)
{
    // Split along the diagonal p0 p2, so the corners must be given in order round the outline;
    // crossing them would fold the quad. The reference is a point of the body off the quad's
    // plane, used for both halves so that they face the same way.
    CSolvElemSurface::AddTriangle(reference, p0, p1, p2, surface);
    CSolvElemSurface::AddTriangle(reference, p0, p2, p3, surface);
}

// Stores a line of the outline beside the facets; it has no part in the emptiness test of Add.
void AddEdge(CSolvElemSurface& surface, const TPoint3D& a, const TPoint3D& b)
{
    SurfaceEdge edge;
    for (int k = 0; k < 3; ++k)
    {
        edge.ends[0][k] = a[k];
        edge.ends[1][k] = b[k];
    }
    surface.m_edges.push_back(edge);
}

} // namespace

void BuildBaffleSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    // The geometry is checked first, so a fragment whose component is not a baffle leaves the
    // block unchanged.
    const CPreprocObj* object = fragment.GetObject();
    if (!object || !object->GetComponent() ||
        !DynamicDowncast<CGeom_Baffle>(object->GetComponent()->GetGeometry()))
        return;
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The sheet runs diagonally through the box, from the edge at y = 0, z = 0 to the edge at y =
    // 1, z = 1 in local fractions.
    const TPoint3D p0 = f.At(0, 0, 0), p1 = f.At(1, 0, 0), p2 = f.At(1, 1, 1), p3 = f.At(0, 1, 1);
    // Two box corners off the sheet, p4 below it and p5 above it, serve as references for its two
    // sides.
    const TPoint3D p4 = f.At(0, 1, 0), p5 = f.At(0, 0, 1);
    CSolvElemSurface* s = surface.get();
    // The sheet has no thickness, so the same two triangles go in twice, first with the reference
    // below and then with the one above. That gives four facets, one pair facing each way.
    CSolvElemSurface::AddTriangle(p4, p0, p1, p3, s);
    CSolvElemSurface::AddTriangle(p4, p1, p2, p3, s);
    CSolvElemSurface::AddTriangle(p5, p0, p3, p1, s);
    CSolvElemSurface::AddTriangle(p5, p1, p3, p2, s);
    // The outline p0 p1 p2 p3, closed back to p0; the diagonal between the triangles is left out.
    AddEdge(*s, p0, p1);
    AddEdge(*s, p1, p2);
    AddEdge(*s, p2, p3);
    AddEdge(*s, p3, p0);
    Add(block, std::move(surface));
}

void BuildPrismSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The cross-section is the triangle (0, 0), (0, 1), (1, 1) in local y and z, drawn out along
    // local x. The slanted face joins the edge q0 q1 to the edge q4 q5.
    const TPoint3D q0 = f.At(0, 0, 0), q1 = f.At(1, 0, 0), q2 = f.At(0, 0, 1), q3 = f.At(1, 0, 1),
                   q4 = f.At(0, 1, 1), q5 = f.At(1, 1, 1);
    CSolvElemSurface* s = surface.get();
    // Eight triangles: two each for the faces y = 0 and z = 1, one for each end, and two for the
    // slanted face. The reference in front of each is a corner of the prism that is not on that
    // face.
    CSolvElemSurface::AddTriangle(q4, q0, q2, q1, s);
    CSolvElemSurface::AddTriangle(q4, q2, q3, q1, s);
    CSolvElemSurface::AddTriangle(q0, q4, q2, q3, s);
    CSolvElemSurface::AddTriangle(q0, q4, q3, q5, s);
    CSolvElemSurface::AddTriangle(q1, q4, q2, q0, s);
    CSolvElemSurface::AddTriangle(q0, q1, q3, q5, s);
    CSolvElemSurface::AddTriangle(q2, q4, q1, q0, s);
    CSolvElemSurface::AddTriangle(q2, q4, q1, q5, s);
    Add(block, std::move(surface));
}

void BuildTetrahedronSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The corner b0 is the right angle, with the other three vertices one box edge away along
    // local x, y and z.
    const TPoint3D apex = f.At(0, 0, 1), b0 = f.At(0, 0, 0), bx = f.At(1, 0, 0),
                   by = f.At(0, 1, 0);
    CSolvElemSurface* s = surface.get();
    // Each face takes the vertex it leaves out as its reference, which is sure to lie on the
    // body's side.
    CSolvElemSurface::AddTriangle(apex, b0, bx, by, s);
    CSolvElemSurface::AddTriangle(by, apex, b0, bx, s);
    CSolvElemSurface::AddTriangle(bx, apex, b0, by, s);
    CSolvElemSurface::AddTriangle(b0, apex, bx, by, s);
    Add(block, std::move(surface));
}

void BuildPyramidSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The apex stands above the corner b00, not above the middle of the base, so two sides are
    // upright and two slant.
    const TPoint3D apex = f.At(0, 0, 1), b00 = f.At(0, 0, 0), b10 = f.At(1, 0, 0),
                   b01 = f.At(0, 1, 0), b11 = f.At(1, 1, 0);
    CSolvElemSurface* s = surface.get();
    // Two triangles for the base, then the upright faces x = 0 and y = 0, then the slanted faces
    // above the edges b10 b11 and b01 b11. References are corners off the face in question.
    CSolvElemSurface::AddTriangle(apex, b00, b10, b11, s);
    CSolvElemSurface::AddTriangle(apex, b00, b11, b01, s);
    CSolvElemSurface::AddTriangle(b10, b00, b01, apex, s);
    CSolvElemSurface::AddTriangle(b01, b00, b10, apex, s);
    CSolvElemSurface::AddTriangle(b00, apex, b10, b11, s);
    CSolvElemSurface::AddTriangle(b00, apex, b01, b11, s);
    Add(block, std::move(surface));
}

void BuildInclinedBlockSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    const CPreprocObj* object = fragment.GetObject();
    const auto* shape = object && object->GetComponent()
                            ? DynamicDowncast<CGeom_IBlock>(object->GetComponent()->GetGeometry())
                            : nullptr;
    if (!shape)
        return;
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    // Read before the null test below; the frame's default axes keep the index valid when
    // NewSurface gave nothing.
    const int az = f.axis[2];
    const double height = f.last[az] - f.first[az];
    const double t = shape->GetThickness();
    // The height divides the thickness next, so a flat or undefined height has to stop here.
    if (!surface || !std::isfinite(t) || !(height > 0.0))
        return;
    // Thickness as a fraction of the height, the unit At works in: 2 over a height of 10 gives
    // 0.2, which puts b at 0.2 and d at 0.8 before snapping.
    const double ft = t / height;
    // The offset corners stand on the nearest line of the grid across the slab.
    const CGridNodesArray& zAxis = block.m_pGrid->GetAxis(az);
    auto snap = [&](TPoint3D p)
    {
        // Moves the point across the slab alone and leaves it where it is when no line is found.
        // The corners a and c need no snapping, as they come from the fragment's own nodes.
        const int nearest = zAxis.FindNearest(p[az], ~0);
        if (nearest >= 0)
            p[az] = zAxis.GetCoordinate(nearest);
        return p;
    };
    TPoint3D a[2], b[2], c[2], d[2];
    // x picks the end of the slab. At local y = 0 a is the lower and b the upper corner, at y = 1
    // d is the lower and c the upper one, so a b c d goes round the section in order.
    for (int x = 0; x < 2; ++x)
    {
        a[x] = f.At(x, 0, 0);
        b[x] = snap(f.At(x, 0, ft));
        c[x] = f.At(x, 1, 1);
        d[x] = snap(f.At(x, 1, 1 - ft));
    }
    CSolvElemSurface* s = surface.get();
    // Two ends, then the lower face a d, the upper face b c, and the closing faces at y = 0 and y
    // = 1. Each reference is a corner from the opposite face.
    AddQuad(s, a[1], a[0], b[0], c[0], d[0]);
    AddQuad(s, a[0], a[1], b[1], c[1], d[1]);
    AddQuad(s, b[0], a[0], a[1], d[1], d[0]);
    AddQuad(s, a[0], b[0], b[1], c[1], c[0]);
    AddQuad(s, c[0], a[0], a[1], b[1], b[0]);
    AddQuad(s, a[0], c[0], c[1], d[1], d[0]);
    Add(block, std::move(surface));
}

void BuildCylinderSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The signs of the frame are not needed, since the shape is the same when turned end for end.
    const int ax = f.axis[0], ay = f.axis[1], az = f.axis[2];
    int range[6];
    fragment.GetNodeIndices(range);
    // As many slices as the fragment has cells along the axis, so nodes 4 to 9 give 5, and at
    // least one. They are equal in height and need not fall on the grid lines.
    const int slices = std::max(1, range[2 * az + 1] - range[2 * az]);
    // Separate radii for the two axes, so a box that is not square gives an elliptical cylinder.
    const double cx = (f.first[ax] + f.last[ax]) / 2, rx = (f.last[ax] - f.first[ax]) / 2;
    const double cy = (f.first[ay] + f.last[ay]) / 2, ry = (f.last[ay] - f.first[ay]) / 2;
    auto point = [&](double angle, double z)
    {
        TPoint3D p;
        p[ax] = cx + rx * std::cos(angle);
        p[ay] = cy + ry * std::sin(angle);
        p[az] = z;
        return p;
    };
    auto centre = [&](double z)
    {
        TPoint3D p;
        p[ax] = cx;
        p[ay] = cy;
        p[az] = z;
        return p;
    };
    const double z0 = f.first[az], z1 = f.last[az];
    CSolvElemSurface* s = surface.get();
    for (int slice = 0; slice < slices; ++slice)
    {
        // The top of a slice and the bottom of the next come from the same expression, multiplied
        // before dividing, so neighbouring slices meet at identical coordinates without a gap.
        const double bottom = z0 + (z1 - z0) * slice / slices;
        const double top = z0 + (z1 - z0) * (slice + 1) / slices;
        for (int i = 0; i < kSegments; ++i)
        {
            const double a0 = i * std::numbers::pi / 8, a1 = (i + 1) * std::numbers::pi / 8;
            // The point half a turn away lies across the axis, on the body's side of both
            // triangles of this panel.
            const TPoint3D opposite = point((i + 8) * std::numbers::pi / 8, bottom);
            CSolvElemSurface::AddTriangle(opposite, point(a0, bottom), point(a1, bottom),
                                          point(a0, top), s);
            CSolvElemSurface::AddTriangle(opposite, point(a0, top), point(a1, bottom),
                                          point(a1, top), s);
            // The end discs are made once, the lower with the first slice and the upper with the
            // last; a single slice makes both. The centre of the other end is the reference. Five
            // slices give 5 * 16 * 2 + 32 = 192 triangles.
            if (slice == 0)
                CSolvElemSurface::AddTriangle(centre(z1), centre(z0), point(a0, z0),
                                              point(a1, z0), s);
            if (slice == slices - 1)
                CSolvElemSurface::AddTriangle(centre(z0), centre(z1), point(a0, z1),
                                              point(a1, z1), s);
        }
    }
    Add(block, std::move(surface));
}

void BuildCapSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    const int ax = f.axis[0], ay = f.axis[1], az = f.axis[2];
    const double cx = (f.first[ax] + f.last[ax]) / 2, rx = (f.last[ax] - f.first[ax]) / 2;
    const double cy = (f.first[ay] + f.last[ay]) / 2, ry = (f.last[ay] - f.first[ay]) / 2;
    const bool rising = f.sign[2] > 0;
    const double base = rising ? f.first[az] : f.last[az];
    // Negative for a cap that points down the global axis: first 2 and last 5 give base 5, height
    // -3 and an apex at 2. The formulas below then serve both directions.
    const double height = rising ? f.last[az] - f.first[az] : f.first[az] - f.last[az];
    auto point = [&](int meridian, int ring)
    {
        // Meridian is the angle round the axis and ring the elevation: cos(phi) shrinks the radii
        // to nothing at the apex while sin(phi) lifts the point from the base to the full height.
        const double theta = meridian * std::numbers::pi / 8;
        const double phi = ring * std::numbers::pi / 16;
        TPoint3D p;
        p[ax] = cx + std::cos(phi) * rx * std::cos(theta);
        p[ay] = cy + std::cos(phi) * ry * std::sin(theta);
        p[az] = base + std::sin(phi) * height;
        return p;
    };
    TPoint3D baseCentre, apex;
    baseCentre[ax] = apex[ax] = cx;
    baseCentre[ay] = apex[ay] = cy;
    baseCentre[az] = base;
    apex[az] = base + height;
    CSolvElemSurface* s = surface.get();
    for (int i = 0; i < kSegments; ++i)
    {
        // next may reach 16, which point turns into a full circle back to the first meridian; no
        // wrapping is needed there.
        const int next = i + 1, opposite = (i + 8) % kSegments;
        // The flat base, one triangle per segment, seen from the apex as the body's side.
        CSolvElemSurface::AddTriangle(apex, baseCentre, point(i, 0), point(next, 0), s);
        // Bands between rings 0 and 7, two triangles each. The last ring is joined to the apex
        // below, where a quad would shrink to a triangle. A segment has 1 + 7 * 2 + 1 = 16
        // triangles, the cap 256.
        for (int j = 0; j + 1 < kRings; ++j)
        {
            const TPoint3D away = point(opposite, j);
            CSolvElemSurface::AddTriangle(away, point(i, j), point(next, j), point(i, j + 1), s);
            CSolvElemSurface::AddTriangle(away, point(i, j + 1), point(next, j),
                                          point(next, j + 1), s);
        }
        CSolvElemSurface::AddTriangle(point(opposite, 0), point(i, kRings - 1),
                                      point(next, kRings - 1), apex, s);
    }
    Add(block, std::move(surface));
}

void BuildDiskSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TShapeFrame f;
    auto surface = NewSurface(block, fragment, f);
    if (!surface)
        return;
    // The object's own box gives the position, not the grid nodes; the frame serves here for the
    // axes alone. The object is known to exist because NewSurface succeeded.
    const TBox3D& box = fragment.GetObject()->m_box;
    const int ax = f.axis[0], ay = f.axis[1], az = f.axis[2];
    const double cx = (box.min[ax] + box.max[ax]) / 2, rx = (box.max[ax] - box.min[ax]) / 2;
    const double cy = (box.min[ay] + box.max[ay]) / 2, ry = (box.max[ay] - box.min[ay]) / 2;
    // The disk gets a small thickness of its own, 1 % of the smaller radius on either side: radii
    // 50 and 40 give 0.4, so a flat box becomes 0.8 thick.
    const double w = 0.01 * std::min(rx, ry);
    const double low = box.min[az] - w, high = box.max[az] + w;
    // One test covers six values, as a single infinite or undefined term makes the whole sum so.
    if (!std::isfinite(cx + cy + rx + ry + low + high))
        return;
    auto point = [&](int i, double z)
    {
        const double angle = i * std::numbers::pi / 8;
        TPoint3D p;
        p[ax] = cx + rx * std::cos(angle);
        p[ay] = cy + ry * std::sin(angle);
        p[az] = z;
        return p;
    };
    TPoint3D bottom, top;
    bottom[ax] = top[ax] = cx;
    bottom[ay] = top[ay] = cy;
    bottom[az] = low;
    top[az] = high;
    CSolvElemSurface* s = surface.get();
    // Four triangles per segment: a slice of each flat side, referred to the other side's centre,
    // and two for the narrow rim, referred to the point half a turn away.
    for (int i = 0; i < kSegments; ++i)
    {
        const int next = i + 1;
        const TPoint3D opposite = point((i + 8) % kSegments, low);
        CSolvElemSurface::AddTriangle(top, bottom, point(i, low), point(next, low), s);
        CSolvElemSurface::AddTriangle(bottom, top, point(i, high), point(next, high), s);
        CSolvElemSurface::AddTriangle(opposite, point(i, low), point(next, low), point(i, high), s);
        CSolvElemSurface::AddTriangle(opposite, point(i, high), point(next, low),
                                      point(next, high), s);
    }
    // Outlines of the two rims, 32 edges; the lines between segments are not added.
    for (int i = 0; i < kSegments; ++i)
    {
        AddEdge(*s, point(i, low), point(i + 1, low));
        AddEdge(*s, point(i, high), point(i + 1, high));
    }
    Add(block, std::move(surface));
}

namespace
{
/// An approximation box as node index ranges of the block's grid (first and last node per
/// axis) and whether it still stands.
struct TNodeBox
{
    // Cells run from first up to but not including last, so a box with first equal to last on an
    // axis is empty.
    int first[3] = {};
    int last[3] = {};
    bool live = true;
};

bool Overlaps(const TNodeBox& a, const TNodeBox& b)
{
    // Boxes that merely touch do not overlap: nodes 0 to 3 and 3 to 5 share a node but no cell.
    // One axis apart is enough.
    for (int k = 0; k < 3; ++k)
        if (a.first[k] >= b.last[k] || b.first[k] >= a.last[k])
            return false;
    return true;
}

/// Earlier boxes keep their cells: a later box that overlaps one is replaced by its parts
/// outside it, appended at the end of the list.
void RemoveOverlaps(std::vector<TNodeBox>& boxes)
{
    // Indices and a size read afresh on each pass, since the list grows inside the loop. Parts
    // appended there are checked against the remaining boxes in their turn.
    for (std::size_t e = 0; e < boxes.size(); ++e)
    {
        if (!boxes[e].live)
            continue;
        for (std::size_t f = e + 1; f < boxes.size(); ++f)
        {
            if (!boxes[f].live || !Overlaps(boxes[e], boxes[f]))
                continue;
            // Copies, not references: push_back may move the list's storage while the parts are
            // being cut.
            const TNodeBox inner = boxes[e];
            // Below and above on x, y, z in turn, each within the overlap of the axes before.
            TNodeBox rest = boxes[f];
            // The box is marked rather than erased, which keeps the indices of both loops valid;
            // readers of the list must skip such entries.
            boxes[f].live = false;
            // With the earlier box at 2 to 4 on every axis and the later at 0 to 6, x gives the
            // slabs 0 to 2 and 4 to 6, y two more within x 2 to 4, and z the last two: six parts
            // that do not overlap.
            for (int k = 0; k < 3; ++k)
            {
                if (rest.first[k] < inner.first[k])
                {
                    TNodeBox part = rest;
                    part.last[k] = inner.first[k];
                    boxes.push_back(part);
                }
                if (rest.last[k] > inner.last[k])
                {
                    TNodeBox part = rest;
                    part.first[k] = inner.last[k];
                    boxes.push_back(part);
                }
                // Narrowing rest to the overlap keeps the next axis from cutting cells already
                // handed out. After z, rest is the common part itself and is dropped, since the
                // earlier box owns it.
                rest.first[k] = std::max(rest.first[k], inner.first[k]);
                rest.last[k] = std::min(rest.last[k], inner.last[k]);
            }
        }
    }
}

/// The body's approximation boxes as node ranges of the block's grid, each at least one cell
/// thick and within the fragment's nodes.
std::vector<TNodeBox> SnapBoxes(const CSolvElemsContainer& block, const CPreprocObj& object,
                                const std::vector<TBox3D>& boxes, const int (&range)[6])
{
    std::vector<TNodeBox> out;
    for (const TBox3D& local : boxes)
    {
        TBox3D placed;
        // A rotation can swap low and high, so the box is set anew from the two transformed
        // corners.
        placed.SetCorners(object.m_transform.TransformPoint(local.min),
                          object.m_transform.TransformPoint(local.max));
        TNodeBox box;
        bool usable = true;
        for (int k = 0; k < 3 && usable; ++k)
        {
            const CGridNodesArray& axis = block.m_pGrid->GetAxis(k);
            const int lo = range[2 * k], hi = range[2 * k + 1];
            int a = axis.FindNearest(placed.min[k], ~0);
            int b = axis.FindNearest(placed.max[k], ~0);
            // A line with no node to offer, or a fragment without cells on this axis, rules the
            // box out.
            if (a < 0 || b < 0 || hi <= lo)
            {
                usable = false;
                break;
            }
            if (a == b)
            {
                // One cell at least: move the end that lies farther from the shared node.
                const double at = axis.GetCoordinate(a);
                // Lines at 0, 1, 2 and a box from 0.9 to 1.3 give node 1 twice; the upper end is
                // farther off, 0.3 against 0.1, so the box becomes nodes 1 to 2. A tie also grows
                // upwards.
                if (std::abs(placed.min[k] - at) > std::abs(placed.max[k] - at))
                    a = a - 1;
                else
                    b = b + 1;
            }
            // Brings back an index that stepped past the fragment's nodes. A box wholly outside
            // collapses onto one node and is dropped by the next test.
            box.first[k] = std::clamp(a, lo, hi);
            box.last[k] = std::clamp(b, lo, hi);
            usable = box.first[k] < box.last[k];
        }
        if (usable)
            out.push_back(box);
    }
    return out;
}

/// The imported body's boxes over the block's cells, sharing the component's set by volume.
void BuildImportedBodyBoxes(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                            CNodeObj& body, IImportedBodies& owners)
{
    std::vector<TBox3D> local;
    CGridNode* nodes[6];
    // The caller has already made sure of the object and the block's grid.
    const CPreprocObj& object = *fragment.GetObject();
    if (!owners.GetApproxBoxes(body, local) || !GetFragmentNodes(fragment, nodes))
        return;
    int range[6];
    for (int face = 0; face < 6; ++face)
        range[face] = nodes[face]->m_nIndex;
    std::vector<TNodeBox> boxes = SnapBoxes(block, object, local, range);
    // Must come before the volumes are summed, or shared cells would count twice and the shares
    // would be too small.
    RemoveOverlaps(boxes);
    auto volumeOf = [&](const TNodeBox& box)
    {
        double v = 1.0;
        for (int k = 0; k < 3; ++k)
        {
            const CGridNodesArray& axis = block.m_pGrid->GetAxis(k);
            v *= axis.GetCoordinate(box.last[k]) - axis.GetCoordinate(box.first[k]);
        }
        return v;
    };
    double sum = 0.0;
    for (const TNodeBox& box : boxes)
        if (box.live)
            sum += volumeOf(box);
    // Reported even when it is zero, before the early return below.
    owners.SetGridVolume(body, sum);
    // The sum divides each share, so nothing is built from an empty or undefined volume.
    if (!(sum > 0.0))
        return;
    for (const TNodeBox& box : boxes)
    {
        if (!box.live)
            continue;
        CGridNode* boxNodes[6];
        for (int k = 0; k < 3; ++k)
        {
            const CGridNodesArray& axis = block.m_pGrid->GetAxis(k);
            boxNodes[2 * k] = &axis.GetAt(box.first[k]);
            boxNodes[2 * k + 1] = &axis.GetAt(box.last[k]);
        }
        // Shares follow volume: boxes of 2 and 6 get 0.25 and 0.75. The shares of the standing
        // boxes add up to 1.
        ObjRefHolder<CModelProps> clone = CloneForElement(object, volumeOf(box) / sum);
        if (!clone)
            continue;
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, clone.Get(), boxNodes));
        // A set with heat power gets its companion over the same nodes, after the box itself and
        // from the already scaled clone.
        if (HasHeatPowerProp(*clone))
            AddHeatSourceCompanion(block, fragment, *clone, boxNodes);
    }
}
} // namespace

void BuildArbitraryElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    // The facets belong to the object that owns the component (an imported body, a blower,
    // data-centre equipment), in the component's own frame.
    const CPreprocObj* object = fragment.GetObject();
    CCompObj* component = object ? object->GetComponent() : nullptr;
    // Facets and edges are asked of this parent, while the property set and the placement come
    // from the component and its object.
    CGroupObj* owner = component ? component->GetParent() : nullptr;
    if (!owner)
        return;
    IImportedBodies& owners = TRegistry<IImportedBodies>::Get();
    const int facets = owners.GetFacetCount(*owner);
    CGridNode* nodes[6];
    // GetFragmentNodes stays last in the test because it fills the nodes used for the surface just
    // below.
    if (facets <= 0 || !component->GetProps() || !block.m_pGrid ||
        !GetFragmentNodes(fragment, nodes))
        return;
    auto surface = std::make_unique<CSolvElemSurface>(&fragment, component->GetProps(), nodes);
    const CTransform& placement = object->m_transform;
    const TAxesOrientation& turn = placement.GetOrientation();
    // Overwrites the point with its place on the grid, shift included, so it must run once per
    // point.
    auto place = [&](double(&p)[3])
    {
        const TPoint3D q = placement.TransformPoint(TPoint3D{p[0], p[1], p[2]});
        for (int k = 0; k < 3; ++k)
            p[k] = q[k];
    };
    surface->m_facets.reserve(static_cast<std::size_t>(facets));
    for (int i = 0; i < facets; ++i)
    {
        SurfaceFacet facet;
        facet.kind = 2;
        if (!owners.GetFacet(*owner, i, facet))
            continue;
        TPoint3D normal{facet.normal[0], facet.normal[1], facet.normal[2]};
        // A normal is a direction: it takes the turn of the placement without the shift that the
        // vertices get.
        turn.Apply(normal, normal);
        for (int k = 0; k < 3; ++k)
            facet.normal[k] = normal[k];
        for (auto& vertex : facet.vertices)
            place(vertex);
        surface->m_facets.push_back(facet);
    }
    const int edges = owners.GetEdgeCount(*owner);
    for (int i = 0; i < edges; ++i)
    {
        SurfaceEdge edge;
        // Edges with a flag set are left out of the outline, as are those the owner cannot supply.
        if (!owners.GetEdge(*owner, i, edge) || edge.flag != 0)
            continue;
        place(edge.ends[0]);
        place(edge.ends[1]);
        surface->m_edges.push_back(edge);
    }
    // Set while the surface is still owned here; the pointer is empty after the move below.
    surface->m_bCutField = owners.CutsFlowField(*owner);
    block.AddElement(std::move(surface));
    // Other owners, such as a blower, end with the surface; an imported body also gets its boxes.
    if (owners.IsImportedBody(*owner))
        BuildImportedBodyBoxes(block, fragment, *owner, owners);
}
