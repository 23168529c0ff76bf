// CGAL as the independent peer of the body volumes: the only file of the tests that includes
// it, to keep the build short.
#include "ImportTestMeshes.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <map>
#include <tuple>

namespace importmesh
{
namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

Mesh Build(const Triangles& triangles)
{
    Mesh mesh;
    std::map<std::tuple<double, double, double>, Mesh::Vertex_index> index;
    auto vertex = [&](const TPoint3D& p)
    {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = index.find(key);
        if (it == index.end())
            it = index.emplace(key, mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z))).first;
        return it->second;
    };
    for (const TImportTriangle& t : triangles)
        mesh.add_face(vertex(t.points[0]), vertex(t.points[1]), vertex(t.points[2]));
    return mesh;
}
} // namespace

double CgalVolume(const Triangles& triangles)
{
    const Mesh mesh = Build(triangles);
    return CGAL::to_double(CGAL::Polygon_mesh_processing::volume(mesh));
}

bool IsClosedMesh(const Triangles& triangles)
{
    const Mesh mesh = Build(triangles);
    return mesh.number_of_faces() == triangles.size() && CGAL::is_closed(mesh);
}
} // namespace importmesh
