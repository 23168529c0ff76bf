// CReportWriterRtf: the rich-text form of a report, built in memory for the object information
// page. One paragraph per property with the name at the indentation and the value at a fixed
// stop, bold section titles that indent their content, tables with a header paragraph. Each
// unit label carries the hidden prefix "www." so that the page can make it a link that changes
// the unit. Names, values and units are user input: they are escaped for RTF, and characters
// outside code page 1252 are written as Unicode control words.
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
    /// The hidden text in front of every unit label.
    static constexpr const char* kUnitLinkPrefix = "www.";

    explicit CReportWriterRtf(bool details);
    ~CReportWriterRtf() override = default;

    /// BeginReport, then the prologue; always 1.
    int Begin(IReportElementInfoProvider* provider, CUnitsTable* units);
    /// EndReport, then the closing brace.
    void End();
    const CString& GetText() const { return m_text; }
    int GetIndentation() const { return m_nIndentation; }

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
    void PutValue(bool inTable, const char* text);
    void OpenTitle(int fontSize);
    /// "\pard\tx" of the indentation and of every column, then the first tab.
    void AppendTableStops();
    /// The label of a unit with the hidden link prefix, blanks as "_"; `closing` follows it.
    void AppendUnit(const TUnitDef& unit, const char* closing);

    CString m_text;
    int m_nIndentation = kStartIndentation;
};
