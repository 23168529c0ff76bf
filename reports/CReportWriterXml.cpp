// CReportWriterXml: the bytes of the XML report.
#include "reports/CReportWriterXml.h"

#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"

#include <cinttypes>
#include <cstdio>

namespace
{
// Turns the report calls into nested XML elements. A property starts with its name and optional
// unit from the current element's title and unit, and the Put methods then add the value and close
// it. Outside a table OpenProperty must have run first. In a table OpenCell does that work, and
// the first column also opens the row's group, which CloseRow ends.
constexpr unsigned int kYes = 1032;
constexpr unsigned int kNo = 1033;
} // namespace

CReportWriterXml::~CReportWriterXml()
{
    // Once the base destructor runs, virtual calls no longer reach this class, so an open report
    // is closed while WriteFooter can still be called.
    if (IsOpen())
        Close();
}

void CReportWriterXml::Text(const CString& text)
{
    OutText(text.str(), TextForm::Xml);
}

void CReportWriterXml::WriteHeader()
{
    Out("<?xml version=\"1.0\"?>\n<report>\n");
}

void CReportWriterXml::WriteFooter()
{
    Out("</report>\n");
}

void CReportWriterXml::OpenFoldingSection(bool /*expanded*/)
{
    Out("<section><title>");
    Text(m_title);
    Out("</title>\n");
}

void CReportWriterXml::CloseFoldingSection()
{
    Out("</section>");
}

void CReportWriterXml::OpenGroup()
{
    Out("<group><title>");
    Text(m_title);
    Out("</title>\n");
}

void CReportWriterXml::OpenSection()
{
    OpenGroup();
}

void CReportWriterXml::CloseSection()
{
    Out("</group>\n");
}

void CReportWriterXml::OpenTable()
{
    OpenGroup();
}

void CReportWriterXml::CloseRow()
{
    Out("</group>\n");
}

void CReportWriterXml::CloseTable()
{
    Out("</group>\n");
}

void CReportWriterXml::OpenProperty()
{
    Out("<property><name>");
    Text(m_title);
    Out("</name>");
    Unit();
}

void CReportWriterXml::OpenCell(bool inTable)
{
    if (!inTable)
        return;
    // Only column 1 opens the row's group; a second opening in the same row would leave one
    // without its end tag.
    if (m_nColumn == 1)
        Out("<group>\n");
    Out("<property><name>");
    Text(m_title);
    Out("</name>\n");
    Unit();
}

void CReportWriterXml::Unit()
{
    if (!m_pUnit)
        return;
    Out("<unit>");
    Text(m_pUnit->GetName());
    Out("</unit>");
}

void CReportWriterXml::PutValue(bool inTable, const char* text)
{
    OpenCell(inTable);
    Out("<value>");
    OutText(text, TextForm::Xml);
    Out("</value></property>");
}

void CReportWriterXml::PutString(bool inTable, const char* value)
{
    PutValue(inTable, value);
}

void CReportWriterXml::PutBool(bool inTable, bool value)
{
    // The temporary string lives until PutValue returns, so the pointer stays valid for the whole
    // call.
    PutValue(inTable, LoadResString(value ? kYes : kNo).GetString());
}

void CReportWriterXml::PutText(bool inTable, const char* text)
{
    PutValue(inTable, text);
}

void CReportWriterXml::PutInt64(bool inTable, std::int64_t value)
{
    char number[32];
    // The longest value, -9223372036854775808, takes 20 characters and a terminator, which fits
    // the 32 bytes.
    std::snprintf(number, sizeof number, "%" PRId64, value);
    PutValue(inTable, number);
}

void CReportWriterXml::PutInt(bool inTable, int value)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    PutValue(inTable, number);
}

void CReportWriterXml::PutDouble(bool inTable, double value)
{
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06.
    PutValue(inTable, FormatString("%g", value).GetString());
}

void CReportWriterXml::PutVector(bool inTable, const double xyz[3], bool /*lowercase*/)
{
    // PutValue closes the property after one value, so the three value elements are written here
    // inside a single property.
    OpenCell(inTable);
    for (int i = 0; i < 3; ++i)
    {
        Out("<value>");
        Out(FormatString("%g", xyz[i]).str());
        Out("</value>");
    }
    Out("</property>");
}
