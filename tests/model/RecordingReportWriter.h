// A report writer for model tests: records each call as one line of text ("Property 161",
// "Double 2.5", "Table 436", "Row", ...), so a test compares the rows a set wrote.
#pragma once

#include "model/IReportWriter.h"

#include "platform/CString.h"

#include <string>
#include <vector>

// Turns the calls of a report into a flat list of text lines in call order, which a test compares
// with the lines it expects. Calls that carry an int go through Add, which joins a word and the
// number; the others push their line themselves. The difference flag set by SetDifference changes
// the wording of doubles alone. Indentation leaves no line, so a change in it goes unnoticed by
// the comparison.
class CRecordingReportWriter : public IReportWriter
{
public:
    void BeginFoldingSection(int id, bool) override { Add("Folding", id); }
    void EndFoldingSection() override { m_calls.push_back("EndFolding"); }
    void BeginSection(int id) override { Add("Section", id); }
    void BeginSectionText(const CString& title) override
    {
        m_calls.push_back("Section " + title.str());
    }
    void EndSection() override { m_calls.push_back("EndSection"); }
    void BeginProperty(int id) override { Add("Property", id); }
    void BeginTable(int id) override { Add("Table", id); }
    void NextRow() override { m_calls.push_back("Row"); }
    void EndTable() override { m_calls.push_back("EndTable"); }
    void WriteBool(bool value) override { m_calls.push_back(value ? "Bool 1" : "Bool 0"); }
    void WriteEnum(int value, const char*) override { Add("Enum", value); }
    void WriteInt(int value) override { Add("Int", value); }
    void WriteInt64(std::int64_t value) override
    {
        m_calls.push_back("Int64 " + std::to_string(value));
    }
    void WriteDouble(double value) override
    {
        // %g keeps six significant digits: 2.5 gives "Double 2.5", or "DiffDouble 2.5" while the
        // flag is set, and 1234567 gives "Double 1.23457e+06".
        m_calls.push_back((m_bDifference ? "DiffDouble " : "Double ") +
                          FormatString("%g", value).str());
    }
    void WriteVector(double, double, double, bool) override { m_calls.push_back("Vector"); }
    // The text must not be null, since it is appended to a std::string.
    void WriteString(const char* text) override { m_calls.push_back(std::string("Text ") + text); }
    void WriteRaw(const char*) override { m_calls.push_back("Raw"); }
    void Indent() override {}
    void Unindent() override {}
    void SetDifference(bool difference) override { m_bDifference = difference; }
    bool IsDifference() const override { return m_bDifference; }
    bool HasDetails() const override { return false; }

    std::vector<std::string> m_calls;
    bool m_bDifference = false;

private:
    void Add(const char* what, int id)
    {
        m_calls.push_back(std::string(what) + " " + std::to_string(id));
    }
};
