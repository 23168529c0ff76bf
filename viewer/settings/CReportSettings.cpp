// The report settings: eleven integers and the report file.
#include "viewer/settings/CReportSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

// Stores the report settings as eleven integers followed by the file name. One array of member
// addresses drives both saving and loading, so the two cannot drift apart in order.
IMPLEMENT_SERIAL(CReportSettings, CObject, VERSIONABLE_SCHEMA | CReportSettings::kSchema)

void CReportSettings::Serialize(CArchive& ar)
{
    // The order here is the record's layout: moving, adding or removing an entry changes how
    // existing records are read.
    int* const values[] = {&m_width3D,       &m_height3D,          &m_width2D,
                           &m_height2D,      &m_bEnclosureObjects, &m_bInteriorObjects,
                           &m_bGrid,         &m_bGlobalSettings,   &m_bSolverSettings,
                           &m_bScreenshot3D, &m_bScreenshot2D};
    if (ar.IsStoring())
    {
        for (const int* value : values)
            ar << *value;
        ar.WriteCString(m_reportFile);
        return;
    }
    // The schema must be taken off the archive before the values, though its number is not used:
    // every record is read with the same layout.
    LoadSettingsSchema(ar, kSchema, ENewerSchema::ReadAsCurrent);
    for (int* value : values)
        ar >> *value;
    ar.ReadCString(m_reportFile);
}
