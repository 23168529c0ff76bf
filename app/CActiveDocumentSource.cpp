// The active document of the application.
#include "app/CActiveDocumentSource.h"

IModelDocument* CActiveDocumentSource::GetActiveDocument() const
{
    if (m_bGlobalOverride || !m_frameDocument)
        return m_pCurrentDocument;
    return m_frameDocument();
}
