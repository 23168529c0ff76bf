// TMeshFace: a triangle of a triangulated surface, made of three edges, with its corners fixed
// at construction, and the exact test whether a segment crosses it. A face owns its edges:
// destroying it destroys the ones still referenced.
#pragma once

#include "foundation/TBox3D.h"

#include <vector>

class TMeshEdge;
class TMeshVertex;
class TTriMesh;

class TMeshFace
{
public:
    /// A triangle of the edges e0, e1, e2; it enters itself in the face lists of e0, e1 and e2
    /// in that order. The corners are e0's end0 and end1, then the first of e1.end0, e1.end1
    /// and e2.end0 that is present and neither of those two, else e2.end1. The orientation of
    /// the triangle is irrelevant to every test here.
    TMeshFace(TMeshEdge* e0, TMeshEdge* e1, TMeshEdge* e2);
    /// Clears its entries in the face sets that hold it, then destroys e0, e1 and e2 when they
    /// are still referenced.
    ~TMeshFace();
    TMeshFace(const TMeshFace&) = delete;
    TMeshFace& operator=(const TMeshFace&) = delete;

    /// Edge i (0..2); null once that edge is destroyed.
    TMeshEdge* GetEdge(int i) const { return m_edges[i]; }
    /// Corner i (0..2); null once that vertex is destroyed.
    TMeshVertex* GetCorner(int i) const { return m_corners[i]; }
    /// The box of the corners present (the empty box when none is).
    TBox3D GetBox() const;

    /// Whether the segment from p to q crosses the triangle, decided with the perturbed
    /// orientation test: every test sees one consistently moved configuration, so a segment
    /// through an edge or a corner crosses the triangles that meet there as often as a slightly
    /// moved segment would (once where the surface is crossed, where p and q are not corners of
    /// the mesh). False when a vertex is missing and for a triangle with a repeated corner,
    /// which has no area under any perturbation; false too when p or q is a corner of the
    /// triangle or a coordinate is not a finite number, where the perturbed tests decide
    /// nothing.
    bool IsCrossedBy(const TMeshVertex* p, const TMeshVertex* q) const;

private:
    friend class TMeshEdge;
    friend class TTriMesh;

    void ForgetEdge(const TMeshEdge* edge);
    void ForgetCorner(const TMeshVertex* vertex);

    TMeshEdge* m_edges[3];
    TMeshVertex* m_corners[3] = {nullptr, nullptr, nullptr};
    std::vector<TTriMesh*> m_sets;
};
