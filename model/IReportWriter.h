// IReportWriter: the project report as model objects write into it: sections, property rows
// and tables named by element ids, and values in SI units that the report converts into the
// user's display units. The report writer of the reports library implements it; property
// sets and layouts write their own rows through it without knowing the output format.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class IReportWriter
{
public:
    virtual void BeginFoldingSection(int id, bool expanded) = 0;
    virtual void EndFoldingSection() = 0;
    virtual void BeginSection(int id) = 0;
    /// A section whose title is given rather than looked up by id.
    virtual void BeginSectionText(const CString& title) = 0;
    virtual void EndSection() = 0;
    /// Opens a property row; exactly one value write follows.
    virtual void BeginProperty(int id) = 0;
    /// Opens a table; per row one value write for each column, then NextRow.
    virtual void BeginTable(int id) = 0;
    virtual void NextRow() = 0;
    virtual void EndTable() = 0;

    virtual void WriteBool(bool value) = 0;
    /// The text of the value in the element's enumeration, followed by `suffix` unless null.
    virtual void WriteEnum(int value, const char* suffix) = 0;
    virtual void WriteInt(int value) = 0;
    virtual void WriteInt64(std::int64_t value) = 0;
    /// An SI value, converted into the element's display unit.
    virtual void WriteDouble(double value) = 0;
    virtual void WriteVector(double x, double y, double z, bool lowercase) = 0;
    virtual void WriteString(const char* text) = 0;

    /// Text copied into the output unchanged, between elements.
    virtual void WriteRaw(const char* text) = 0;
    virtual void Indent() = 0;
    virtual void Unindent() = 0;

    /// While set, temperatures are written as differences (no offset in the conversion).
    virtual void SetDifference(bool difference) = 0;
    virtual bool IsDifference() const = 0;
    /// Whether the report asks for additional detail sections.
    virtual bool HasDetails() const = 0;

protected:
    IReportWriter() = default;
    IReportWriter(const IReportWriter&) = default;
    IReportWriter& operator=(const IReportWriter&) = default;
    ~IReportWriter() = default;
};
