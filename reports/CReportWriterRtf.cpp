// CReportWriterRtf: HTML output of the object information page's report.
#include "reports/CReportWriterRtf.h"

#include "reports/IReportElementInfoProvider.h"

#include "foundation/TUnitDef.h"
#include "foundation/TextEscape.h"

#include "platform/CStringTable.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace
{

constexpr unsigned int kYes = 1032;
constexpr unsigned int kNo = 1033;
constexpr unsigned int kVectorLower = 1597;
constexpr unsigned int kVectorUpper = 1598;

// Stops of table columns past the indentation, in twips: the first column 400 further, every
// further one 2500 more.
constexpr int kFirstColumnStop = 400;
constexpr int kColumnStep = 2500;
constexpr int kSectionIndent = 300;
constexpr int kIndentStep = 200;

// 1440 twips to the inch at 96 pixels to the inch.
int Pixels(int twips)
{
    return std::max(0, twips / 15);
}

constexpr const char* kTableStart = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\">";
constexpr const char* kValueColor = "<font color=\"#800000\">";

} // namespace

CReportWriterRtf::CReportWriterRtf(bool details)
{
    m_bDetails = details;
}

int CReportWriterRtf::Begin(IReportElementInfoProvider* provider, CUnitsTable* units)
{
    BeginReport(provider, units);
    m_text += "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=utf-8\"></head>\n<body text=\"#202020\">\n";
    return 1;
}

void CReportWriterRtf::End()
{
    EndReport();
    m_text += "</body></html>\n";
}

CString CReportWriterRtf::MakeUnitLink(const CString& unitName)
{
    std::string link = unitName.str();
    std::replace(link.begin(), link.end(), ' ', '_');
    return CString(("www." + link).c_str());
}

CString CReportWriterRtf::UnitNameFromLink(const CString& link)
{
    if (link.GetLength() <= 4)
        return CString();
    std::string name = link.str().substr(4);
    std::replace(name.begin(), name.end(), '_', ' ');
    return CString(name.c_str());
}

void CReportWriterRtf::WriteRaw(const char* /*text*/)
{
    // Raw marks belong to the report files, never to the page.
}

void CReportWriterRtf::Indent()
{
    m_nIndentation += kIndentStep;
}

void CReportWriterRtf::Unindent()
{
    m_nIndentation -= kIndentStep;
}

CString CReportWriterRtf::UnitSuffix(const TUnitDef* unit)
{
    if (!unit)
        return CString();
    const CString& name = unit->GetName();
    CString out(" (<a href=\"");
    out += EscapeHtml(MakeUnitLink(name));
    out += "\">";
    out += EscapeHtml(name);
    out += "</a>)";
    return out;
}

void CReportWriterRtf::OpenTitle(int fontSize)
{
    m_text.AppendFormat("%s<tr><td width=\"%d\"></td><td><font size=\"%d\"><b>", kTableStart,
                        Pixels(m_nIndentation), fontSize);
    m_text += EscapeHtml(m_title);
    m_text += "</b></font></td></tr></table>\n";
}

void CReportWriterRtf::OpenFoldingSection(bool /*expanded*/)
{
    OpenTitle(4);
    m_nIndentation += kSectionIndent;
}

void CReportWriterRtf::CloseFoldingSection()
{
    m_nIndentation -= kSectionIndent;
}

void CReportWriterRtf::OpenSection()
{
    OpenTitle(3);
    m_nIndentation += kSectionIndent;
}

void CReportWriterRtf::CloseSection()
{
    m_nIndentation -= kSectionIndent;
}

void CReportWriterRtf::OpenProperty()
{
    m_text.AppendFormat("%s<tr><td width=\"%d\"></td><td width=\"%d\">", kTableStart,
                        Pixels(m_nIndentation), Pixels(kValueStop - m_nIndentation));
    m_text += EscapeHtml(m_title);
    m_text += UnitSuffix(m_pUnit);
    m_text += "</td>";
}

void CReportWriterRtf::OpenTable()
{
    m_text.AppendFormat("%s<tr><td width=\"%d\"></td><td>", kTableStart, Pixels(m_nIndentation));
    m_text += EscapeHtml(m_title);
    m_text += "</td></tr></table>\n";
    m_text += kTableStart;
    m_text.AppendFormat("\n<tr><td width=\"%d\"></td><td width=\"%d\"></td>",
                        Pixels(m_nIndentation), Pixels(kFirstColumnStop));
    IReportElementInfoProvider* provider = GetProvider();
    const int table = GetTopElement();
    for (int column = 1; column <= m_nColumnCount; ++column)
    {
        CString name;
        int kind = 0, quantity = -1, enumKind = -1;
        if (provider)
            provider->GetColumnInfo(table, column, name, kind, quantity, enumKind);
        m_text.AppendFormat("<td width=\"%d\">", Pixels(kColumnStep));
        m_text += EscapeHtml(name);
        m_text += UnitSuffix(SelectedUnit(quantity));
        m_text += "</td>";
    }
    m_text += "</tr>\n";
}

void CReportWriterRtf::CloseRow()
{
}

void CReportWriterRtf::CloseTable()
{
    m_text += "</table>\n";
}

void CReportWriterRtf::PutValue(bool inTable, const CString& text)
{
    if (inTable && m_nColumn == 1)
        m_text.AppendFormat("<tr><td width=\"%d\"></td><td width=\"%d\"></td>",
                            Pixels(m_nIndentation), Pixels(kFirstColumnStop));
    m_text += "<td>";
    m_text += kValueColor;
    m_text += EscapeHtml(text);
    m_text += "</font></td>";
    if (!inTable)
        m_text += "</tr></table>\n";
    else if (m_nColumn >= m_nColumnCount)
        m_text += "</tr>\n";
}

void CReportWriterRtf::PutString(bool inTable, const char* value)
{
    PutValue(inTable, CString(value));
}

void CReportWriterRtf::PutBool(bool inTable, bool value)
{
    PutValue(inTable, LoadResString(value ? kYes : kNo));
}

void CReportWriterRtf::PutText(bool inTable, const char* text)
{
    PutValue(inTable, CString(text));
}

void CReportWriterRtf::PutInt64(bool inTable, std::int64_t value)
{
    // Integers follow the user's digit grouping, as the page has always shown them.
    PutValue(inTable, FormatGroupedInteger(value, UserDefaultLocale()));
}

void CReportWriterRtf::PutInt(bool inTable, int value)
{
    PutValue(inTable, FormatGroupedInteger(value, UserDefaultLocale()));
}

void CReportWriterRtf::PutDouble(bool inTable, double value)
{
    PutValue(inTable, FormatString("%g", value));
}

void CReportWriterRtf::PutVector(bool inTable, const double xyz[3], bool lowercase)
{
    CString text;
    text.Format(LoadResString(lowercase ? kVectorLower : kVectorUpper).GetString(), xyz[0], xyz[1],
                xyz[2]);
    PutValue(inTable, text);
}
