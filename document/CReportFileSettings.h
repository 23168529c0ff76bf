// CReportFileSettings: the project report's file settings: its kind (HTML or XML), which parts
// it holds, whether it is written beside the solver files, and the items it includes.
#pragma once

#include "document/CExternalFileSettings.h"
#include "model/IReportItemFilter.h"

#include <vector>

/// The extension of a report kind: "htm" for 0, "xml" for 1, empty otherwise.
CString GetReportExtension(int kind);

class CReportFileSettings : public CExternalFileSettings, public IReportItemFilter
{
    DECLARE_SERIAL(CReportFileSettings)

public:
    /// Newer schemas are read like this one.
    static constexpr unsigned int kSchema = 1;
    /// Bits 0, 1, 2, 4 and 5: the parts the report driver reads.
    static constexpr int kDefaultContents = 55;

    explicit CReportFileSettings(ISettingsDocument* document = nullptr);
    CReportFileSettings(const CReportFileSettings&) = default;
    CReportFileSettings& operator=(const CReportFileSettings&) = default;

    /// The file name, then kind, contents, the with-solver-files flag and the selected items.
    /// A loaded report is always HTML.
    void Serialize(CArchive& ar) override;
    void Reset() override;
    CString GetDefaultExtension() const override { return GetReportExtension(m_nReportKind); }

    /// Whether the report includes the item: every item with include-all, else the names
    /// selected (compared with case).
    bool IsItemIncluded(const char* name) const override;

    bool IsEqual(const CReportFileSettings& other) const;

    /// 0 HTML, 1 XML.
    int m_nReportKind = 0;
    int m_nReportContents = kDefaultContents;
    int m_bWriteWithSolverFiles = 1;
    std::vector<CString> m_selectedItems;
    /// Not stored.
    bool m_bIncludeAll = false;
};
