// The edges of a body's wireframe and the ones a viewer sees over its faces.
#include "exchange/model/CStlEdgeList.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <map>
#include <numeric>
#include <utility>

namespace
{
/// How the triangles use one edge.
struct TEdgeUse
{
    // Position of the edge among the pairs of m_edges: its corners are at 2 * index and 2 * index
    // + 1.
    unsigned int index = 0;
    // Times a triangle runs along the edge from the lower corner index to the higher; `backward`
    // counts the other direction.
    int forward = 0;
    int backward = 0;
    // Only the first two triangles are kept, while `count` goes on rising past two.
    unsigned int triangles[2] = {0, 0};
    int count = 0;
};
} // namespace

// Works in a fixed order: bounds, distinct edges, closedness, shells, planes. An open body stops
// early and keeps its edges and bounds but has no planes or edge triangles, so CollectVisible must
// test m_closed before it reads those.
void CStlEdgeList::Build(const std::vector<float>& vertices)
{
    m_edges.clear();
    m_edgeTriangles.clear();
    m_planes.clear();
    m_closed = false;
    m_orientation = 0;
    // Floats left over after the last whole triangle are ignored: 20 floats give 2 triangles.
    const std::size_t triangles = vertices.size() / 9;
    m_corners = static_cast<unsigned int>(triangles * 3);
    for (int k = 0; k < 3; ++k)
    {
        // The box starts inverted so that the first corner sets both ends.
        m_min[k] = DBL_MAX;
        m_max[k] = -DBL_MAX;
    }
    for (std::size_t v = 0; v < triangles * 3; ++v)
        for (std::size_t k = 0; k < 3; ++k)
        {
            m_min[k] = std::min(m_min[k], static_cast<double>(vertices[3 * v + k]));
            m_max[k] = std::max(m_max[k], static_cast<double>(vertices[3 * v + k]));
        }

    using TCorner = std::array<float, 3>;
    std::map<TCorner, unsigned int> corners;
    const auto cornerOf = [&](std::size_t vertex)
    {
        const float* p = &vertices[vertex * 3];
        // try_emplace leaves an existing entry alone, so a coordinate keeps the index of its first
        // appearance. The comparison is exact: corners that differ in the last bit stay apart, and
        // the edges between them do not pair up.
        return corners.try_emplace(TCorner{p[0], p[1], p[2]}, static_cast<unsigned int>(vertex))
            .first->second;
    };
    std::map<std::pair<unsigned int, unsigned int>, TEdgeUse> uses;
    bool degenerate = false;
    for (std::size_t t = 0; t < triangles; ++t)
        for (std::size_t k = 0; k < 3; ++k)
        {
            const unsigned int a = cornerOf(3 * t + k);
            const unsigned int b = cornerOf(3 * t + (k + 1) % 3);
            if (a == b)
            {
                // Two corners of the triangle coincide, so it has no area and no usable normal;
                // one such triangle makes the whole body count as open.
                degenerate = true;
                continue;
            }
            const auto [at, added] = uses.try_emplace({std::min(a, b), std::max(a, b)});
            TEdgeUse& use = at->second;
            if (added)
            {
                use.index = static_cast<unsigned int>(m_edges.size() / 2);
                m_edges.insert(m_edges.end(), {std::min(a, b), std::max(a, b)});
            }
            (a < b ? use.forward : use.backward) += 1;
            if (use.count < 2)
                use.triangles[use.count] = static_cast<unsigned int>(t);
            ++use.count;
        }

    // One forward and one backward use also means exactly two triangles, so both slots of
    // `triangles` are filled from here on. The test for no triangles is needed because all_of is
    // true for an empty map.
    m_closed = !degenerate && triangles > 0 &&
               std::all_of(uses.begin(), uses.end(),
                           [](const auto& entry)
                           { return entry.second.forward == 1 && entry.second.backward == 1; });
    if (!m_closed)
        return;

    // The shells: triangles joined by their edges. Each must wind the same way round for the
    // body's volume to tell which side of every triangle is outside.
    std::vector<std::size_t> shell(triangles);
    std::iota(shell.begin(), shell.end(), std::size_t(0));
    const auto root = [&](std::size_t t)
    {
        // Follows the links to the shell's representative and shortens the path on the way, which
        // keeps later lookups quick.
        while (shell[t] != t)
            t = shell[t] = shell[shell[t]];
        return t;
    };
    for (const auto& [key, use] : uses)
        shell[root(use.triangles[0])] = root(use.triangles[1]);
    std::map<std::size_t, double> shellVolumes;

    // The planes with right-hand normals, and the body's signed volume to tell which way
    // they point.
    m_planes.reserve(triangles * 4);
    // Sums the triple products of the corners, which is six times the signed volume; only its sign
    // is used. A tetrahedron with unit legs along the axes from the origin sums to 1 or -1,
    // depending on its winding.
    double volume = 0.0;
    for (std::size_t t = 0; t < triangles; ++t)
    {
        double p[3][3];
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                p[c][k] =
                    vertices[9 * t + 3 * static_cast<std::size_t>(c) + static_cast<std::size_t>(k)];
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        const double d = n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2];
        m_planes.insert(m_planes.end(), {n[0], n[1], n[2], d});
        volume += d;
        shellVolumes[root(t)] += d;
    }
    // Each shell must have the sign of the total: shells of 6 and -2 sum to 4, and -2 * 4 is
    // negative, so the body is treated as open. A cavity wound against the outer skin has the same
    // effect.
    const bool oneWay = std::all_of(shellVolumes.begin(), shellVolumes.end(),
                                    [&](const auto& entry) { return entry.second * volume > 0.0; });
    if (volume == 0.0 || !oneWay)
    {
        // Flat all round, or shells wound opposite ways: which side is outside is not known.
        m_closed = false;
        m_planes.clear();
        return;
    }
    m_orientation = volume > 0.0 ? 1 : -1;
    // Negating all four numbers keeps the same plane but turns its normal outward, as the facing
    // test in CollectVisible expects.
    if (m_orientation < 0)
        for (double& value : m_planes)
            value = -value;
    m_edgeTriangles.resize(m_edges.size());
    for (const auto& [key, use] : uses)
    {
        m_edgeTriangles[2 * use.index] = use.triangles[0];
        m_edgeTriangles[2 * use.index + 1] = use.triangles[1];
    }
}

// A point exactly on the box counts as inside.
bool CStlEdgeList::IsInsideBounds(const double eye[3]) const
{
    for (int k = 0; k < 3; ++k)
        if (eye[k] < m_min[k] || eye[k] > m_max[k])
            return false;
    return true;
}

void CStlEdgeList::CollectVisible(const double eye[3], std::vector<unsigned int>& out,
                                  std::vector<unsigned int>* faces) const
{
    if (!m_closed || IsInsideBounds(eye))
    {
        out = m_edges;
        if (faces)
        {
            faces->resize(m_corners);
            for (unsigned int i = 0; i < m_corners; ++i)
                (*faces)[i] = i;
        }
        return;
    }
    out.clear();
    if (faces)
        faces->clear();
    const std::size_t triangles = m_planes.size() / 4;
    std::vector<char> facing(triangles);
    for (std::size_t t = 0; t < triangles; ++t)
    {
        const double* plane = &m_planes[4 * t];
        // Only the sign matters, so the normals need no unit length. For the plane z = 1 with its
        // normal up, an eye at z = 3 gives 3 > 1 and sees the face; an eye in the plane does not.
        facing[t] = plane[0] * eye[0] + plane[1] * eye[1] + plane[2] * eye[2] > plane[3];
        if (faces && facing[t])
        {
            const auto first = static_cast<unsigned int>(3 * t);
            faces->insert(faces->end(), {first, first + 1, first + 2});
        }
    }
    // One facing triangle is enough, so the outline edges between near and far faces are kept. An
    // eye straight above the middle of a cube of 12 triangles sees 2 of them and gets 5 of the 18
    // edges: four sides and the diagonal.
    for (std::size_t e = 0; e < m_edges.size() / 2; ++e)
        if (facing[m_edgeTriangles[2 * e]] || facing[m_edgeTriangles[2 * e + 1]])
            out.insert(out.end(), {m_edges[2 * e], m_edges[2 * e + 1]});
}
