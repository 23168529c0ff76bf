// The project properties' archive form.
#include "document/CDocProperties.h"

#include "document/ISettingsDocument.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL(CDocProperties, CObject, CDocProperties::kSchema)

void CDocProperties::Serialize(CArchive& ar)
{
    CString* const fields[] = {&m_strTitle, &m_strSubject, &m_strAuthor, &m_strCompany,
                               &m_strComments};
    if (ar.IsStoring())
    {
        for (const CString* field : fields)
            ar.WriteCString(*field);
        return;
    }
    // All five read before any is taken: a damaged archive changes nothing.
    CString read[5];
    for (CString& text : read)
        ar.ReadCString(text);
    for (int k = 0; k < 5; ++k)
        *fields[k] = read[k];
    m_pDocument = GetArchiveSettingsDocument(ar);
}
