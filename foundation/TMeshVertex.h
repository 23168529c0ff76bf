// TMeshVertex: a corner of a triangulated surface with the edges that end in it, and the
// orientation tests of four vertices: the plain one and the symbolically perturbed one, which
// settles every degenerate case by a fixed order of the vertices (their serial numbers).
#pragma once

#include "foundation/TPoint3D.h"

#include <cstdint>
#include <vector>

class TMeshBoxNode;
class TMeshEdge;

/// A mesh vertex. Its coordinates are fixed at construction. It belongs to the edges that end
/// in it: destroying an edge destroys its vertices, and a vertex that goes clears every
/// reference to itself in its edges and in the corners of their faces.
class TMeshVertex
{
public:
    /// A vertex at the origin.
    TMeshVertex();
    TMeshVertex(double x, double y, double z);
    explicit TMeshVertex(const TPoint3D& p);
    ~TMeshVertex();
    TMeshVertex(const TMeshVertex&) = delete;
    TMeshVertex& operator=(const TMeshVertex&) = delete;

    const TPoint3D& GetPoint() const { return m_point; }
    /// The vertex's place in the order of the symbolic perturbation: serial numbers are handed
    /// out in construction order and never repeat. Numbers below kFirstSerial are reserved
    /// for the private vertices of the inside test.
    std::uint64_t GetSerial() const { return m_serial; }
    static constexpr std::uint64_t kFirstSerial = 2;

    /// The incident edges in the order they were created.
    const std::vector<TMeshEdge*>& GetEdges() const { return m_edges; }
    /// The first incident edge that joins this vertex and `other` (a loop when `other` is
    /// this vertex), or null; null for a null `other`.
    TMeshEdge* FindEdgeTo(const TMeshVertex* other) const;

    double DistanceTo(const TMeshVertex& other) const;
    double DistanceSquaredTo(const TMeshVertex& other) const;

private:
    friend class TMeshEdge;
    friend bool PointInMesh(const TMeshBoxNode* root, const TMeshVertex* p, bool invert);

    TMeshVertex(const TPoint3D& p, std::uint64_t serial);

    TPoint3D m_point;
    std::uint64_t m_serial;
    std::vector<TMeshEdge*> m_edges;
};

/// True when both vertices are present and each coordinate differs by at most t.
bool IsNearVertex(const TMeshVertex* a, const TMeshVertex* b, double t);

/// Orient3D(a, b, c, d) of the four vertices' points, without perturbation (the tested vertex
/// d comes first here); 0 when a vertex is missing.
double Orient3DOfVertices(const TMeshVertex* d, const TMeshVertex* a, const TMeshVertex* b,
                          const TMeshVertex* c);

/// The sign (+1 or -1) of Orient3D(a, b, c, d) under a symbolic perturbation of the points
/// (simulation of simplicity): a vertex of a lower serial number moves infinitely farther than
/// one of a higher number, along z before y before x, all in the positive direction. The result
/// is therefore never 0, the same on every call, and it flips with every exchange of two
/// arguments. It is 0 only when a vertex is missing, when one vertex is passed twice (no
/// perturbation separates a point from itself), or for a non-finite coordinate.
int Orient3DPerturbed(const TMeshVertex* a, const TMeshVertex* b, const TMeshVertex* c,
                      const TMeshVertex* d);

/// A copy of a vertex's point and serial number, for structures that keep the corners of
/// their triangles next to each other instead of reaching them through the vertices.
struct TRankedPoint
{
    TPoint3D point;
    std::uint64_t serial = 0;
};

/// Orient3DPerturbed of four ranked points, the same sign the vertices they copy give; 0 when
/// two of them share a serial number or for a non-finite coordinate.
int Orient3DPerturbed(const TRankedPoint& a, const TRankedPoint& b, const TRankedPoint& c,
                      const TRankedPoint& d);
/// Orient3DPerturbed of four ranked points whose plain Orient3D the caller knows to be exactly
/// 0 (from a cheaper test of the same sign): only the perturbation is evaluated.
int Orient3DPerturbedTie(const TRankedPoint& a, const TRankedPoint& b, const TRankedPoint& c,
                         const TRankedPoint& d);
