// CSectViewState: the archive record of the section view's camera.
#include "viewer/views/section/CSectViewState.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Stores and restores the camera record in one fixed field order, and loads older layouts by their
// schema number.
IMPLEMENT_SERIAL(CSectViewState, CObject, VERSIONABLE_SCHEMA | CSectViewState::kSchema)

void CSectViewState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_zoom << m_centreX << m_centreY;
        for (const auto& triple : m_flags)
            for (std::int32_t flag : triple)
                ar << flag;
        return;
    }
    unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // A direct call (no schema handed out) reads the present record.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    // Records before schema 4 begin with an int and two doubles; they must be consumed so the next
    // read starts at the right value.
    if (schema < 4)
    {
        std::int32_t skippedInt = 0;
        double skipped = 0.0;
        ar >> skippedInt >> skipped >> skipped;
    }
    // A schema 1 record leaves zoom and centre as they were before the call.
    if (schema >= 2)
        ar >> m_zoom >> m_centreX >> m_centreY;
    if (schema >= 3)
        for (auto& triple : m_flags)
            for (std::int32_t& flag : triple)
            {
                ar >> flag;
                // Any non-zero stored flag becomes 1.
                flag = flag != 0 ? 1 : 0;
            }
}
