// CReportWriterRtf: the rich-text form of a report, built in memory for the object information
// page. The page shows it in an HTML window (the toolkit has no rich-text reader on every
// platform), so the text is HTML with the layout of the rich text: one line per property with
// the name at the indentation and the value at a fixed stop, bold section titles that indent
// their content, tables with a header line. Unit names are links "www." + the name with blanks
// written as "_"; the page drops the four-character prefix to find the quantity. Every title,
// name and value is escaped for HTML: names and notes are user input.
#pragma once

#include "reports/CReportWriter.h"

#include "platform/CString.h"

class CReportWriterRtf : public CReportWriter
{
public:
    /// The left stop of the outermost level, in twips.
    static constexpr int kStartIndentation = 100;
    /// The stop of the values, in twips.
    static constexpr int kValueStop = 3600;

    explicit CReportWriterRtf(bool details);
    ~CReportWriterRtf() override = default;

    /// BeginReport, then the prologue; always 1.
    int Begin(IReportElementInfoProvider* provider, CUnitsTable* units);
    /// EndReport, then the closing lines.
    void End();
    const CString& GetText() const { return m_text; }
    int GetIndentation() const { return m_nIndentation; }

    /// The link target of a unit name: "www." and the name with every blank as "_".
    static CString MakeUnitLink(const CString& unitName);
    /// The unit name a link names: without its first four characters, "_" read as a blank;
    /// empty for a link of four characters or fewer.
    static CString UnitNameFromLink(const CString& link);

    void WriteRaw(const char* text) override;
    void Indent() override;
    void Unindent() override;

protected:
    void OpenFoldingSection(bool expanded) override;
    void CloseFoldingSection() override;
    void OpenSection() override;
    void CloseSection() override;
    void OpenTable() override;
    void CloseRow() override;
    void CloseTable() override;
    void OpenProperty() override;
    void PutString(bool inTable, const char* value) override;
    void PutBool(bool inTable, bool value) override;
    void PutText(bool inTable, const char* text) override;
    void PutInt64(bool inTable, std::int64_t value) override;
    void PutInt(bool inTable, int value) override;
    void PutDouble(bool inTable, double value) override;
    void PutVector(bool inTable, const double xyz[3], bool lowercase) override;

private:
    void PutValue(bool inTable, const CString& text);
    void OpenTitle(int fontSize);
    /// " (" link ")" for a unit; empty without one.
    static CString UnitSuffix(const TUnitDef* unit);

    CString m_text;
    int m_nIndentation = kStartIndentation;
};

