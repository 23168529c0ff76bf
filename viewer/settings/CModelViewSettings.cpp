// The 3-D view settings and their records of every schema, 0 to 7.
#include "viewer/settings/CModelViewSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

// Reads and writes the 3-D view settings, in the object form with its schemas and in the older
// inline form. Values go through the archive by position alone, so the order of writing, reading
// and skipping must stay in step. Serialize writes the current layout only, and its loading half
// adds or skips fields by schema; ReadLegacy has no schema to go by and follows one fixed order.
IMPLEMENT_SERIAL(CModelViewSettings, CObject, VERSIONABLE_SCHEMA | CModelViewSettings::kSchema)

void CModelViewSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // A placeholder: loading skips this integer, as it does the four written after the edge
        // flag and the two reals before the section opacity.
        ar << std::int32_t(9);
        ar << m_backgroundColor << m_componentsColor << m_arrowheadsColor << m_framesColor
           << m_sectionsColor << m_selectionColor;
        ar.WriteCString(m_scalarVariable);
        ar << m_bShowAxesTriad << m_bShowMinMax << m_bFastRepaint << m_bEnclosureWireframe;
        ar << m_bHighlightEdges;
        ar << std::int32_t(20) << std::int32_t(20) << std::int32_t(20) << std::int32_t(0);
        ar << 1.0 << 0.5 << m_sectionOpacity << m_projection << m_vectorsColor;
        ar << m_objManBackgroundColor << m_objManTextColor;
        // Saving also changes the object, so that the record and the object both hold 1.
        m_bSmoothObjects = 1;
        ar << m_bSmoothObjects << m_fogOpacity << m_bReverseMouseWheel;
        return;
    }
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::BadSchema);
    SkipInts(ar, 1);
    ar >> m_backgroundColor >> m_componentsColor >> m_arrowheadsColor >> m_framesColor >>
        m_sectionsColor >> m_selectionColor;
    // Schemas 0 and 1 hold one more integer before the variable name, and schemas 0 to 2 one more
    // after it. A schema 1 record therefore skips both, a schema 2 record only the second.
    if (schema <= 1)
        SkipInts(ar, 1);
    ar.ReadCString(m_scalarVariable);
    if (schema <= 2)
        SkipInts(ar, 1);
    ar >> m_bShowAxesTriad >> m_bShowMinMax >> m_bFastRepaint >> m_bEnclosureWireframe;
    // Schema 0 has no edge flag, so it is set explicitly rather than left at the object's previous
    // value.
    if (schema >= 1)
        ar >> m_bHighlightEdges;
    else
        m_bHighlightEdges = 1;
    SkipInts(ar, 4);
    if (schema >= 3)
    {
        double skipped = 0.0;
        ar >> skipped >> skipped;
        ar >> m_sectionOpacity >> m_projection >> m_vectorsColor;
    }
    if (schema >= 4)
        ar >> m_objManBackgroundColor >> m_objManTextColor;
    if (schema >= 5)
        ar >> m_bSmoothObjects;
    if (schema >= 6)
        ar >> m_fogOpacity;
    if (schema >= 7)
        ar >> m_bReverseMouseWheel;
    // Set after all reading, since a record of schema 5 or later has just overwritten the flag.
    m_bSmoothObjects = 1;
    m_bMeshDisplay = 1;
}

void CModelViewSettings::ReadLegacy(CArchive& ar)
{
    ar >> m_backgroundColor >> m_componentsColor >> m_arrowheadsColor >> m_framesColor >>
        m_sectionsColor;
    // The order differs from Serialize: there is no selection colour, and the triad flag comes
    // last, after the repaint flag.
    SkipInts(ar, 1);
    ReadCountedString(ar, m_scalarVariable);
    double skipped = 0.0;
    ar >> skipped >> skipped >> skipped >> skipped;
    SkipInts(ar, 1);
    ar >> m_bFastRepaint;
    SkipInts(ar, 2);
    ar >> m_bShowAxesTriad;
}
