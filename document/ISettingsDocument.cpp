// Registration of the lookup from an archive's document to the settings' owner.
#include "document/ISettingsDocument.h"

#include "platform/CArchive.h"

namespace
{
SettingsDocumentLookup g_lookup = nullptr;
} // namespace

SettingsDocumentLookup SetSettingsDocumentLookup(SettingsDocumentLookup lookup)
{
    const SettingsDocumentLookup previous = g_lookup;
    g_lookup = lookup;
    return previous;
}

ISettingsDocument* GetArchiveSettingsDocument(const CArchive& ar)
{
    return g_lookup && ar.m_pDocument ? g_lookup(ar.m_pDocument) : nullptr;
}
