// TTriMesh: the set of triangles of an imported closed surface. It owns its faces (and through
// them the edges and vertices), gives their bounds and builds the box tree over them on which
// the inside test runs.
#pragma once

#include "foundation/TMeshBox.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class TMeshBoxNode;
class TMeshFace;
class TMeshVertex;

class TTriMesh
{
public:
    TTriMesh() = default;
    /// Destroys every face still held, in the set's order.
    ~TTriMesh();
    TTriMesh(const TTriMesh&) = delete;
    TTriMesh& operator=(const TTriMesh&) = delete;

    /// Takes the face into the set, which owns it from then on; a face already held is not
    /// added again. Faces keep the order in which they were first added.
    void AddFace(TMeshFace* face);
    /// Adds a face for each triple of the list (three corners a triangle, in order) whose
    /// corners are three distinct vertices, joining each pair by the edge they share already or
    /// a new one. Triples with a repeated vertex are skipped, and their vertices that end in no
    /// edge are freed. The list is emptied; its vertices belong to the mesh from then on.
    void AddTriangles(std::vector<TMeshVertex*>& corners);

    /// Number of faces held (destroyed faces no longer count).
    int GetFaceCount() const;
    /// The faces held, in the set's order.
    std::vector<TMeshFace*> GetFaces() const;

    /// A record with no face and the box of all corners of the faces.
    TMeshBox GetBounds() const;

    /// A new box tree over the faces, owned by the caller, or null when the set holds no face.
    /// The tree points at the faces: destroy it before the set, and change neither while it is
    /// in use. Inner nodes split their faces at the middle of their box's longest side, so
    /// every inner node has two children and every leaf holds one face.
    std::unique_ptr<TMeshBoxNode> BuildBoxTree() const;

private:
    friend class TMeshFace;

    /// Called by a face that goes: its entry keeps its place and holds null.
    void ForgetFace(const TMeshFace* face);

    std::vector<TMeshFace*> m_entries;
    std::unordered_map<const TMeshFace*, std::size_t> m_slots;
};
