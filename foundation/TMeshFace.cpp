// TMeshFace: corners from the edges, the teardown cascade towards the edges, and the
// segment-crossing test.
#include "foundation/TMeshFace.h"

#include "foundation/TMeshEdge.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <utility>

TMeshFace::TMeshFace(TMeshEdge* e0, TMeshEdge* e1, TMeshEdge* e2) : m_edges{e0, e1, e2}
{
    for (TMeshEdge* edge : m_edges)
    {
        if (edge)
            edge->m_faces.push_back(this);
    }
    if (e0)
    {
        m_corners[0] = e0->GetEnd0();
        m_corners[1] = e0->GetEnd1();
    }
    for (TMeshVertex* candidate :
         {e1 ? e1->GetEnd0() : nullptr, e1 ? e1->GetEnd1() : nullptr, e2 ? e2->GetEnd0() : nullptr})
    {
        if (candidate && candidate != m_corners[0] && candidate != m_corners[1])
        {
            m_corners[2] = candidate;
            break;
        }
    }
    if (!m_corners[2] && e2)
        m_corners[2] = e2->GetEnd1();
}

TMeshFace::~TMeshFace()
{
    for (TTriMesh* set : m_sets)
        set->ForgetFace(this);
    // Each deletion clears every slot naming that edge, so the slots are read afresh.
    for (int i = 0; i < 3; ++i)
    {
        if (TMeshEdge* edge = m_edges[i])
            delete edge;
    }
}

TBox3D TMeshFace::GetBox() const
{
    TBox3D box;
    for (const TMeshVertex* corner : m_corners)
    {
        if (corner)
            box.IncludePoint(corner->GetPoint());
    }
    return box;
}

bool TMeshFace::IsCrossedBy(const TMeshVertex* p, const TMeshVertex* q) const
{
    const TMeshVertex* a = m_corners[0];
    const TMeshVertex* b = m_corners[1];
    const TMeshVertex* c = m_corners[2];
    if (!a || !b || !c || !p || !q || a == b || b == c || a == c)
        return false;

    // Bring the segment into the direction h -> l with l below the triangle's plane and h
    // above it; it then crosses the triangle when it passes each edge on the same side.
    int dq = Orient3DPerturbed(a, b, c, q);
    int dp = Orient3DPerturbed(a, b, c, p);
    const TMeshVertex* h = p;
    const TMeshVertex* l = q;
    if (dq < 0 || dp > 0)
    {
        std::swap(h, l);
        std::swap(dq, dp);
    }
    // Every test is +1 or -1 for finite points that are not corners of the triangle; a 0
    // (a coordinate that is no number, or p or q a corner) decides nothing and crosses nothing.
    return dq > 0 && dp < 0 && Orient3DPerturbed(a, h, c, l) > 0 &&
           Orient3DPerturbed(a, b, h, l) > 0 && Orient3DPerturbed(b, c, h, l) > 0;
}

void TMeshFace::ForgetEdge(const TMeshEdge* edge)
{
    for (TMeshEdge*& slot : m_edges)
    {
        if (slot == edge)
            slot = nullptr;
    }
}

void TMeshFace::ForgetCorner(const TMeshVertex* vertex)
{
    for (TMeshVertex*& slot : m_corners)
    {
        if (slot == vertex)
            slot = nullptr;
    }
}
