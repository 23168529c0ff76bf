/*
 * Computes triangle normals, grows the triangle array, keeps one axis's grid lines sorted,
 * subdivides wide gaps between them, and holds the table of import types. Insert searches by
 * halving, so the lines must stay in ascending order, and it merges a position into a line that is
 * near enough. Refine relies on that merging, because its last step in a gap may land on a line
 * that is already there.
 */
#include "exchange/model/StlTypes.h"

#include "exchange/model/CStlImportData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool StlTriangle::ComputeNormal()
{
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Not greater also refuses a length that is not a number.
    if (!(length > DBL_EPSILON) || !std::isfinite(length))
        return false;
    for (int k = 0; k < 3; ++k)
        normal[k] = n[k] / length;
    return true;
}

void TriangleArray::Reserve(int count)
{
    const auto capacity = static_cast<int>(m_items.capacity());
    if (count <= capacity)
        return;
    // Doubling spares repeated Add calls a reallocation each time: at capacity 16 the 17th record
    // asks for 32, while appending 100 records to an empty array asks for 100.
    m_items.reserve(static_cast<std::size_t>(std::max({capacity * 2, count, 16})));
}

void TriangleArray::Add(const StlTriangle& t)
{
    Reserve(GetCount() + 1);
    m_items.push_back(t);
}

void TriangleArray::Append(const TriangleArray& other)
{
    Reserve(GetCount() + other.GetCount());
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

int GridLineList::Insert(double position, int fixed, double tolerance, bool* inserted)
{
    if (tolerance < 0.0)
        tolerance = m_owner ? m_owner->m_defaultTolerance : 1e-6;
    const auto at = std::lower_bound(m_lines.begin(), m_lines.end(), position,
                                     [](const GridLine& line, double p) { return line.position < p; });
    // The nearer of the neighbours on either side decides.
    auto near = m_lines.end();
    if (at != m_lines.end() && std::fabs(at->position - position) <= tolerance)
        near = at;
    if (at != m_lines.begin())
    {
        const auto before = at - 1;
        // Strictly nearer is required, so at equal distance the line at or after the position
        // wins.
        if (std::fabs(before->position - position) <= tolerance &&
            (near == m_lines.end() ||
             std::fabs(before->position - position) < std::fabs(near->position - position)))
            near = before;
    }
    if (inserted)
        *inserted = near == m_lines.end();
    if (near != m_lines.end())
        return static_cast<int>(near - m_lines.begin());
    const auto placed = m_lines.insert(at, GridLine{position, fixed});
    return static_cast<int>(placed - m_lines.begin());
}

void GridLineList::Refine()
{
    // Count and range are taken before any line is added and stay fixed, while the loop below also
    // walks the lines it has added.
    const int count = GetCount();
    if (count < 2 || !m_owner)
        return;
    const double step = m_owner->m_steps[m_axis];
    const double range = m_lines.back().position - m_lines.front().position;
    for (std::size_t i = 0; i + 1 < m_lines.size(); ++i)
    {
        const double c = m_lines[i].position;
        const double gap = m_lines[i + 1].position - c;
        if (!(gap - step > 1e-6))
            continue;
        // With lines at 0 and 2.5 and a step of 1, byRange is 20 and byStep 2.5, so k is 2 and
        // lines go in at 1 and 2, leaving a rest of 0.5. With a step of 0.1, byStep exceeds 20, so
        // the gap is cut into 20 pieces of 0.125.
        const double byRange = gap / range * 10.0 * count;
        const double byStep = step > 0.0 ? gap / step : HUGE_VAL;
        // Both are at most the count's tenfold or the gap over a positive step; compare in
        // doubles so a tiny step cannot overflow the conversion.
        double k = std::floor(byRange);
        double s = 0.0;
        if (std::floor(byStep) > k)
        {
            s = k > 0.0 ? gap / k : 0.0;
        }
        else
        {
            s = step;
            k = std::floor(byStep);
        }
        if (!(k > 0.0) || !std::isfinite(k))
            continue;
        const int n = static_cast<int>(k);
        for (int j = 1; j <= n; ++j)
            Insert(c + j * s, 1, -1.0);
    }
}

// The rows must follow the order of StlImportType, whose values are the indices: kStlCylinder is 4
// and finds geometry code 3.
const StlImportTypeInfo kStlImportTypes[kStlImportTypeCount] = {
    {"Detailed Geometry [Solid Blocks]", 0, 1},
    {"Detailed Geometry [PCM Blocks]", 28, 1},
    {"Detailed Geometry PCB", -1, -1},
    {"Solid Block", 0, 1},
    {"Cylinder", 0, 3},
    {"PCM Block", 28, 1},
    {"Porous Volume Resistance", 1, 1},
    {"Heat Source", 2, 1},
    {"Plate", 3, 0},
    {"Planar Porous Resistance", 4, 0},
    {"Contact Resistance", 18, 0},
    {"Resistor Model", 21, 1},
    {"LED", -1, -1},
    {"Fan", 5, 0},
    {"Thermoelectric Cooler", 20, 1},
    {"Heat Pipe", 26, 1},
};

const StlImportTypeInfo* GetStlImportType(int type)
{
    if (type < 0 || type >= kStlImportTypeCount)
        return nullptr;
    return &kStlImportTypes[type];
}
