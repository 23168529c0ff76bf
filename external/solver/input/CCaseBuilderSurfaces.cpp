// Bodies bounded by surfaces: their triangles read, and the fluid cells whose centres lie
// inside them taken as still material.
#include "external/solver/input/CCaseBuilder.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CompactModelRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace solver
{

// Reads bodies given as triangles and turns the fluid cells inside them into still material.
// SurfaceBody parses a record, adds its summary to the block and keeps the triangles in
// m_surfaces; TakeSurfaceCells later goes through that list, tests cell centres with Inside and
// empties it. The surfaces must therefore be read before the cells are taken. Cells that are no
// longer fluid are passed over, so the first body to take a cell keeps it.
void CCaseBuilder::SurfaceBody(int b, const TElementRecord& record)
{
    TBlockModel& model = m_case.blocks[b];
    static const char* const kTriangleKeys[12] = {"NormalX", "NormalY", "NormalZ", "CoordX1",
                                                  "CoordY1", "CoordZ1", "CoordX2", "CoordY2",
                                                  "CoordZ2", "CoordX3", "CoordY3", "CoordZ3"};
    // Triangle keys repeat for each triangle, so the lines are walked by position instead of being
    // looked up by key.
    const auto& values = record.values;
    std::size_t at = 0;
    while (at < values.size() && values[at].second != "NumTriangles")
        ++at;
    if (at == values.size())
        Fail(record, "the surface has no \"NumTriangles\" line");
    // Reads a count of groups of `per` lines and checks that they fit. Dividing the lines left,
    // rather than multiplying the count, cannot overflow: 30 lines left at 12 per triangle allow
    // 2, and a count of 3 fails.
    const auto count = [&](std::size_t index, std::size_t per) -> std::size_t
    {
        const std::string& text = values[index].first;
        char* end = nullptr;
        const long long n = std::strtoll(text.c_str(), &end, 10);
        const std::size_t left = values.size() - index - 1;
        if (end == text.c_str() || n < 0 || static_cast<unsigned long long>(n) > left / per)
            Fail(record, "\"" + values[index].second + "\" " + text +
                             " does not fit the lines that follow");
        return static_cast<std::size_t>(n);
    };
    // Checking the key at its position catches a missing or swapped line before it can shift the
    // coordinates that follow.
    const auto real = [&](std::size_t index, const char* key)
    {
        if (values[index].second != key)
            Fail(record,
                 std::string("expected \"") + key + "\", found \"" + values[index].second + "\"");
        char* end = nullptr;
        const double v = std::strtod(values[index].first.c_str(), &end);
        if (end == values[index].first.c_str() || !std::isfinite(v))
            Fail(record, "\"" + values[index].second + "\" is not a number");
        return v;
    };
    TReadSurface read;
    read.block = b;
    read.cells = CellBox(record, model);
    const std::size_t triangles = count(at, 12);
    read.triangles.reserve(triangles);
    ++at;
    for (std::size_t t = 0; t < triangles; ++t, at += 12)
    {
        TTriangle triangle;
        // The first three lines of a triangle, its normal, are skipped. Vertex 1, component 2 is
        // at offset 3 + 3 + 2 = 8, which is "CoordZ2".
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                triangle[v][c] = real(at + 3 + 3 * v + c, kTriangleKeys[3 + 3 * v + c]);
        read.triangles.push_back(triangle);
    }
    std::size_t edges = 0;
    if (at < values.size() && values[at].second == "NumEdges")
        edges = count(at, 6);
    TSurfaceBody body;
    body.path = record.path;
    body.triangles = triangles;
    body.edges = edges;
    body.cutsField = RecordFlag(m_file, record, "CutFieldQV", false);
    // Sums the signed volumes of the tetrahedra from the origin to each triangle. The corners
    // (1,0,0), (0,1,0), (0,0,1) add 1/6. A closed surface wound outwards gives its volume, one
    // wound inwards the negative of it.
    for (const TTriangle& t : read.triangles)
        body.enclosed += (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                          t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                          t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                         6.0;
    // The size before the push is the position the body will get. An index stays valid when the
    // vector grows, a pointer would not.
    read.index = model.surfaceBodies.size();
    model.surfaceBodies.push_back(std::move(body));
    m_surfaces.push_back(std::move(read));
}

// Casts a ray from the point towards +x and flips the answer at each triangle hit, so an odd
// number of hits means inside. The surface must be closed; the winding does not matter.
bool CCaseBuilder::Inside(const std::vector<TTriangle>& triangles, double x, double y, double z)
{
    // The small, unequal shifts move the ray off edges and corners that lie on round coordinates,
    // where two neighbouring triangles could both count the same crossing.
    y += 1.234567e-9;
    z += 2.345678e-9;
    bool inside = false;
    for (const TTriangle& t : triangles)
    {
        // Where the ray's (y, z) lies in the triangle's projection onto the y-z plane.
        const double y0 = t[0][1], z0 = t[0][2];
        const double y1 = t[1][1] - y0, z1 = t[1][2] - z0;
        const double y2 = t[2][1] - y0, z2 = t[2][2] - z0;
        const double det = y1 * z2 - y2 * z1;
        // Seen along x the triangle is only a line, and the divisions below would be by zero.
        if (det == 0.0)
            continue;
        const double py = y - y0, pz = z - z0;
        // u and v are the weights of the second and third corners. With projected sides (1,0) and
        // (0,1), the offset (0.25, 0.5) gives u = 0.25 and v = 0.5; their sum 0.75 is within 1, so
        // it is a hit.
        const double u = (py * z2 - y2 * pz) / det;
        const double v = (y1 * pz - py * z1) / det;
        if (u < 0.0 || v < 0.0 || u + v > 1.0)
            continue;
        const double hit = t[0][0] + u * (t[1][0] - t[0][0]) + v * (t[2][0] - t[0][0]);
        if (hit > x)
            inside = !inside;
    }
    return inside;
}

void CCaseBuilder::TakeSurfaceCells()
{
    for (TReadSurface& read : m_surfaces)
    {
        TBlockModel& model = m_case.blocks[static_cast<std::size_t>(read.block)];
        TSurfaceBody& body = model.surfaceBodies[read.index];
        // Such a body keeps its entry in surfaceBodies but takes no cells.
        if (body.cutsField || !(body.enclosed > 0.0))
            continue;
        std::uint16_t still = 0;
        bool haveStill = false;
        for (int k = read.cells.lo[2]; k < read.cells.hi[2]; ++k)
            for (int j = read.cells.lo[1]; j < read.cells.hi[1]; ++j)
                for (int i = read.cells.lo[0]; i < read.cells.hi[0]; ++i)
                {
                    const std::size_t cell = model.Index(i, j, k);
                    if (!model.MaterialOf(cell).fluid)
                        continue;
                    const auto centre = [&](int axis, int n)
                    {
                        return 0.5 * (model.lines[axis][static_cast<std::size_t>(n)] +
                                      model.lines[axis][static_cast<std::size_t>(n) + 1]);
                    };
                    if (!Inside(read.triangles, centre(0, i), centre(1, j), centre(2, k)))
                        continue;
                    if (!haveStill)
                    {
                        // A copy is needed: changing the listed material itself would still the
                        // whole fluid. It is made at the first cell taken, so a body that takes
                        // none adds no material.
                        TMaterial material = model.MaterialOf(cell);
                        material.fluid = false;
                        still = AddStillMaterial(model, material);
                        haveStill = true;
                    }
                    // The array must exist before one cell can differ; the zeros keep the other
                    // cells on material 0.
                    if (model.cellMaterial.empty())
                        model.cellMaterial.assign(model.CellCount(), 0);
                    model.cellMaterial[cell] = still;
                    ++body.cellsTaken;
                    const auto width = [&](int axis, int n)
                    {
                        return model.lines[axis][static_cast<std::size_t>(n) + 1] -
                               model.lines[axis][static_cast<std::size_t>(n)];
                    };
                    // A cell counts whole or not at all, by its centre, so this sum can differ
                    // from the enclosed volume.
                    body.volumeTaken += width(0, i) * width(1, j) * width(2, k);
                }
    }
    // Dropping the triangles also keeps a second call from taking cells for the same bodies again.
    m_surfaces.clear();
}

} // namespace solver
