// TMeshEdge: registration with its vertices and the teardown cascade towards them.
#include "foundation/TMeshEdge.h"

#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"

TMeshEdge::TMeshEdge(TMeshVertex* a, TMeshVertex* b) : m_end0(a), m_end1(b)
{
    if (a)
        a->m_edges.push_back(this);
    if (b)
        b->m_edges.push_back(this);
}

TMeshEdge::~TMeshEdge()
{
    // Every face listed here is alive: a face that goes takes its edges with it.
    for (TMeshFace* face : m_faces)
        face->ForgetEdge(this);
    // Each deletion clears the ends that name the vertex, so both are read afresh (a loop
    // has the same vertex at both ends).
    if (TMeshVertex* end0 = m_end0)
        delete end0;
    if (TMeshVertex* end1 = m_end1)
        delete end1;
}

void TMeshEdge::ForgetVertex(const TMeshVertex* vertex)
{
    if (m_end0 == vertex)
        m_end0 = nullptr;
    if (m_end1 == vertex)
        m_end1 = nullptr;
    for (TMeshFace* face : m_faces)
        face->ForgetCorner(vertex);
}
