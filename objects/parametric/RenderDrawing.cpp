// Triangle and edge drawing over IRender.
#include "objects/parametric/RenderDrawing.h"

#include "objects/parametric/ImportApproximation.h"

#include "views/CDrawContext2D.h"
#include "views/IRender.h"
#include "views/T2DViewPlacement.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"

#include "common/gl/IBoxFacePainter.h"

#include "grid/elements/CSolvElem.h"

#include <GL/gl.h>

// Draws a body's facets and edges through OpenGL or a 2-D context, and copies stored mesh records
// into the facet and edge structures those drawers read. The drawers ask the body for one item at
// a time into a reused local, and skip an index for which the body returns false. The copy
// functions supply that false for an index outside the mesh, so a body can pass their result
// straight on.
void DrawTriangles(const IRender& body, IBoxFacePainter* painter)
{
    const int count = body.GetFacetCount();
    SurfaceFacet facet;
    for (int i = 0; i < count; ++i)
    {
        if (!body.GetFacet(i, facet))
            continue;
        glNormal3dv(facet.normal);
        // Called outside the glBegin/glEnd pair, because OpenGL rejects most state changes, such
        // as binding a texture, between the two.
        if (painter)
            painter->BeginFace(i);
        glBegin(GL_TRIANGLES);
        for (int c = 0; c < 3; ++c)
        {
            const double* p = facet.vertices[c];
            // OpenGL attaches the current attributes to a vertex when glVertex is called, so
            // whatever the painter sets for this corner must come first.
            if (painter)
                painter->Vertex(i, TPoint3D{p[0], p[1], p[2]});
            glVertex3f(static_cast<float>(p[0]), static_cast<float>(p[1]),
                       static_cast<float>(p[2]));
        }
        glEnd();
        if (painter)
            painter->EndFace(i);
    }
}

void DrawEdges(const IRender& body)
{
    const int count = body.GetEdgeCount();
    SurfaceEdge edge;
    // All lines share one batch. A skipped edge adds neither of its ends, which keeps the vertices
    // paired.
    glBegin(GL_LINES);
    for (int i = 0; i < count; ++i)
    {
        if (!body.GetEdge(i, edge) || edge.flag != 0)
            continue;
        glVertex3dv(edge.ends[0]);
        glVertex3dv(edge.ends[1]);
    }
    glEnd();
}

void Paint2D(const IRender& body, CDrawContext2D& context, const T2DViewPlacement& item)
{
    // Fills come first so that the edges are drawn over them. Without a device context only the
    // edges are drawn.
    if (context.hdc)
    {
        CPen none(PS_NULL, 1, 0);
        CPen* previous = context.hdc->SelectObject(&none);
        SurfaceFacet facet;
        for (int i = 0; i < body.GetFacetCount(); ++i)
        {
            if (!body.GetFacet(i, facet))
                continue;
            TPoint3D corners[3];
            for (int c = 0; c < 3; ++c)
                corners[c] = item.toView.TransformPoint(
                    TPoint3D{facet.vertices[c][0], facet.vertices[c][1], facet.vertices[c][2]});
            context.Polygon(3, corners);
        }
        // The earlier pen goes back before the local one is destroyed, since GDI must not delete a
        // pen that is still selected. It is also the pen the edges below need.
        context.hdc->SelectObject(previous);
    }
    SurfaceEdge edge;
    for (int i = 0; i < body.GetEdgeCount(); ++i)
    {
        if (!body.GetEdge(i, edge) || edge.flag != 0)
            continue;
        context.MoveTo(item.toView.TransformPoint(
            TPoint3D{edge.ends[0][0], edge.ends[0][1], edge.ends[0][2]}));
        context.LineTo(item.toView.TransformPoint(
            TPoint3D{edge.ends[1][0], edge.ends[1][1], edge.ends[1][2]}));
    }
}

bool CopyMeshFacet(const std::vector<TImportTriangle>& triangles, int index, SurfaceFacet& facet)
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (index < 0 || index >= static_cast<int>(triangles.size()))
        return false;
    const TImportTriangle& t = triangles[static_cast<std::size_t>(index)];
    facet.kind = t.kind;
    // All four stored points are copied, although the drawers above use only the first three as
    // corners.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            facet.vertices[c][k] = t.points[c][k];
    for (int k = 0; k < 3; ++k)
        facet.normal[k] = t.normal[k];
    return true;
}

bool CopyMeshEdge(const std::vector<TImportEdge>& edges, int index, SurfaceEdge& edge)
{
    if (index < 0 || index >= static_cast<int>(edges.size()))
        return false;
    const TImportEdge& e = edges[static_cast<std::size_t>(index)];
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k)
            edge.ends[c][k] = e.points[c][k];
    edge.flag = e.hidden ? 1 : 0;
    return true;
}
