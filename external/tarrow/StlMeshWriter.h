// Meshing one shape and writing its triangles as a binary STL file, for the converter's STEP and
// board conversions. The modelling kernel's types stay in the .cpp files.
#pragma once

#include <functional>
#include <string>

class TopoDS_Shape;

/// Asked while meshing: true stops the meshing.
using TStopTest = std::function<bool()>;

enum class EStlMeshResult
{
    written,
    empty,
    failed,
    stopped
};

/// Meshes `shape` with a deflection relative to each edge's size and writes every face's
/// triangles, outward-facing, to `path` as a binary STL file, lengths multiplied by `scale`.
/// The file is written under a temporary name and renamed over `path` once complete.
EStlMeshResult WriteShapeStl(const TopoDS_Shape& shape, const std::string& path, double scale,
                             const TStopTest& stop);

/// The relative deflection of the meshing: the largest distance of a triangle from the surface
/// as a part of the edge length it lies on.
inline constexpr double kRelativeDeflection = 0.002;
/// The angular deflection of the meshing, in radians.
inline constexpr double kAngularDeflection = 0.1;
