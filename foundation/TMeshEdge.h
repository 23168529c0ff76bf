// TMeshEdge: an edge of a triangulated surface, joining two vertices and used by the faces
// that list it. An edge owns its vertices: destroying it destroys the ones still referenced.
#pragma once

#include <vector>

class TMeshFace;
class TMeshVertex;

class TMeshEdge
{
public:
    /// An edge from a to b; it enters itself in a's edge list, then in b's. Either vertex may
    /// be null.
    TMeshEdge(TMeshVertex* a, TMeshVertex* b);
    /// Clears the references to it in its faces, then destroys end0 and end1 when they are
    /// still referenced. A vertex shared with other edges is thereby destroyed exactly once:
    /// it clears its references in all of them as it goes.
    ~TMeshEdge();
    TMeshEdge(const TMeshEdge&) = delete;
    TMeshEdge& operator=(const TMeshEdge&) = delete;

    /// The end vertices; null once that vertex is destroyed.
    TMeshVertex* GetEnd0() const { return m_end0; }
    TMeshVertex* GetEnd1() const { return m_end1; }
    /// The faces that use the edge, in the order they were created.
    const std::vector<TMeshFace*>& GetFaces() const { return m_faces; }

private:
    friend class TMeshFace;
    friend class TMeshVertex;

    /// Called by a vertex that goes: clears the ends and the face corners that name it.
    void ForgetVertex(const TMeshVertex* vertex);

    TMeshVertex* m_end0;
    TMeshVertex* m_end1;
    std::vector<TMeshFace*> m_faces;
};
