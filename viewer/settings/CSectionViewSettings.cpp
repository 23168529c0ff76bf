// The section view settings and their records of schema 0 to 4.
#include "viewer/settings/CSectionViewSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

// Stores the section view settings in the current layout and loads records of older schemas.
// Fields that came later sit in the middle of the record as well as at its end, so each schema
// test must stay at its place in the reading order.
IMPLEMENT_SERIAL(CSectionViewSettings, CObject, VERSIONABLE_SCHEMA | CSectionViewSettings::kSchema)

void CSectionViewSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Loading skips this integer.
        ar << std::int32_t(6);
        ar << m_backgroundColor << m_labelsColor << m_vectorsColor << m_arrowheadsColor
           << m_gridColor << m_selectionColor;
        ar << m_gridMode << m_vectorsAlongX << m_vectorsAlongY << m_vectorsAlongZ
           << m_bVectorsEqualSize;
        for (const TOrientation& axis : m_orientation)
            ar << axis.exchanged << axis.horizontalReversed << axis.verticalReversed;
        ar << m_vectorSize << m_arrowheadSize;
        return;
    }
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::BadSchema);
    SkipInts(ar, 1);
    ar >> m_backgroundColor >> m_labelsColor >> m_vectorsColor >> m_arrowheadsColor >> m_gridColor;
    if (schema >= 3)
        ar >> m_selectionColor;
    ar >> m_gridMode >> m_vectorsAlongX >> m_vectorsAlongY;
    if (schema >= 4)
        ar >> m_vectorsAlongZ;
    else
        m_vectorsAlongZ = m_vectorsAlongY;
    ar >> m_bVectorsEqualSize;
    // Three integers for each of the three axes, nine in all. A schema 0 record has none, and the
    // orientations stay as they were.
    if (schema >= 1)
        for (TOrientation& axis : m_orientation)
            ar >> axis.exchanged >> axis.horizontalReversed >> axis.verticalReversed;
    if (schema >= 2)
        ar >> m_vectorSize >> m_arrowheadSize;
}
