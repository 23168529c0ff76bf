// Snap points and the two-point distance measure.
#include "viewer/fields/CDistanceMeasure.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/IPlotSectionSource.h"

#include <cmath>
#include <string>

namespace
{
// The hint of a changed distance measure.
constexpr std::uint32_t kDistanceMeasureHint = 0x8000000;
} // namespace

CVertex::CVertex(const CPlotComponent* part, const TPoint3D& point, int corner)
    : m_part(part), m_point(point), m_index(corner)
{
    if (!part)
        return;
    // Without a part both names stay empty. A name such as "Rack/Fan/Blade" gives the short name
    // "Blade"; a name without a slash leaves the short name empty.
    m_fullName = part->GetName();
    const std::string name = m_fullName.GetString();
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        m_shortName = name.substr(slash + 1).c_str();
}

void CVerticeContainer::Add(std::unique_ptr<CVertex> vertex)
{
    if (!vertex)
        return;
    // Taken before the push, so the count equals the position the vertex is about to get.
    vertex->m_index = GetCount();
    m_vertices.push_back(std::move(vertex));
}

// The container keeps ownership. The pointer survives later calls of Add, as the vector moves only
// the owning pointers, but not Clear.
CVertex* CVerticeContainer::GetAt(int i) const
{
    return i >= 0 && i < GetCount() ? m_vertices[static_cast<std::size_t>(i)].get() : nullptr;
}

CDistanceMeasure::CDistanceMeasure(IPlotSectionSource* document) : m_document(document) {}

void CDistanceMeasure::SetPoint(const CVertex& vertex)
{
    // Must come before the second point is overwritten. After picks A, B, C the unlocked measure
    // runs from B to C, while a locked one keeps its first point.
    if (!m_locked)
        m_first = m_second;
    m_second = vertex.m_point;
    m_fullName = vertex.m_fullName;
    m_shortName = vertex.m_shortName;
    if (m_document)
        m_document->AnnounceChange(kDistanceMeasureHint);
}

double CDistanceMeasure::GetDistance(TPoint3D& vector, double* length) const
{
    vector = {m_second.x - m_first.x, m_second.y - m_first.y, m_second.z - m_first.z};
    const double norm = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
    if (length)
        *length = norm;
    return norm;
}
