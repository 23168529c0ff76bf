/*
 * Keeps the triangles and bounds of imported bodies and judges from them whether a body is a block
 * or a cylinder. CStlImportData is the working copy: LoadBody fills it from a CStlObject, and
 * SetFromData carries title, bounds and triangles back. The mesh and its box tree are built
 * separately from the triangle list. The shape tests measure against the stored bounds, so bounds
 * and triangles must belong together before they run.
 */
#include "exchange/model/CStlImportData.h"

#include "exchange/model/StlApproximation.h"

#include "foundation/TMeshBoxTree.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace
{
// Inverted bounds mean "no points yet": the first point passed to IncludePoint then sets both
// ends.
void SetEmptyBounds(double (&lo)[3], double (&hi)[3])
{
    for (int k = 0; k < 3; ++k)
    {
        lo[k] = DBL_MAX;
        hi[k] = -DBL_MAX;
    }
}
} // namespace

void ApproxBoxArray::Reserve(int count)
{
    const auto capacity = static_cast<int>(m_items.capacity());
    if (count <= capacity)
        return;
    // Doubling keeps repeated Add calls from reallocating each time: a first item reserves 16, a
    // 17th 32, while a request for 100 at capacity 16 gets 100.
    m_items.reserve(static_cast<std::size_t>(std::max({capacity * 2, count, 16})));
}

void ApproxBoxArray::Add(const ApproxBox& box)
{
    Reserve(GetCount() + 1);
    m_items.push_back(box);
}

CStlImportData::CStlImportData()
{
    SetEmptyBounds(m_min, m_max);
    for (int axis = 0; axis < 3; ++axis)
        m_lines[static_cast<std::size_t>(axis)] = std::make_unique<GridLineList>(this, axis);
}

CStlImportData::~CStlImportData() = default;

// Title, steps, import type, unit and volumes are left as they are; LoadBody sets them itself
// after calling this.
void CStlImportData::Clear()
{
    m_triangles.SetEmpty();
    m_boxes.SetEmpty();
    SetEmptyBounds(m_min, m_max);
    for (auto& lines : m_lines)
        lines->Clear();
    m_linesSet = 0;
}

void CStlImportData::LoadBody(const CStlObject& body, int unitIndex)
{
    Clear();
    m_title = body.m_name;
    for (int k = 0; k < 3; ++k)
    {
        m_min[k] = body.m_min[k];
        m_max[k] = body.m_max[k];
        m_steps[k] = body.m_steps[k];
    }
    m_triangles.Append(body.m_triangles);
    m_importType = body.m_importType;
    m_unitIndex = unitIndex;
    m_approxVolume = 0.0;
    // Must follow the Append, since the volume is summed from the triangles now held.
    m_bodyVolume = ComputeVolume();
}

void CStlImportData::SetAxisLines(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& z)
{
    // The flag is down while the lists are refilled and goes up only when all three axes are done.
    m_linesSet = 0;
    const std::vector<double>* given[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis)
    {
        GridLineList& lines = GetLines(axis);
        lines.Clear();
        for (const double position : *given[axis])
            lines.Insert(position, 0, m_defaultTolerance);
    }
    m_linesSet = 1;
}

void CStlImportData::BuildMesh()
{
    FreeMesh();
    std::vector<TMeshVertex*> corners;
    corners.reserve(static_cast<std::size_t>(m_triangles.GetCount()) * 3);
    // Three corners a triangle, in the order p1, p2, p3; welding comes before AddTriangles so that
    // neighbouring triangles can share vertices.
    for (const StlTriangle& t : m_triangles)
        for (const double* p : {t.p1, t.p2, t.p3})
            corners.push_back(new TMeshVertex(p[0], p[1], p[2]));
    WeldVertexList(corners);
    m_mesh = std::make_unique<TTriMesh>();
    m_mesh->AddTriangles(corners);
    m_meshTree = std::make_unique<TMeshBoxTree>(*m_mesh);
}

void CStlImportData::FreeMesh()
{
    // The tree was built over the mesh, so it goes first.
    m_meshTree.reset();
    m_mesh.reset();
}

void CStlImportData::IncludePoint(const double p[3])
{
    for (int k = 0; k < 3; ++k)
    {
        m_min[k] = std::min(m_min[k], p[k]);
        m_max[k] = std::max(m_max[k], p[k]);
    }
}

// Adds the signed tetrahedra between the origin and each triangle, so the result is a volume only
// for a closed body and is negative when the triangles wind inward. For the tetrahedron with unit
// legs at the origin only the slanted face counts: 1 / 6.
double CStlImportData::ComputeVolume() const
{
    double sum = 0.0;
    for (const StlTriangle& t : m_triangles)
    {
        const double* a = t.p1;
        const double* b = t.p2;
        const double* c = t.p3;
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6.0;
}

CStlObject::CStlObject(std::uint32_t color) : m_color(color)
{
    SetEmptyBounds(m_min, m_max);
    for (int type = 0; type < kStlImportTypeCount; ++type)
    {
        const int code = kStlImportTypes[type].propsCode;
        // Types with a negative code get no properties object.
        if (code >= 0)
            m_props[static_cast<std::size_t>(type)].Assign(CreateModelProps(code));
    }
}

CStlObject::~CStlObject() = default;

// Reset also drops the model object, the cylinder axis and the line counts. Steps and import type
// are neither reset nor copied, so the object keeps its own.
void CStlObject::SetFromData(const CStlImportData& data)
{
    Reset();
    m_name = data.m_title;
    for (int k = 0; k < 3; ++k)
    {
        m_min[k] = data.m_min[k];
        m_max[k] = data.m_max[k];
    }
    m_triangles.Append(data.m_triangles);
}

void CStlObject::Reset()
{
    SetEmptyBounds(m_min, m_max);
    m_triangles.SetEmpty();
    m_name.Empty();
    m_cylinderAxis = -1;
    m_modelObject.Clear();
    for (int& count : m_lineCounts)
        count = 0;
}

// A block needs every triangle to be square to one axis and to lie on a side of the bounds. The
// first triangle that fails ends the test and leaves the import type unchanged.
void CStlObject::DetectBox()
{
    for (const StlTriangle& t : m_triangles)
    {
        int axis = -1;
        for (int k = 0; k < 3; ++k)
        {
            if (std::fabs(t.normal[k]) > 0.001)
            {
                // A second sizeable component means a slanted face.
                if (axis >= 0)
                    return;
                axis = k;
            }
        }
        if (axis < 0)
            return;
        // The normal runs along this axis, so one corner gives the position of the whole triangle.
        const double v = t.p1[axis];
        const double u = std::min(std::fabs(v - m_min[axis]), std::fabs(v - m_max[axis]));
        // The distance is relative to the coordinate, except near zero, where dividing would blow
        // it up. A face at 10 with the bound at 10.02 gives 0.002 and fails; at 1000 with 1000.5
        // it gives 0.0005 and passes.
        const double deviation = std::fabs(v) > 1e-6 ? u / std::fabs(v) : u;
        // Written as a negation so that a NaN also fails.
        if (!(deviation <= 0.001))
            return;
    }
    m_importType = kStlSolidBlock;
}

// Looks for an axis on which all corners share just two positions, as the end planes of a prism
// do. The first such axis wins, so a box aligned with the axes gives 0.
int CStlObject::FindEndPlaneAxis()
{
    m_cylinderAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        std::set<double> values;
        for (const StlTriangle& t : m_triangles)
        {
            for (const double* p : {t.p1, t.p2, t.p3})
            {
                // Rounding to six decimals lets 0.1 and 0.1000000001 count as one position.
                values.insert(std::round(p[axis] * 1e6) / 1e6);
                if (values.size() > 2)
                    break;
            }
            if (values.size() > 2)
                break;
        }
        if (values.size() == 2)
        {
            m_cylinderAxis = axis;
            break;
        }
    }
    return m_cylinderAxis;
}

void CStlObject::DetectCylinder()
{
    const int axis = FindEndPlaneAxis();
    if (axis < 0)
        return;
    // The two axes across the cylinder: 1 and 2 for axis 0, 0 and 2 for axis 1, 0 and 1 for axis
    // 2.
    const int i = axis == 0 ? 1 : 0;
    const int j = axis == 2 ? 1 : 2;
    const double ci = 0.5 * (m_min[i] + m_max[i]);
    const double cj = 0.5 * (m_min[j] + m_max[j]);
    const double si = m_max[i] - m_min[i];
    const double sj = m_max[j] - m_min[j];
    // Squared half-widths, taken for each direction, so an elliptical section passes as well.
    const double qi = si * si * 0.25;
    const double qj = sj * sj * 0.25;
    long long count = 0;
    for (const StlTriangle& t : m_triangles)
    {
        for (const double* p : {t.p1, t.p2, t.p3})
        {
            const double di = p[i] - ci;
            const double dj = p[j] - cj;
            // The two ratios sum to 1 on the ellipse. With half-widths of 2, a corner 1.99 out
            // along one axis gives 0.990 and counts; one at the centre gives 0 and does not.
            if (std::fabs(di * di / qi - 1.0 + dj * dj / qj) < 0.02)
                ++count;
        }
    }
    // Over 90 percent of the corners must lie on the rim: more than 270 of the 300 in 100
    // triangles. The divisor is not zero, because an axis is found only when there are triangles.
    if (static_cast<double>(count) / (3.0 * m_triangles.GetCount()) > 0.9)
        m_importType = kStlCylinder;
}

CModelProps* CStlObject::GetTypeProps(int type) const
{
    if (type < 0 || type >= kStlImportTypeCount)
        return nullptr;
    return m_props[static_cast<std::size_t>(type)].Get();
}

void CStlObject::SetModelObject(CNodeObj* node)
{
    m_modelObject.Assign(node);
}

CNodeObj* CStlObject::GetModelObject() const
{
    return m_modelObject.Get();
}
