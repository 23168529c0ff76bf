// Solver elements: ranges, the kind queries and the drawing record of every element kind.
#include "grid/elements/CSolvElem.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemNonRect.h"

#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include <cmath>

// Implements the elements of a solver grid. An element borrows six grid nodes, whose indices give
// its cell range and whose coordinates give its box. Kind queries read the element's own property
// set, while object and component are reached through the source fragment. Drawing goes through a
// shape's FillDrawRecord, which lets FillDrawRecordBase decide visibility and copy coordinates
// before it adds shape, axis and orientation. Cut shapes derive the last two from the magnitudes
// and signs of the cut normal's components. Surface elements are not drawn and gather triangles
// through AddTriangle instead.
IMPLEMENT_DYNAMIC(CSolvElem, CObject)
IMPLEMENT_DYNAMIC(CSolvElemBox, CSolvElem)
IMPLEMENT_DYNAMIC(CSolvElemPlate, CSolvElem)
IMPLEMENT_DYNAMIC(CSolvElemSurface, CSolvElem)
IMPLEMENT_DYNAMIC(CSolvElemNonRect, CSolvElem)
IMPLEMENT_DYNAMIC(CSolvElemPrism, CSolvElemNonRect)
IMPLEMENT_DYNAMIC(CSolvElemTetrahedron, CSolvElemNonRect)
IMPLEMENT_DYNAMIC(CSolvElemPyramid, CSolvElemNonRect)
IMPLEMENT_DYNAMIC(CSolvElemHeptahedron, CSolvElemNonRect)
IMPLEMENT_DYNAMIC(CSolvElemBaffle, CSolvElemNonRect)

CSolvElem::CSolvElem(CApproxFragmentObj* source, CModelProps* props,
                     CGridNode* const (&nodes)[6])
    : m_pSource(source), m_props(props)
{
    // The pointers are copied, so the caller's array may be a local one, but the nodes themselves
    // must outlive the element.
    for (int face = 0; face < 6; ++face)
        m_nodes[face] = nodes[face];
}

CSolvElem::~CSolvElem() = default;

CPreprocObj* CSolvElem::GetObject() const
{
    return m_pSource ? m_pSource->GetObject() : nullptr;
}

CCompObj* CSolvElem::GetComponent() const
{
    const CPreprocObj* object = GetObject();
    return object ? object->GetComponent() : nullptr;
}

int CSolvElem::GetPropsKind() const
{
    return m_props ? m_props->GetTypeCode() : -1;
}

bool CSolvElem::TestKindFlag6() const
{
    return HasKindFlag(GetPropsKind(), PROPS_KIND_ELEMENT);
}

bool CSolvElem::IsEnclosureSideElement() const
{
    return m_props && IsEnclosureSideKind(GetPropsKind());
}

bool CSolvElem::HasEmissivity() const
{
    return m_props && HasEmissivityProp(*m_props);
}

void CSolvElem::GetCellIndexRange(int (&out)[6]) const
{
    // Indices number grid lines, not cells: low 3 and high 5 cover the two cells 3 and 4. A
    // missing node gives -1.
    for (int face = 0; face < 6; ++face)
        out[face] = m_nodes[face] ? m_nodes[face]->m_nIndex : -1;
}

TBox3D CSolvElem::GetBox() const
{
    TBox3D box;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A missing node reads as coordinate 0 here, so the box alone can't show that a node is
        // absent; the index range can.
        box.min[axis] = m_nodes[2 * axis] ? m_nodes[2 * axis]->m_coordinate : 0.0;
        box.max[axis] = m_nodes[2 * axis + 1] ? m_nodes[2 * axis + 1]->m_coordinate : 0.0;
    }
    return box;
}

bool CSolvElem::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    return FillDrawRecordBase(record);
}

bool CSolvElem::FillDrawRecordBase(TSolvElemDrawRecord& record) const
{
    if (m_nPcbCell)
        return false;
    // The component is looked up through this same object, so the null test on the component below
    // also covers the later read of the object's sunlit mark.
    const CPreprocObj* object = GetObject();
    const CCompObj* component = GetComponent();
    if (!component)
        return false;
    // Elements that carry another kind than their component (solar loads, the solids made
    // from compact kinds) are not drawn, except for the kinds drawn through their solids.
    const int componentKind = component->GetProps() ? component->GetProps()->GetTypeCode() : -1;
    // A component without properties counts as kind -1, which equals the kind of an element
    // without properties, so such a pair passes this test.
    if (GetPropsKind() != componentKind && componentKind != PROPS_RES &&
        componentKind != PROPS_THV && componentKind != PROPS_NUL)
        return false;
    if (component->HasFlags(NODE_HIDDEN))
        return false;
    // Every refusal comes before this first write, so a refused record keeps the values it was
    // created with.
    record.wireframe = component->HasFlags(NODE_WIREFRAME) ? 1 : 0;
    record.sunlit = object->m_nSunlit ? 1 : 0;
    for (int face = 0; face < 6; ++face)
        record.coords[face] = m_nodes[face] ? m_nodes[face]->m_coordinate : 0.0;
    return true;
}

bool CSolvElemBox::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    if (!FillDrawRecordBase(record))
        return false;
    record.shape = 0;
    record.planar = 0;
    record.axis = 0;
    record.orientation = 0;
    // The element's own kind, which can differ from the component's for the kinds exempted in the
    // base test.
    record.propsKind = GetPropsKind();
    return true;
}

CSolvElemPlate::CSolvElemPlate(CApproxFragmentObj* source, CModelProps* props,
                               CGridNode* const (&nodes)[6], int normalAxis)
    : CSolvElem(source, props, nodes), m_nNormalAxis(normalAxis)
{
}

bool CSolvElemPlate::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    if (!FillDrawRecordBase(record))
        return false;
    record.shape = 1;
    record.planar = 1;
    record.axis = m_nNormalAxis;
    record.orientation = 0;
    record.propsKind = GetPropsKind();
    return true;
}

// ---- Cut shapes -------------------------------------------------------------------------

namespace
{
/// The two axes after `axis`, taken cyclically.
int FirstAfter(int axis)
{
    // For axis 2 this gives 0 and SecondAfter gives 1, matching the (z; x, y) order of in-plane
    // axes.
    return (axis + 1) % 3;
}

int SecondAfter(int axis)
{
    return (axis + 2) % 3;
}

int Bit(bool set, int value)
{
    return set ? value : 0;
}
} // namespace

CSolvElemNonRect::CSolvElemNonRect(CApproxFragmentObj* source, CModelProps* props,
                                   CGridNode* const (&nodes)[6], const double (&cutNormal)[3])
    : CSolvElem(source, props, nodes), m_cutNormal{cutNormal[0], cutNormal[1], cutNormal[2]}
{
}

bool CSolvElemNonRect::FillCutDrawRecord(TSolvElemDrawRecord& record, int shape, int axis,
                                         int orientation) const
{
    if (!FillDrawRecordBase(record))
        return false;
    record.shape = shape;
    record.planar = 0;
    record.axis = axis;
    record.orientation = orientation;
    record.propsKind = GetPropsKind();
    return true;
}

bool CSolvElemNonRect::IsOneCell(int axis) const
{
    int range[6];
    GetCellIndexRange(range);
    return range[2 * axis + 1] - range[2 * axis] == 1;
}

bool CSolvElemNonRect::IsOneCellWhereCut() const
{
    // A component of exactly 0 means the cut plane runs parallel to that axis, so the length there
    // is free. With normal (0.6, 0.8, 0) only x and y must be one cell.
    for (int axis = 0; axis < 3; ++axis)
        if (m_cutNormal[axis] != 0.0 && !IsOneCell(axis))
            return false;
    return true;
}

namespace
{
/// The axis of a prism or baffle: the component of the cut normal with the smallest
/// magnitude (ties as the comparisons fall).
int SmallestComponentAxis(const double (&n)[3])
{
    const double ax = std::fabs(n[0]);
    const double ay = std::fabs(n[1]);
    const double az = std::fabs(n[2]);
    // The smaller of y and z is found first and then compared with x. For (0.6, -0.8, 0) z wins
    // and the axis is 2; x wins a tie with that smaller one, and z wins a tie with y.
    if (az > ay)
        return ax > ay ? 1 : 0;
    return ax > az ? 2 : 0;
}

/// The axis of a pyramid: the component with the largest magnitude.
int LargestComponentAxis(const double (&n)[3])
{
    const double ax = std::fabs(n[0]);
    const double ay = std::fabs(n[1]);
    const double az = std::fabs(n[2]);
    // For (0.3, -0.9, 0.3) y beats z and then x, giving axis 1. On ties z goes before y, and x
    // before both.
    if (ay > az)
        return ay > ax ? 1 : 0;
    return az > ax ? 2 : 0;
}

int InPlaneOrientation(const double (&n)[3], int axis)
{
    // Gives 0 to 3 from the signs on the two other axes. For axis 2 and normal (0.6, -0.8, 0), x
    // adds nothing and y adds 2. A zero component counts as positive.
    return Bit(n[FirstAfter(axis)] < 0, 1) + Bit(n[SecondAfter(axis)] < 0, 2);
}
} // namespace

bool CSolvElemPrism::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    const int axis = SmallestComponentAxis(m_cutNormal);
    return FillCutDrawRecord(record, 5, axis, InPlaneOrientation(m_cutNormal, axis));
}

CSolvElemPrism::CSolvElemPrism(CApproxFragmentObj* source, CModelProps* props,
                               CGridNode* const (&nodes)[6], const double (&cutNormal)[3],
                               int variant)
    : CSolvElemNonRect(source, props, nodes, cutNormal), m_nVariant(variant)
{
}

bool CSolvElemPrism::IsSingleCellAcrossCut() const
{
    // A prism with a variant passes whatever its cell counts are; only variant 0 is measured.
    return m_nVariant != 0 || IsOneCellWhereCut();
}

bool CSolvElemBaffle::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    const int axis = SmallestComponentAxis(m_cutNormal);
    return FillCutDrawRecord(record, 6, axis, InPlaneOrientation(m_cutNormal, axis));
}

bool CSolvElemTetrahedron::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    // One bit per negative component, so normal (-1, 1, -1) gives 1 + 4 = 5. The three signs tell
    // all eight corners apart, and the axis stays 0.
    const double(&n)[3] = m_cutNormal;
    return FillCutDrawRecord(record, 2, 0,
                             Bit(n[0] < 0, 1) + Bit(n[1] < 0, 2) + Bit(n[2] < 0, 4));
}

bool CSolvElemTetrahedron::IsSingleCellAcrossCut() const
{
    return IsOneCell(0) && IsOneCell(1) && IsOneCell(2);
}

bool CSolvElemHeptahedron::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    // The sign tests are the reverse of the tetrahedron's, so the same normal gives the
    // complementary code: (-1, 1, -1) yields 2 here and 5 there. A zero component sets its bit
    // here.
    const double(&n)[3] = m_cutNormal;
    return FillCutDrawRecord(record, 4, 0,
                             Bit(n[0] >= 0, 1) + Bit(n[1] >= 0, 2) + Bit(n[2] >= 0, 4));
}

bool CSolvElemHeptahedron::IsSingleCellAcrossCut() const
{
    return IsOneCell(0) && IsOneCell(1) && IsOneCell(2);
}

bool CSolvElemPyramid::FillDrawRecord(TSolvElemDrawRecord& record) const
{
    // The in-plane signs give 0 to 3, and a negative component on the axis itself adds 4. Normal
    // (0.3, -0.9, 0.3) has axis 1 and orientation 4.
    const int axis = LargestComponentAxis(m_cutNormal);
    return FillCutDrawRecord(record, 3, axis,
                             InPlaneOrientation(m_cutNormal, axis) + Bit(m_cutNormal[axis] < 0, 4));
}

bool CSolvElemPyramid::IsSingleCellAcrossCut() const
{
    return IsOneCell(0) && IsOneCell(1) && IsOneCell(2);
}

void CSolvElemSurface::AddTriangle(const TPoint3D& reference, const TPoint3D& a,
                                   const TPoint3D& b, const TPoint3D& c,
                                   CSolvElemSurface* surface)
{
    if (!surface)
        return;
    // Rounding to float comes first, so the normal is computed from the same vertices that are
    // stored.
    float v[3][3];
    for (int k = 0; k < 3; ++k)
    {
        v[0][k] = static_cast<float>(a[k]);
        v[1][k] = static_cast<float>(b[k]);
        v[2][k] = static_cast<float>(c[k]);
    }
    const float u[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float w[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                  u[0] * w[1] - u[1] * w[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle without area has length 0; it skips the division, keeps a zero normal and is
    // still appended in the given order.
    if (length > 0.0f)
        for (float& component : n)
            component /= length;
    // With a unit normal this is the signed distance from the reference to the triangle's plane,
    // negative when the normal points towards the reference.
    double towards = 0.0;
    for (int k = 0; k < 3; ++k)
        towards += (v[0][k] - reference[k]) * n[k];
    int second = 1, third = 2;
    // The tolerance keeps the given order when the reference lies practically in the plane, where
    // the sign would be rounding noise.
    if (towards < -1e-5)
    {
        for (float& component : n)
            component = -component;
        // Swapping b and c along with the flip keeps the vertex order right-handed about the
        // normal. For a (0,0,0), b (1,0,0), c (0,1,0) and reference (0,0,2), the distance is -2,
        // so the normal becomes -z and the order a, c, b.
        std::swap(second, third);
    }
    SurfaceFacet facet;
    for (int k = 0; k < 3; ++k)
    {
        facet.vertices[0][k] = v[0][k];
        facet.vertices[1][k] = v[second][k];
        facet.vertices[2][k] = v[third][k];
        facet.normal[k] = n[k];
    }
    surface->m_facets.push_back(facet);
}
