// A report writer for the settings tests: each call becomes one line of text ("Property 166",
// "Double 293.15", "Enum 0, Air", "Section 15", ...), so a test compares the rows written.
#pragma once

#include "model/IReportWriter.h"

#include "platform/CString.h"

#include <string>
#include <vector>

// Lines are kept in call order, so a test checks the sequence as well as the values. Indentation
// and the difference flag add no line.
class CReportRecorder : public IReportWriter
{
public:
    void BeginFoldingSection(int id, bool) override { Add("Folding " + std::to_string(id)); }
    void EndFoldingSection() override { Add("EndFolding"); }
    void BeginSection(int id) override { Add("Section " + std::to_string(id)); }
    // Uses the same prefix as a section given by number, so the title "15" and the id 15 produce
    // equal lines.
    void BeginSectionText(const CString& title) override { Add("Section " + title.str()); }
    void EndSection() override { Add("EndSection"); }
    void BeginProperty(int id) override { Add("Property " + std::to_string(id)); }
    void BeginTable(int id) override { Add("Table " + std::to_string(id)); }
    void NextRow() override { Add("Row"); }
    void EndTable() override { Add("EndTable"); }
    void WriteBool(bool value) override { Add(value ? "Bool 1" : "Bool 0"); }
    // The suffix is appended as it is and may be null: 0 with ", Air" gives "Enum 0, Air".
    void WriteEnum(int value, const char* suffix) override
    {
        Add("Enum " + std::to_string(value) + (suffix ? suffix : ""));
    }
    void WriteInt(int value) override { Add("Int " + std::to_string(value)); }
    void WriteInt64(std::int64_t value) override { Add("Int64 " + std::to_string(value)); }
    void WriteDouble(double value) override { Add("Double " + Number(value)); }
    void WriteVector(double x, double y, double z, bool) override
    {
        Add("Vector " + Number(x) + " " + Number(y) + " " + Number(z));
    }
    // The text must not be null, since it is appended to a std::string.
    void WriteString(const char* text) override { Add(std::string("Text ") + text); }
    // Records that raw output was written, but not its content.
    void WriteRaw(const char*) override { Add("Raw"); }
    void Indent() override {}
    void Unindent() override {}
    void SetDifference(bool difference) override { m_bDifference = difference; }
    bool IsDifference() const override { return m_bDifference; }
    bool HasDetails() const override { return false; }

    std::vector<std::string> m_lines;

private:
    // %g keeps six significant digits: 293.15 stays "293.15", but 1234567 becomes "1.23457e+06".
    // Values that differ further down look equal to a test.
    static std::string Number(double value) { return FormatString("%g", value).str(); }
    void Add(const std::string& line) { m_lines.push_back(line); }

    bool m_bDifference = false;
};
