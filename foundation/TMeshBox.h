// TMeshBox: the record a box-tree node holds: the box of one face (in a leaf) or of all the
// faces below it (in an inner node, with no face), and the test whether a ray in the +x
// direction can reach it.
#pragma once

#include "foundation/TBox3D.h"

#include <memory>
#include <vector>

class TMeshFace;
class TMeshVertex;

struct TMeshBox
{
    /// The face of a leaf; null for an inner node.
    const TMeshFace* face = nullptr;
    TBox3D box;

    /// No face and the empty box.
    void SetEmpty();
    /// No face change; the box becomes the vertex's point.
    void SetPoint(const TMeshVertex& vertex);
    /// Grows the box to take in the vertex; nothing for null.
    void IncludePoint(const TMeshVertex* vertex);
    /// Grows the box to take in another record's box; nothing for null.
    void Include(const TMeshBox* other);

    /// Whether the ray from p in the +x direction can reach the box: false when p lies beyond
    /// it in x or outside it in y or z (its faces count as inside).
    bool IsReachableFrom(const TMeshVertex& p) const;

    /// A record with no face and the union of the boxes of the records present.
    static TMeshBox UnionOf(const std::vector<std::unique_ptr<TMeshBox>>& records);
};
