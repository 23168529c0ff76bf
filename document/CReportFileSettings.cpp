// The report file settings: archive form and item selection.
#include "document/CReportFileSettings.h"

#include "document/ISettingsDocument.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Resets, stores, loads and compares the report settings and decides whether an item belongs in
// the report. Loading fills a copy and assigns it only after the last field was read, so an
// exception from the archive leaves the current settings as they were. Fields are read in the
// order they are written, with the base class part first.
IMPLEMENT_SERIAL(CReportFileSettings, CExternalFileSettings,
                 VERSIONABLE_SCHEMA | CReportFileSettings::kSchema)

CString GetReportExtension(int kind)
{
    switch (kind)
    {
    case 0:
        return "htm";
    case 1:
        return "xml";
    default:
        return CString();
    }
}

CReportFileSettings::CReportFileSettings(ISettingsDocument* document)
    : CExternalFileSettings(document)
{
}

void CReportFileSettings::Reset()
{
    CExternalFileSettings::Reset();
    m_nReportContents = kDefaultContents;
    m_nReportKind = 0;
    m_selectedItems.clear();
    m_bWriteWithSolverFiles = 1;
}

void CReportFileSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CExternalFileSettings::Serialize(ar);
        ar << m_nReportKind << m_nReportContents << m_bWriteWithSolverFiles;
        ar << static_cast<std::int32_t>(m_selectedItems.size());
        for (const CString& item : m_selectedItems)
            ar.WriteCString(item);
        return;
    }
    // A newer schema (and the all-ones of a direct call) is read like the current one.
    const unsigned int schema = std::min(ar.GetObjectSchema(), kSchema);
    // Starting from a copy keeps m_bIncludeAll, which the archive does not hold, through the load.
    CReportFileSettings read(*this);
    read.CExternalFileSettings::Serialize(ar);
    int kind = 0;
    ar >> kind >> read.m_nReportContents >> read.m_bWriteWithSolverFiles;
    read.m_selectedItems.clear();
    // Schema 0 ends after the flag, so such a report loads with no items selected.
    if (schema >= 1)
    {
        std::int32_t count = 0;
        ar >> count;
        // Every stored string takes at least its length byte.
        CheckStoredCount(ar, count, 1);
        read.m_selectedItems.resize(static_cast<std::size_t>(count));
        for (CString& item : read.m_selectedItems)
            ar.ReadCString(item);
    }
    // Only HTML reports are offered.
    read.m_nReportKind = 0;
    *this = read;
    SetDocument(GetArchiveSettingsDocument(ar));
}

bool CReportFileSettings::IsItemIncluded(const char* name) const
{
    // Tested before the name, so with include-all even a null name counts as included.
    if (m_bIncludeAll)
        return true;
    if (!name)
        return false;
    return std::any_of(m_selectedItems.begin(), m_selectedItems.end(),
                       [name](const CString& item) { return std::strcmp(item, name) == 0; });
}

bool CReportFileSettings::IsEqual(const CReportFileSettings& other) const
{
    // The item lists are compared in order: the same names selected in another order make two
    // settings unequal. m_bIncludeAll counts too, although it is not stored.
    return m_strFileName == other.m_strFileName && m_nReportKind == other.m_nReportKind &&
           m_nReportContents == other.m_nReportContents &&
           m_bWriteWithSolverFiles == other.m_bWriteWithSolverFiles &&
           m_selectedItems == other.m_selectedItems && m_bIncludeAll == other.m_bIncludeAll;
}
