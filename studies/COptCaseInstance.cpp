// The parameter row's stored form.
#include "studies/COptCaseInstance.h"

#include "studies/StudyArchive.h"
#include "studies/StudyTables.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Stores a parameter row and reads it back, and checks that object, property and parameter are all
// chosen and fit together.
IMPLEMENT_SERIAL(COptCaseInstance, CObject, VERSIONABLE_SCHEMA | 0)

void COptCaseInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(m_pObject);
        ar << static_cast<std::int32_t>(m_nProperty);
        ar.WriteObject(m_pParameter.Get());
        return;
    }
    CheckArchiveSchema(ar, 0);
    // The old contents go first, so nothing of them survives if reading stops part-way.
    m_pObject = nullptr;
    m_nProperty = -1;
    m_pParameter.Clear();

    m_pObject = study_archive::ReadNodeRef(ar);
    std::int32_t property = -1;
    ar >> property;
    m_nProperty = property;
    m_pParameter.Assign(static_cast<CCmdParameter*>(ar.ReadObject(RUNTIME_CLASS(CCmdParameter))));
}

bool COptCaseInstance::IsValid(CString& message) const
{
    message.Empty();
    // The order matters: the object and the parameter are tested for null before later branches
    // follow them, and the first failing test alone supplies the message.
    if (!m_pObject)
        message = "Parameterized Object not selected";
    else if (m_nProperty == -1)
        message = "Property not selected";
    else if (!m_pParameter)
        message = "Parameter not selected";
    else if (m_pParameter->type != GetParamTypeQuantity(m_nProperty))
        message = "Parameter Type and Property incompatible";
    else if (!m_pObject->IsParamSupported(m_nProperty))
        message = "Specified Object and Property incompatible";
    return message.IsEmpty();
}
