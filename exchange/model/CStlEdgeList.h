// CStlEdgeList: the distinct edges of a body's triangles for its wireframe, and which of them a
// viewer can see over the body's own faces. On a closed body (every edge shared by exactly two
// triangles that run along it in opposite directions) an edge between two triangles that both
// face away from the viewer lies on the far side, behind the near faces: the preview need not
// draw it, nor the far faces themselves. An open body hides nothing.
#pragma once

#include <vector>

class CStlEdgeList
{
public:
    /// Builds the list from triangle corners, nine floats a triangle. Corners at the same
    /// coordinates are one corner; an edge is given by the indices (into the corners as
    /// given) of its two corners' first appearances.
    void Build(const std::vector<float>& vertices);

    /// Each edge once, as index pairs.
    const std::vector<unsigned int>& GetEdges() const { return m_edges; }
    bool IsClosed() const { return m_closed; }
    /// +1 when the closed body's triangles run counter-clockwise seen from outside (their
    /// right-hand normals point out), -1 when they point in; 0 for an open body.
    int GetOrientation() const { return m_orientation; }
    /// Whether `eye` lies inside the box around the corners, where a closed body hides nothing
    /// from it either.
    bool IsInsideBounds(const double eye[3]) const;
    /// The edges seen from `eye` (model coordinates), as index pairs: of a closed body those of
    /// a triangle facing the eye, of an open one (or an eye inside the box) all. With `faces`,
    /// also the corners (indices, three a triangle) of the triangles seen likewise: of a closed
    /// body those facing the eye, otherwise all.
    void CollectVisible(const double eye[3], std::vector<unsigned int>& out,
                        std::vector<unsigned int>* faces = nullptr) const;

private:
    std::vector<unsigned int> m_edges;
    /// The two triangles of each edge of a closed body.
    std::vector<unsigned int> m_edgeTriangles;
    /// Each triangle's plane with its outward normal: a, b, c, d with a x + b y + c z = d.
    std::vector<double> m_planes;
    /// Corners the list was built from, three a triangle.
    unsigned int m_corners = 0;
    double m_min[3] = {0, 0, 0};
    double m_max[3] = {0, 0, 0};
    bool m_closed = false;
    int m_orientation = 0;
};
