// The texts of the model check's findings.
#include "check/CModelError.h"

#include "model/shapes/CCompGeom.h"

#include "platform/CStringTable.h"

namespace
{
constexpr unsigned int kIdsEnclosure = 669;
constexpr unsigned int kIdsIntersection = 1066;
constexpr unsigned int kIdsOutsideEnclosure = 1779;
constexpr unsigned int kIdsRegionsDiffer = 1793;

/// Shapes named by their shape rather than by their kind: baffle, cylinder, prism,
/// tetrahedron, pyramid and cap.
CString KindNameOf(const CString& kind, int geom)
{
    switch (geom)
    {
    case GEOM_BAFFLE:
    case GEOM_CYLINDER:
    case GEOM_PRISM:
    case GEOM_TETRAHEDRON:
    case GEOM_PYRAMID:
    case GEOM_CAP:
        return LoadGeomKindName(geom);
    default:
        return kind;
    }
}
} // namespace

CString CComponentConflict::GetDescription() const
{
    if (m_nSubKind == kRegionsDiffer)
        return LoadResString(kIdsRegionsDiffer);
    const CString first = KindNameOf(m_strFirstKind, m_nFirstGeom);
    const CString second = KindNameOf(m_strSecondKind, m_nSecondGeom);
    if (m_nFirstGeom == -1 && first == LoadResString(kIdsEnclosure))
        return LoadResString(kIdsOutsideEnclosure);
    CString text;
    text.Format(LoadResString(kIdsIntersection), first.GetString(), second.GetString());
    return text;
}
