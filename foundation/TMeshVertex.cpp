// TMeshVertex: serial numbers, teardown of the references to a vertex, and the plain and
// perturbed orientation tests of four vertices.
#include "foundation/TMeshVertex.h"

#include "foundation/ExactPredicates.h"
#include "foundation/TMeshEdge.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace
{
// The only state shared between vertices; vertices may be made on several threads.
std::atomic<std::uint64_t> g_nextSerial{TMeshVertex::kFirstSerial};

int SignOf(double v)
{
    return (v > 0.0) - (v < 0.0);
}

/// Sign of a - b without rounding.
int CompareSign(double a, double b)
{
    return (a > b) - (a < b);
}

/// The sign of the perturbed determinant where the plain one is exactly 0.
int PerturbedSignOfTie(const TRankedPoint& a, const TRankedPoint& b, const TRankedPoint& c,
                       const TRankedPoint& d)
{
    // Sort by serial number, counting exchanges: the determinant of the sorted rows is the
    // original one times the permutation's sign.
    const TRankedPoint* q[4] = {&a, &b, &c, &d};
    int sign = 1;
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < 3 - pass; ++i)
        {
            if (q[i]->serial > q[i + 1]->serial)
            {
                std::swap(q[i], q[i + 1]);
                sign = -sign;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        if (q[i]->serial == q[i + 1]->serial)
            return 0;
    }

    // The perturbed determinant is a polynomial in the perturbation; its terms are taken from
    // the largest down (q0.z, q0.y, q0.x, then products with q1.z, ...), each coefficient being
    // a signed minor of the unperturbed rows. The first that does not vanish decides.
    const TPoint3D& p0 = q[0]->point;
    const TPoint3D& p1 = q[1]->point;
    const TPoint3D& p2 = q[2]->point;
    const TPoint3D& p3 = q[3]->point;
    const auto xy = [](const TPoint3D& u, const TPoint3D& v, const TPoint3D& w)
    { return Orient2D(u.x, u.y, v.x, v.y, w.x, w.y); };
    const auto xz = [](const TPoint3D& u, const TPoint3D& v, const TPoint3D& w)
    { return Orient2D(u.x, u.z, v.x, v.z, w.x, w.z); };
    const auto yz = [](const TPoint3D& u, const TPoint3D& v, const TPoint3D& w)
    { return Orient2D(u.y, u.z, v.y, v.z, w.y, w.z); };

    int term = SignOf(xy(p1, p2, p3));
    if (term == 0)
        term = -SignOf(xz(p1, p2, p3));
    if (term == 0)
        term = SignOf(yz(p1, p2, p3));
    if (term == 0)
        term = -SignOf(xy(p0, p2, p3));
    if (term == 0)
        term = CompareSign(p2.x, p3.x);
    if (term == 0)
        term = -CompareSign(p2.y, p3.y);
    if (term == 0)
        term = SignOf(xz(p0, p2, p3));
    if (term == 0)
        term = CompareSign(p2.z, p3.z);
    if (term == 0)
        term = -SignOf(yz(p0, p2, p3));
    if (term == 0)
        term = SignOf(xy(p0, p1, p3));
    if (term == 0)
        term = -CompareSign(p1.x, p3.x);
    if (term == 0)
        term = CompareSign(p1.y, p3.y);
    if (term == 0)
        term = CompareSign(p0.x, p3.x);
    if (term == 0)
        term = 1;
    return sign * term;
}
} // namespace

TMeshVertex::TMeshVertex() : TMeshVertex(TPoint3D{})
{
}

TMeshVertex::TMeshVertex(double x, double y, double z) : TMeshVertex(TPoint3D{x, y, z})
{
}

TMeshVertex::TMeshVertex(const TPoint3D& p)
    : TMeshVertex(p, g_nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

TMeshVertex::TMeshVertex(const TPoint3D& p, std::uint64_t serial) : m_point(p), m_serial(serial)
{
}

TMeshVertex::~TMeshVertex()
{
    // Every edge listed here is alive: an edge that goes takes its vertices with it.
    for (TMeshEdge* edge : m_edges)
        edge->ForgetVertex(this);
}

TMeshEdge* TMeshVertex::FindEdgeTo(const TMeshVertex* other) const
{
    if (!other)
        return nullptr;
    for (TMeshEdge* edge : m_edges)
    {
        const TMeshVertex* a = edge->GetEnd0();
        const TMeshVertex* b = edge->GetEnd1();
        if ((a == this && b == other) || (a == other && b == this))
            return edge;
    }
    return nullptr;
}

double TMeshVertex::DistanceTo(const TMeshVertex& other) const
{
    return std::sqrt(DistanceSquaredTo(other));
}

double TMeshVertex::DistanceSquaredTo(const TMeshVertex& other) const
{
    const TPoint3D d = other.m_point - m_point;
    return DotProduct(d, d);
}

bool IsNearVertex(const TMeshVertex* a, const TMeshVertex* b, double t)
{
    return a && b && TPoint3D::IsNear(a->GetPoint(), b->GetPoint(), t);
}

double Orient3DOfVertices(const TMeshVertex* d, const TMeshVertex* a, const TMeshVertex* b,
                          const TMeshVertex* c)
{
    if (!a || !b || !c || !d)
        return 0.0;
    return Orient3D(a->GetPoint(), b->GetPoint(), c->GetPoint(), d->GetPoint());
}

int Orient3DPerturbed(const TMeshVertex* a, const TMeshVertex* b, const TMeshVertex* c,
                      const TMeshVertex* d)
{
    if (!a || !b || !c || !d)
        return 0;
    const double det = Orient3D(a->GetPoint(), b->GetPoint(), c->GetPoint(), d->GetPoint());
    if (det != 0.0)
        return std::isnan(det) ? 0 : SignOf(det);
    // Only the tie needs the serial numbers beside the points.
    return PerturbedSignOfTie(
        TRankedPoint{a->GetPoint(), a->GetSerial()}, TRankedPoint{b->GetPoint(), b->GetSerial()},
        TRankedPoint{c->GetPoint(), c->GetSerial()}, TRankedPoint{d->GetPoint(), d->GetSerial()});
}

int Orient3DPerturbed(const TRankedPoint& a, const TRankedPoint& b, const TRankedPoint& c,
                      const TRankedPoint& d)
{
    const double det = Orient3D(a.point, b.point, c.point, d.point);
    if (det != 0.0)
        return std::isnan(det) ? 0 : SignOf(det);
    return PerturbedSignOfTie(a, b, c, d);
}

int Orient3DPerturbedTie(const TRankedPoint& a, const TRankedPoint& b, const TRankedPoint& c,
                         const TRankedPoint& d)
{
    return PerturbedSignOfTie(a, b, c, d);
}
