// CProjectReportWriter: the project report of a document: the summary, the settings, the
// model's statistics, the enclosure with its sides, the interior's objects, the grid and the
// two picture sections, in that order, as the report settings choose them. The application
// registers it as the document's report writer.
#pragma once

#include "document/IProjectReportWriter.h"

#include <ctime>

class CReportWriter;

class CProjectReportWriter : public IProjectReportWriter
{
public:
    CProjectReportWriter() = default;
    virtual ~CProjectReportWriter() = default;
    CProjectReportWriter(const CProjectReportWriter&) = delete;
    CProjectReportWriter& operator=(const CProjectReportWriter&) = delete;

    bool WriteProjectReport(CSorvikDoc& document, const CString& path, int kind) override;

    /// Writes the report's sections into a writer that is open.
    static void WriteSections(CReportWriter& writer, CSorvikDoc& document);

    /// The date and time rows' texts of `when` under the user's locale (the classic one when
    /// the user's cannot be made).
    static CString FormatReportDate(std::time_t when);
    static CString FormatReportTime(std::time_t when);
    /// The version row's text of a packed version; empty when there is none.
    static CString FormatVersionRow(std::uint32_t packed);
};
