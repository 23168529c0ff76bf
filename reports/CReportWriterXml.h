// CReportWriterXml: the project report as an XML file: sections, groups (sections and tables,
// a table holding one group per row) and properties with name, unit and values. Raw marks
// and pictures belong to the HTML report only and never reach this file.
#pragma once

#include "reports/CReportWriterToFile.h"

class CReportWriterXml : public CReportWriterToFile
{
public:
    CReportWriterXml() = default;
    /// Closes a report that is still open.
    ~CReportWriterXml() override;

    void WriteRaw(const char* /*text*/) override {}

protected:
    void WriteHeader() override;
    void WriteFooter() override;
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
    void Text(const CString& text);
    void OpenGroup();
    /// The current element's unit, when it has one.
    void Unit();
    /// Inside a table: the row's group at its first cell, then the cell's property with the
    /// column's name and unit.
    void OpenCell(bool inTable);
    void PutValue(bool inTable, const char* text);
};
