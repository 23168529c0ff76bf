// CPlotComponent: a component part of a plot file.
#include "viewer/fields/CPlotComponent.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CScalarValidityMask.h"
#include "viewer/fields/CSurfaceCursor.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Type names are string 2800 + type code.
constexpr unsigned int kTypeNameBase = 2800;

// The corner of the box with corner code `code` (bit 0 upper X, bit 1 upper Y, bit 2 upper Z).
TPoint3D Corner(const TPoint3D& lower, const TPoint3D& upper, int code)
{
    // Code 5 (binary 101), for example, gives upper X, lower Y, upper Z.
    return {(code & 1) ? upper.x : lower.x, (code & 2) ? upper.y : lower.y,
            (code & 4) ? upper.z : lower.z};
}

// The corner code of in-plane corner `m` (bit 0 upper on the first in-plane axis, bit 1 on the
// second) on side `side` (0 lower, 1 upper) of shape axis `axis`.
int CornerCode(int axis, int m, int side)
{
    // The in-plane axes follow the shape axis cyclically, so for axis 1 they are Z, then X. Axis
    // 1, m = 1, side = 1 gives (1 << 2) | (1 << 1) = 6: lower X, upper Y, upper Z. GetFaceLayer
    // and GetSurfaceNodes rely on the same cycle.
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    return ((m & 1) << first) | (((m >> 1) & 1) << second) | (side << axis);
}

} // namespace

CPlotComponent::~CPlotComponent() = default;

CString CPlotComponent::GetTypeName(int type)
{
    // Codes outside 0 .. 22 fall back to kUnknown, which keeps the string number within 2800 ..
    // 2822.
    const int code = type >= 0 && type < kTypeCount ? type : kUnknown;
    return LoadResStringOr(kTypeNameBase + static_cast<unsigned int>(code), "Unknown");
}

// Checks the index box before it touches any member, sets what all types share, then leaves
// measure, corners and axis to the helper for the type.
bool CPlotComponent::Initialise(const CPlotDocContext* document, int type, int shapeCode,
                                const char* name, const int box[6], const CGrid& grid)
{
    // The indices come from the file: each must name a node of the grid, lower before upper.
    for (int axis = 0; axis < 3; ++axis)
    {
        // Equal indices pass: they describe a part lying in one grid plane, which InitialiseBox
        // turns into a flat part. GetLineCount counts node lines, so the last valid index is one
        // less.
        const int lo = box[2 * axis];
        const int hi = box[2 * axis + 1];
        if (lo < 0 || hi < lo || hi >= grid.GetLineCount(axis))
            return false;
    }
    m_type = type;
    // The grid, and the document below, are held by plain pointer and not owned, so both must
    // outlive the part. The document may be null, which ResolveStep and AddDeviceParam test; the
    // grid is used without a test.
    m_grid = &grid;
    m_name = name ? name : "";
    std::copy(box, box + 6, m_box);
    m_document = document;
    m_lower = grid.GetNodePoint(box[0], box[2], box[4]);
    m_upper = grid.GetNodePoint(box[1], box[3], box[5]);
    m_flat = false;
    m_onDomainBoundary = false;
    m_axis = 0;
    m_orientation = 0;
    // Both helpers append to the corner list, so it has to be empty before they run.
    m_corners.clear();
    // This range test needs the four special solid codes, 11 .. 14, to stay consecutive;
    // GetSurfaceNodes and DeriveSurfaceTemperature test them the same way.
    if (type >= kSolidPrism && type <= kSolidHeptahedron)
        return InitialiseSpecialSolid(shapeCode);
    InitialiseBox(shapeCode);
    return true;
}

bool CPlotComponent::InitialiseSpecialSolid(int shapeCode)
{
    // Prisms and pyramids have a shape axis, so their shape code carries axis and orientation; the
    // other two solids are fixed by one box corner alone.
    const bool axial = m_type == kSolidPrism || m_type == kSolidPyramid;
    int axis = 0;
    int orientation = 0;
    if (axial)
    {
        if (shapeCode < 16 || shapeCode > 63)
            return false;
        // The axis is the multiple of 16 and the orientation the remainder, both counted from 1.
        // Code 35 gives axis 35 / 16 - 1 = 1 (Y) and orientation 35 % 16 - 1 = 2. A remainder of 0
        // gives -1 and is refused.
        axis = shapeCode / 16 - 1;
        orientation = shapeCode % 16 - 1;
        // A prism has four possible right-angle corners in its cross-section; a pyramid has four
        // apex corners on either of two sides, hence eight.
        if (orientation < 0 || orientation > (m_type == kSolidPrism ? 3 : 7))
            return false;
    }
    else
    {
        if (shapeCode < 0 || shapeCode > 15)
            return false;
        orientation = shapeCode % 16 - 1;
        if (orientation < 0 || orientation > 7)
            return false;
    }
    // A special solid needs at least one cell on each axis, as the measures below are fractions of
    // the box's volume.
    for (int a = 0; a < 3; ++a)
        if (m_box[2 * a + 1] <= m_box[2 * a])
            return false;
    m_axis = axis;
    m_orientation = orientation;
    const double volume =
        (m_upper.x - m_lower.x) * (m_upper.y - m_lower.y) * (m_upper.z - m_lower.z);
    std::vector<int> codes;
    switch (m_type)
    {
    case kSolidPrism: // the right triangle at in-plane corner `orientation`, at both ends
        m_measure = volume / 2;
        // Flipping bit 0 or bit 1 of an in-plane corner gives its neighbour along the first or
        // second in-plane axis. Orientation 1 yields corners 1, 0 and 3; corner 2, diagonal to the
        // right angle, is left out.
        for (int side = 0; side < 2; ++side)
            for (const int m : {orientation, orientation ^ 1, orientation ^ 2})
                codes.push_back(CornerCode(axis, m, side));
        break;
    case kSolidTetrahedron: // a corner and its three neighbours
        m_measure = volume / 6;
        // Flipping one bit moves along one axis: orientation 5 gives corners 5, 4, 7 and 1.
        codes = {orientation, orientation ^ 1, orientation ^ 2, orientation ^ 4};
        break;
    case kSolidPyramid: // the base face, then the apex on the opposite face
    {
        m_measure = volume / 3;
        // Orientations 0 .. 3 put the base on the lower side of the axis, 4 .. 7 on the upper; the
        // remainder by 4 is the apex's in-plane corner. Orientation 6 has its base on the upper
        // side and its apex at in-plane corner 2 of the lower side.
        const int base = orientation < 4 ? 0 : 1;
        for (int m = 0; m < 4; ++m)
            codes.push_back(CornerCode(axis, m, base));
        codes.push_back(CornerCode(axis, orientation % 4, 1 - base));
        break;
    }
    default: // heptahedron: the box without corner `orientation`
        // Cutting off one corner removes a tetrahedron of a sixth of the volume.
        m_measure = volume * 5 / 6;
        for (int code = 0; code < 8; ++code)
            if (code != orientation)
                codes.push_back(code);
        break;
    }
    for (const int code : codes)
        m_corners.push_back(Corner(m_lower, m_upper, code));
    return true;
}

// Sets up every type other than the special solids. The first axis on which the box has a single
// plane becomes the normal, and the part is then flat.
void CPlotComponent::InitialiseBox(int shapeCode)
{
    // A cylinder takes its shape code as its axis, but a flat one gets the normal axis instead
    // further down.
    m_axis = m_type == kSolidCylinder ? shapeCode : 0;
    int normal = -1;
    for (int a = 0; a < 3 && normal < 0; ++a)
        if (m_box[2 * a] == m_box[2 * a + 1])
            normal = a;
    if (normal >= 0)
    {
        m_flat = true;
        m_axis = normal;
        const int plane = m_box[2 * normal];
        // The plane must be the grid's first or last one, and the grid must also report that face
        // as lying on the domain boundary; being at the edge of the grid is not enough.
        m_onDomainBoundary = (plane == 0 && m_grid->IsLowerFaceOnDomainBoundary(normal)) ||
                             (plane == m_grid->GetLineCount(normal) - 1 &&
                              m_grid->IsUpperFaceOnDomainBoundary(normal));
    }
    // Multiplying the extents of all axes but the normal gives a volume for a solid part and an
    // area for a flat one.
    m_measure = 1.0;
    for (int a = 0; a < 3; ++a)
        if (a != normal)
            m_measure *= m_upper[a] - m_lower[a];
    if (m_type == kSolidCylinder)
        m_measure *= std::numbers::pi / 4;
    // X outermost, Z innermost, lower before upper; the normal axis has one plane.
    for (int x = 0; x < (normal == 0 ? 1 : 2); ++x)
        for (int y = 0; y < (normal == 1 ? 1 : 2); ++y)
            for (int z = 0; z < (normal == 2 ? 1 : 2); ++z)
                m_corners.push_back(Corner(m_lower, m_upper, x | (y << 1) | (z << 2)));
}

// The mesh is made on first use and owned by the part; until then GetMesh returns null.
CComponentMesh& CPlotComponent::GetOrCreateMesh()
{
    if (!m_mesh)
        m_mesh = std::make_unique<CComponentMesh>();
    return *m_mesh;
}

void CPlotComponent::SetTimeStepCount(int count)
{
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // New steps get real, empty lists here, because resize alone would add null pointers. Lists
    // already present keep their values, and the resize after the loop can then only shorten.
    while (m_params.size() < n)
        m_params.push_back(std::make_unique<CDeviceParamValues>());
    m_params.resize(n);
}

void CPlotComponent::KeepOnlyStep(int step)
{
    if (step < 0 || step >= GetTimeStepCount())
    {
        SetTimeStepCount(1);
        return;
    }
    // The wanted list is moved out first, since clear deletes whatever the vector still owns.
    std::unique_ptr<CDeviceParamValues> kept = std::move(m_params[static_cast<std::size_t>(step)]);
    m_params.clear();
    m_params.push_back(std::move(kept));
}

// Turns a step argument into a valid index of m_params, or -1. The range test comes after -1 has
// been replaced, so it also covers a current step beyond this part's lists. With five lists and
// current step 3, -1 becomes 3; without a document it stays -1.
int CPlotComponent::ResolveStep(int step) const
{
    if (step == -1)
        step = m_document ? m_document->m_currentStep : -1;
    return step >= 0 && step < GetTimeStepCount() ? step : -1;
}

void CPlotComponent::BeginTimeStep(int step, int paramCount)
{
    CDeviceParamValues* list = GetDeviceParams(step);
    if (!list)
        return;
    list->Reserve(paramCount);
    // The first weight is the volume, 0 for a flat part; the second is the volume or the area.
    list->SetWeights(m_flat ? 0.0 : m_measure, m_measure);
}

void CPlotComponent::PrepareStep(int step, int /*surfaceVariableCount*/, int paramCount)
{
    // The file's count of surface records is not reserved: it may be anything, while a part
    // has at most one record per surface variable.
    BeginTimeStep(step, paramCount);
    // Device parameters are kept for each step, but m_results holds one step at a time. It is
    // therefore emptied even when BeginTimeStep found no list for the step.
    m_results.Clear();
}

// These counts must agree with the number of nodes GetSurfaceNodes produces, because
// FindSurfaceExtremes gives up when the two differ. Nodes on shared edges count once for each face
// they lie on.
std::int64_t CPlotComponent::GetSurfaceValueCount() const
{
    switch (m_type)
    {
    case kSolidPrism:
        // With L cells along the axis, the ends give 2 * 3 values and the two straight faces and
        // the slanted one 2 * (L + 1) each. L = 3 gives 6 + 24 = 30, the same as 6 * 3 + 12.
        return 6 * static_cast<std::int64_t>(m_box[2 * m_axis + 1] - m_box[2 * m_axis]) + 12;
    case kSolidTetrahedron:
        // Three right-angled faces and the slanted one, three nodes each.
        return 12;
    case kSolidPyramid:
        // Four nodes of the base and three on each of four triangles.
        return 16;
    case kSolidHeptahedron:
        // Three whole faces of four nodes, three cut faces of three, and the triangle of the cut:
        // 12 + 9 + 3.
        return 24;
    case kSolidSurface:
        return -1;
    default:
    {
        // The 64-bit type keeps the products below from overflowing int. A box of 2 x 3 x 4 nodes
        // gives 2 * (6 + 12 + 8) = 52. A flat part has both layers of its normal axis counted,
        // although they coincide.
        const std::int64_t nI = m_box[1] - m_box[0] + 1;
        const std::int64_t nJ = m_box[3] - m_box[2] + 1;
        const std::int64_t nK = m_box[5] - m_box[4] + 1;
        return 2 * (nI * nJ + nJ * nK + nK * nI);
    }
    }
}

std::array<int, 3> CPlotComponent::GetCornerNode(int code) const
{
    // Code 6 picks i0, j1, k1. This is the index counterpart of Corner and must use the same bits.
    return {m_box[(code & 1) ? 1 : 0], m_box[(code & 2) ? 3 : 2], m_box[(code & 4) ? 5 : 4]};
}

CPlotComponent::TFaceLayer CPlotComponent::GetFaceLayer(int group, int layer) const
{
    const int o = m_orientation;
    const auto bit = [](int code, int b) { return (code >> b) & 1; };
    switch (m_type)
    {
    case kSolidTetrahedron: // on the right-angle corner's side, without the opposite node
        if (layer != bit(o, group))
            return {false, -1};
        // The mask flips both axes other than the group's, which leads to the face corner diagonal
        // to the right angle. For o = 0 and group 1 it is 7 ^ 2 = 5, leaving corners 0, 1 and 4 of
        // the lower Y face.
        return {true, o ^ (7 ^ (1 << group))};
    case kSolidHeptahedron: // without the cut corner on its side
        return {true, layer == bit(o, group) ? o : -1};
    case kSolidPrism:
    {
        if (group == m_axis) // both ends, without the corner opposite the right angle
            return {true, CornerCode(m_axis, o ^ 3, layer)};
        // b is the bit of the in-plane corner code that belongs to this group's axis. Only the two
        // faces meeting at the right angle exist; the slanted face appended by GetSurfaceNodes
        // stands in for the other two.
        const int b = group == (m_axis + 1) % 3 ? 0 : 1;
        return {layer == bit(o, b), -1};
    }
    case kSolidPyramid:
    {
        const int base = o < 4 ? 0 : 1;
        const int apex = o % 4;
        // The base is the one full face across the axis; on the opposite side there is just the
        // apex point.
        if (group == m_axis)
            return {layer == base, -1};
        const int b = group == (m_axis + 1) % 3 ? 0 : 1;
        if (layer != bit(apex, b))
            return {false, -1};
        // Without the node on the apex's side of the axis and on the other in-plane side
        // away from the apex.
        const int m = (layer << b) | ((1 - bit(apex, 1 - b)) << (1 - b));
        // With axis Z and o = 0, the lower X face has m = 2 and leaves out corner 6, so corners 0,
        // 2 and the apex 4 remain.
        return {true, CornerCode(m_axis, m, 1 - base)};
    }
    default:
        return {true, -1};
    }
}

// The position of a node in the result is the index of its value in a surface record, so the order
// of faces, rows and columns here must not change on its own. DeriveSurfaceTemperature computes
// the same order arithmetically for boxes.
std::vector<std::array<int, 3>> CPlotComponent::GetSurfaceNodes() const
{
    std::vector<std::array<int, 3>> nodes;
    if (m_type == kSolidSurface)
        return nodes;
    // The node lines of each axis: all of the box's, but only the two ends across a special
    // solid (the file gives its single-cell cross-section), save along a prism's axis.
    const bool special = m_type >= kSolidPrism && m_type <= kSolidHeptahedron;
    std::vector<int> lines[3];
    for (int a = 0; a < 3; ++a)
    {
        const int lo = m_box[2 * a];
        const int hi = m_box[2 * a + 1];
        if (special && !(m_type == kSolidPrism && a == m_axis))
            lines[a] = {lo, hi};
        else
            for (int line = lo; line <= hi; ++line)
                lines[a].push_back(line);
    }
    const auto count = [&](int a) { return static_cast<int>(lines[a].size()); };
    const auto at = [&](int a, int n) { return lines[a][static_cast<std::size_t>(n)]; };
    // Per group: rows and columns, and the node of (column, row, layer).
    const int rows[3] = {count(2), count(0), count(1)};
    const int columns[3] = {count(1), count(2), count(0)};
    const auto node = [&](int group, int c, int r, int layer) -> std::array<int, 3>
    {
        switch (group)
        {
        case 0:
            return {m_box[layer], at(1, c), at(2, r)};
        case 1:
            return {at(0, r), m_box[2 + layer], at(2, c)};
        default:
            return {at(0, c), at(1, r), m_box[4 + layer]};
        }
    };
    for (int group = 0; group < 3; ++group)
        for (int layer = 0; layer < 2; ++layer)
        {
            const TFaceLayer face = GetFaceLayer(group, layer);
            if (!face.present)
                continue;
            // Initialise admits no negative index, so the node of three -1 matches nothing and a
            // complete layer loses no node.
            const std::array<int, 3> skipped =
                face.skippedCorner >= 0 ? GetCornerNode(face.skippedCorner)
                                        : std::array<int, 3>{-1, -1, -1};
            for (int r = 0; r < rows[group]; ++r)
                for (int c = 0; c < columns[group]; ++c)
                    if (const std::array<int, 3> n = node(group, c, r, layer); n != skipped)
                        nodes.push_back(n);
        }
    const int o = m_orientation;
    // Appends a triangle's nodes in ascending order of corner code, whatever order the caller
    // names them in.
    const auto sortedTriangle = [&](int a, int b, int c)
    {
        int codes[3] = {a, b, c};
        std::sort(codes, codes + 3);
        for (const int code : codes)
            nodes.push_back(GetCornerNode(code));
    };
    switch (m_type)
    {
    case kSolidPrism:
    {
        // The slanted face: the two corners beside the right angle, the one lower in Z (in Y
        // for a prism along Z) first, at every line along the axis from the lower end.
        const int compare = m_axis == 2 ? 1 : 2;
        int across[2] = {CornerCode(m_axis, o ^ 1, 0), CornerCode(m_axis, o ^ 2, 0)};
        // The two corners are diagonal to each other in the cross-section, so they differ on the
        // compared axis and there is no tie. For axis Z and o = 2 they are corners 3 and 0, and
        // the swap puts 0 first.
        if ((across[0] >> compare & 1) > (across[1] >> compare & 1))
            std::swap(across[0], across[1]);
        const int lo = m_box[2 * m_axis];
        const int length = m_box[2 * m_axis + 1] - lo + 1;
        const auto slanted = [&](int side, int t)
        {
            std::array<int, 3> n = GetCornerNode(across[side]);
            // Both corners were taken at the lower end, so only the index along the axis has to
            // change with t.
            n[static_cast<std::size_t>(m_axis)] = lo + t;
            return n;
        };
        // Along Z the two sides alternate at each line; along X or Y one side is listed over the
        // full length before the other.
        if (m_axis == 2)
        {
            for (int t = 0; t < length; ++t)
                for (int side = 0; side < 2; ++side)
                    nodes.push_back(slanted(side, t));
        }
        else
        {
            for (int side = 0; side < 2; ++side)
                for (int t = 0; t < length; ++t)
                    nodes.push_back(slanted(side, t));
        }
        break;
    }
    case kSolidTetrahedron:
    case kSolidHeptahedron:
        // The three neighbours of the corner span the slanted face of the tetrahedron and equally
        // the cut of the heptahedron.
        sortedTriangle(o ^ 1, o ^ 2, o ^ 4);
        break;
    case kSolidPyramid:
    {
        const int base = o < 4 ? 0 : 1;
        const int apex = CornerCode(m_axis, o % 4, 1 - base);
        const int m = o % 4;
        // The base edge opposite the apex across the second in-plane axis, then the first.
        for (const int b : {1, 0})
        {
            // The side of the base away from the apex on in-plane axis b. For axis Z and o = 0 the
            // apex is corner 4, and the two triangles are 2, 3, 4 and then 1, 3, 4.
            const int side = ((m >> b) & 1) ^ 1;
            sortedTriangle(apex, CornerCode(m_axis, side << b, base),
                           CornerCode(m_axis, (side << b) | (1 << (1 - b)), base));
        }
        break;
    }
    default:
        break;
    }
    return nodes;
}

std::array<int, 3> CPlotComponent::GetSurfaceNode(const CSurfaceCursor& cursor) const
{
    const std::vector<std::array<int, 3>>* nodes = cursor.GetNodes();
    // The fallback is also the index of a real node, so a caller that must tell them apart has to
    // ask the cursor.
    if (cursor.IsEnded() || !nodes || cursor.GetIndex() >= static_cast<int>(nodes->size()))
        return {0, 0, 0};
    return (*nodes)[static_cast<std::size_t>(cursor.GetIndex())];
}

const CSurfaceValues* CPlotComponent::FindSurfaceValues(const CSVarDescriptor* variable) const
{
    return m_results.FindSurfaceValues(variable);
}

CSurfaceValues& CPlotComponent::GetOrCreateSurfaceValues(const CSVarDescriptor* variable)
{
    // An existing record is returned with the length it has, which may differ from
    // GetSurfaceValueCount; callers that index by position compare the counts first.
    if (CSurfaceValues* values = m_results.FindSurfaceValues(variable))
        return *values;
    const std::int64_t count = GetSurfaceValueCount();
    if (count >= 0)
        return m_results.AddSurfaceValues(variable, static_cast<int>(count), false);
    // The length comes from the mesh as it stands now, and is 0 without one, so the mesh has to be
    // filled before the record is made.
    return m_results.AddSurfaceValues(variable, m_mesh ? m_mesh->GetVertexCount() : 0, true);
}

void CPlotComponent::ComputeMagnitudeSurface(const CVVarDescriptor* vector,
                                             const CSVarDescriptor* magnitude)
{
    if (!vector || !magnitude)
        return;
    const CSurfaceValues* components[3] = {};
    // All three components are looked up before the target is requested, so a missing one does not
    // leave a magnitude record behind.
    for (int a = 0; a < 3; ++a)
    {
        components[a] = m_results.FindSurfaceValues(vector->m_components[a]);
        if (!components[a])
            return;
    }
    CSurfaceValues& target = GetOrCreateSurfaceValues(magnitude);
    const int count = target.GetCount();
    // Records of another length (a file that gave fewer values) are not walked past.
    for (const CSurfaceValues* component : components)
        if (component->GetCount() != count)
            return;
    double* out = target.GetData();
    for (int i = 0; i < count; ++i)
    {
        const double a = (*components[0])[i];
        const double b = (*components[1])[i];
        const double c = (*components[2])[i];
        // A value that is not a number differs from itself. The first such component is passed on
        // as it is; otherwise components 3, 4 and 12 give 13.
        if (a != a || b != b || c != c)
            out[i] = a != a ? a : b != b ? b : c;
        else
            out[i] = std::sqrt(a * a + b * b + c * c);
    }
}

bool CPlotComponent::FindSurfaceExtremes(const CSVarDescriptor* variable, CVariableStats& extremes)
{
    CSurfaceValues* record = m_results.FindSurfaceValues(variable);
    if (!record)
        return false;
    const bool mesh = record->HasMeshValues();
    const std::vector<std::array<int, 3>> nodes = mesh ? std::vector<std::array<int, 3>>()
                                                       : GetSurfaceNodes();
    const int count = record->GetCount();
    // Without mesh values, a value's place is known only through its index in the node list, so a
    // record of another length cannot be located.
    if (!mesh && static_cast<int>(nodes.size()) != count)
        return false;
    double* values = record->GetData();
    int lowest = -1;
    int highest = -1;
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    for (int i = 0; i < count; ++i)
    {
        if (values[i] != values[i])
        {
            // The zero is written into the record itself, so later readers see it too, yet it is
            // skipped for both extremes here.
            values[i] = 0.0;
            continue;
        }
        // The strict comparisons keep the first of several equal values.
        if (values[i] > maximum)
        {
            maximum = values[i];
            highest = i;
        }
        if (values[i] < minimum)
        {
            minimum = values[i];
            lowest = i;
        }
    }
    const auto point = [&](int i) -> TPoint3D
    {
        if (mesh)
        {
            // Mesh values come three to a triangle in the order a, b, c: value 7 belongs to vertex
            // b of triangle 2.
            const TMeshTriangle* triangle = m_mesh ? m_mesh->GetTriangle(i / 3) : nullptr;
            if (!triangle)
                return {};
            return i % 3 == 0 ? triangle->a : i % 3 == 1 ? triangle->b : triangle->c;
        }
        const std::array<int, 3>& n = nodes[static_cast<std::size_t>(i)];
        return m_grid->GetNodePoint(n[0], n[1], n[2]);
    };
    extremes.variable = variable;
    // If no value was a number, the minimum stays at DBL_MAX and the maximum at -DBL_MAX, the
    // points are left alone and the result is still true.
    extremes.minimum = minimum;
    extremes.maximum = maximum;
    if (lowest >= 0)
        extremes.minPoint = point(lowest);
    if (highest >= 0)
        extremes.maxPoint = point(highest);
    return true;
}

const CVariableStats& CPlotComponent::ComputeVariableStats(const CSVarDescriptor* variable,
                                                           const CScalarFieldContainer* fields)
{
    // The kept entry is reset and then filled in place, so a repeated call starts afresh and
    // FindVariableStats sees the same object. Without usable surface values it is returned as
    // reset.
    CVariableStats* const stats = &m_results.ResetVariableStats(variable);
    if (!FindSurfaceExtremes(variable, *stats))
        return *stats;
    const CScalarFieldBlock* block = fields ? fields->FindBlock(variable, m_grid) : nullptr;
    // An interior node needs two cells on each axis: indices 2 .. 4 have node 3 inside, 2 .. 3
    // have none.
    const bool spans = m_box[1] - m_box[0] >= 2 && m_box[3] - m_box[2] >= 2 &&
                       m_box[5] - m_box[4] >= 2;
    if (!block || !spans || !variable->IsDefinedIn(m_type))
        return *stats;
    const CScalarValidityMaskBlock* mask = block->GetMaskBlock();
    // The interior nodes, X fastest; the first of equal values wins, and the surface keeps
    // its extremes on a tie.
    for (int k = m_box[4] + 1; k < m_box[5]; ++k)
        for (int j = m_box[2] + 1; j < m_box[3]; ++j)
            for (int i = m_box[0] + 1; i < m_box[1]; ++i)
            {
                // Without a mask every interior node counts.
                if (mask && !mask->IsValid(i, j, k))
                    continue;
                const double value = block->At(i, j, k);
                if (value < stats->minimum)
                {
                    stats->minimum = value;
                    stats->minPoint = m_grid->GetNodePoint(i, j, k);
                }
                if (value > stats->maximum)
                {
                    stats->maximum = value;
                    stats->maxPoint = m_grid->GetNodePoint(i, j, k);
                }
            }
    return *stats;
}

const CVariableStats* CPlotComponent::FindVariableStats(const CSVarDescriptor* variable) const
{
    return m_results.FindVariableStats(variable);
}

void CPlotComponent::DeriveSurfaceTemperature(int step, const CSVarDescriptor* temperature)
{
    if ((m_type >= kSolidPrism && m_type <= kSolidHeptahedron) || m_type == kSolidSurface)
        return;
    const CSurfaceValues* record = FindSurfaceValues(temperature);
    // The offsets below assume the full regular layout of a box, so the length must match exactly.
    if (!record || record->GetCount() != GetSurfaceValueCount())
        return;
    const int n[3] = {m_box[1] - m_box[0] + 1, m_box[3] - m_box[2] + 1, m_box[5] - m_box[4] + 1};
    // Each group's columns and rows run along these axes (X group: Y and Z, and so on).
    const int columnAxis[3] = {1, 2, 0};
    const int rowAxis[3] = {2, 0, 1};
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    double sum = 0.0;
    double area = 0.0;
    int offset = 0;
    for (int group = 0; group < 3; ++group)
    {
        const int ca = columnAxis[group];
        const int ra = rowAxis[group];
        const int columns = n[ca];
        const int rows = n[ra];
        const int layerSize = columns * rows;
        // In a box of 2 x 3 x 4 nodes the X group has 3 columns and 4 rows, so layer 1, row 2,
        // column 1 is value 12 + 6 + 1 = 19, and the Y group starts at 24.
        const auto value = [&](int layer, int r, int c)
        { return (*record)[offset + layer * layerSize + r * columns + c]; };
        for (int layer = 0; layer < 2; ++layer)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                {
                    // The running extreme must stay the first argument: std::min and std::max then
                    // keep it when the value is not a number.
                    minimum = std::min(minimum, value(layer, r, c));
                    maximum = std::max(maximum, value(layer, r, c));
                }
        // A group one node wide has no cells and adds no area. For a flat part that leaves just
        // the group of its normal axis.
        if (columns >= 2 && rows >= 2)
        {
            for (int r = 0; r + 1 < rows; ++r)
                for (int c = 0; c + 1 < columns; ++c)
                {
                    // The mean of a cell's four corners is taken on both layers at once, so the
                    // sum covers two faces, which the factor 2 in the area matches.
                    double corners = 0.0;
                    for (int layer = 0; layer < 2; ++layer)
                        corners += value(layer, r, c) + value(layer, r, c + 1) +
                                   value(layer, r + 1, c) + value(layer, r + 1, c + 1);
                    sum += corners / 4 * m_grid->GetCellWidth(ra, m_box[2 * ra] + r) *
                           m_grid->GetCellWidth(ca, m_box[2 * ca] + c);
                }
            area += 2 * (m_grid->GetAxis(ra)[m_box[2 * ra + 1]] - m_grid->GetAxis(ra)[m_box[2 * ra]]) *
                    (m_grid->GetAxis(ca)[m_box[2 * ca + 1]] - m_grid->GetAxis(ca)[m_box[2 * ca]]);
        }
        // The offset moves on even for a group without cells, because its values are still in the
        // record.
        offset += 2 * layerSize;
    }
    if (minimum != DBL_MAX)
        AddDeviceParam(step, CDeviceParamTable::kMinSurfaceTemperature, minimum, false);
    if (maximum != -DBL_MAX)
        AddDeviceParam(step, CDeviceParamTable::kMaxSurfaceTemperature, maximum, false);
    // A part without any face area has no mean, and the test avoids dividing by zero.
    if (area != 0.0)
        AddDeviceParam(step, CDeviceParamTable::kAverageSurfaceTemperature, sum / area, false);
}

CDeviceParamValues* CPlotComponent::GetDeviceParams(int step) const
{
    const int s = ResolveStep(step);
    return s < 0 ? nullptr : m_params[static_cast<std::size_t>(s)].get();
}

void CPlotComponent::AddDeviceParam(int step, int code, double value, bool replace)
{
    CDeviceParamValues* list = GetDeviceParams(step);
    // Needs the catalogue to look the code up; AddDeviceParamItem takes a finished item and does
    // without it.
    if (list && m_document && m_document->m_catalogue)
        list->Add(*m_document->m_catalogue, code, value, replace);
}

void CPlotComponent::AddDeviceParamItem(int step, std::unique_ptr<TDeviceParamValue> item,
                                        bool replace)
{
    // The item is owned by this call, so when the step has no list it is simply destroyed on
    // return.
    if (CDeviceParamValues* list = GetDeviceParams(step))
        list->Insert(std::move(item), replace);
}

void CPlotComponent::DerivePressureGradient(int step)
{
    const CDeviceParamValues* list = GetDeviceParams(step);
    double drop = 0.0;
    if (!list || !m_flat || !list->FindValue(CDeviceParamTable::kPressureDrop, drop))
        return;
    const TArray1D& x = m_grid->GetAxis(m_axis);
    const int b = m_box[2 * m_axis];
    const int c = x.GetCount();
    double width = 0.0;
    // At either end of the axis a single cell touches the plane; elsewhere the width spans the
    // cells on both sides. With lines at 0, 1 and 3 and a drop of 6, plane 1 gives 6 / 1.5 = 4 and
    // plane 0 gives 6 / 0.5 = 12.
    if (b == 0)
        width = x[1] - x[0];
    else if (b == c - 1)
        width = x[b] - x[b - 1];
    else
        width = x[b + 1] - x[b - 1];
    // Coinciding lines would make the divisor zero, so no gradient is stored then. Unlike the
    // surface temperatures, a value already in the list is replaced.
    if (width / 2 != 0.0)
        AddDeviceParam(step, CDeviceParamTable::kPressureGradient, drop / (width / 2), true);
}
