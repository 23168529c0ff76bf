// The streamline settings and their records of schema 0 to 4.
#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

// Stores and reloads the streamline options as one flat record. The fields carry no names in the
// archive, so the loading branch must read them in exactly the order the storing branch writes
// them. Storing writes the newest layout, while loading asks LoadSettingsSchema which layout the
// record has and reads the later fields only if that schema holds them.
IMPLEMENT_SERIAL(CStreamtraceSettings, CObject, VERSIONABLE_SCHEMA | CStreamtraceSettings::kSchema)

void CStreamtraceSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_maxTracingTime << m_bUnlimitedCount << m_particleCount << m_particleSize
           << m_animationSpeed << m_particlesFrequency << m_ribbonRodLength;
        ar.WriteCString(m_scalarVariable);
        ar << m_solidColor << m_opacity << m_streamlineType << m_lineDiameter << m_bShowArrowheads
           << m_arrowheadsSize << m_arrowheadsSpacing << m_arrowheadsColor << m_bArrowheadsLineColor
           << m_ribbonWidth << m_rodEdges << m_rodDiameter;
        ar << m_injectorType << m_lastStreamlineCommand << m_autoGridSize;
        return;
    }
    // A record of a schema above 4 raises the archive's generic error here, before any field has
    // been changed.
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::Generic);
    ar >> m_maxTracingTime >> m_bUnlimitedCount >> m_particleCount >> m_particleSize >>
        m_animationSpeed >> m_particlesFrequency >> m_ribbonRodLength;
    ar.ReadCString(m_scalarVariable);
    ar >> m_solidColor >> m_opacity >> m_streamlineType >> m_lineDiameter >> m_bShowArrowheads >>
        m_arrowheadsSize >> m_arrowheadsSpacing >> m_arrowheadsColor >> m_bArrowheadsLineColor >>
        m_ribbonWidth >> m_rodEdges >> m_rodDiameter;
    // Fields that older records lack are set first, since the object may already hold other
    // values. A schema 2 record then reads its injector type but keeps 5 as the grid size.
    m_injectorType = 0;
    m_lastStreamlineCommand = kAnimateRibbonsCommand;
    m_autoGridSize = 5;
    if (schema >= 2)
        ar >> m_injectorType;
    if (schema >= 3)
        ar >> m_lastStreamlineCommand;
    if (schema >= 4)
        ar >> m_autoGridSize;
}

unsigned int InjectorTypeTextId(int type)
{
    // Types other than 1 and 2, 0 included, give id 413.
    switch (type)
    {
    case 1:
        return 414;
    case 2:
        return 415;
    default:
        return 413;
    }
}
