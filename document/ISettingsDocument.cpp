// The owner of settings being loaded, found from the archive's document.
#include "document/ISettingsDocument.h"

#include "platform/CArchive.h"
#include "platform/window/CDocument.h"

ISettingsDocument* GetArchiveSettingsDocument(const CArchive& ar)
{
    return dynamic_cast<ISettingsDocument*>(ar.m_pDocument);
}
