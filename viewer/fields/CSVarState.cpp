// CSVarState: a variable's name and palette range, stored.
#include "viewer/fields/CSVarState.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "platform/CArchive.h"

// Copies a variable's name and palette range and archives them in one fixed order, so both
// branches of Serialize must change together or existing data is misread.
IMPLEMENT_SERIAL(CSVarState, CObject, VERSIONABLE_SCHEMA | 0)

CSVarState::CSVarState(const CSVarDescriptor* variable)
{
    if (!variable)
        return;
    m_name = variable->m_name;
    m_low = variable->m_paletteMin;
    m_high = variable->m_paletteMax;
}

void CSVarState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name << m_low << m_high;
    else
        ar >> m_name >> m_low >> m_high;
}
