// CReportWriterRtf: RTF output of the object information page's report.
#include "reports/CReportWriterRtf.h"

#include "reports/IReportElementInfoProvider.h"
#include "reports/ReportLocale.h"

#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/Cp1252.h"
#include "platform/NumberText.h"

#include <cstdint>
#include <string_view>

namespace
{

// Builds the report as one RTF string in m_text. Begin writes the prologue with the font and
// colour tables, the Open and Put methods append paragraphs, and End adds the brace that closes
// the document. Columns are made with tab stops and not with RTF tables, so each paragraph sets
// its stops from m_nIndentation, which sections and Indent move right and their counterparts move
// back. User text passes through AppendRtfText, while control words are appended directly.
constexpr unsigned int kYes = 1032;
constexpr unsigned int kNo = 1033;
constexpr unsigned int kVectorLower = 1597;
constexpr unsigned int kVectorUpper = 1598;

// Stops of table columns past the indentation, in twips: the first column 400 further, every
// further one 2500 more.
constexpr int kFirstColumnStop = 400;
constexpr int kColumnStep = 2500;
// A section moves its content right by 300 and an Indent call by 200: from the start at 100, a
// property inside one section and one Indent stands at 600.
constexpr int kSectionIndent = 300;
constexpr int kIndentStep = 200;

// The first brace stays open until End. Colour 0 is the reader's default and serves names; colour
// 2, a dark red, serves values and unit labels. Font 2 is the one the methods below select.
constexpr const char* kPrologue =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman\\fprq2 Times New Roman;}"
    "{\\f3\\froman Times New Roman;}}\n"
    "{\\colortbl;\\red32\\green32\\blue32;\\red128\\green0\\blue0;\\red128\\green0\\blue0;}\n";

void AppendUnicode(CString& out, char32_t codePoint)
{
    // \uN takes a signed 16-bit number; "?" is what a reader without Unicode shows.
    const auto unit = [&out](unsigned int value)
    { out.AppendFormat("\\u%d?", static_cast<int>(static_cast<std::int16_t>(value))); };
    if (codePoint < 0x10000)
    {
        unit(codePoint);
        return;
    }
    // A character past the 16-bit range goes out as a surrogate pair. U+1F600 leaves F600, which
    // gives D83D and DE00, written as -10179 and -8704.
    const char32_t rest = codePoint - 0x10000;
    unit(0xD800 + (rest >> 10));
    unit(0xDC00 + (rest & 0x3FF));
}

/// UTF-8 text as RTF text of code page 1252: "\", "{" and "}" escaped, the code page's own
/// characters beyond ASCII as \'hh, every other character as \uN with "?" for older readers.
void AppendRtfText(CString& out, const char* text)
{
    if (!text)
        return;
    const std::string_view utf8(text);
    size_t pos = 0;
    while (pos < utf8.size())
    {
        const char ch = utf8[pos];
        if (static_cast<unsigned char>(ch) < 0x80)
        {
            if (ch == '\\' || ch == '{' || ch == '}')
                out += '\\';
            out += ch;
            ++pos;
            continue;
        }
        char32_t codePoint = 0;
        // Moves pos past the whole character; the loop has no other step for characters beyond
        // ASCII.
        NextUtf8CodePoint(utf8, pos, codePoint);
        // Negative when the code page lacks the character. The euro sign, U+20AC, has the byte 80
        // there and is written as that byte; a Greek omega has none and goes to AppendUnicode.
        const int byte = Cp1252Byte(codePoint);
        if (byte >= 0)
            out.AppendFormat("\\'%02x", byte);
        else
            AppendUnicode(out, codePoint);
    }
}

} // namespace

CReportWriterRtf::CReportWriterRtf(bool details)
{
    m_bDetails = details;
}

int CReportWriterRtf::Begin(IReportElementInfoProvider* provider, CUnitsTable* units)
{
    BeginReport(provider, units);
    m_text += kPrologue;
    return 1;
}

void CReportWriterRtf::End()
{
    EndReport();
    m_text += "}";
}

CString CReportWriterRtf::UnitNameFromLink(const CString& link)
{
    if (link.GetLength() <= 4)
        return CString();
    CString name = link.Mid(4);
    name.Replace('_', ' ');
    return name;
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

void CReportWriterRtf::AppendUnit(const TUnitDef& unit, const char* closing)
{
    // A blank would end the link the page makes of the label.
    CString label = unit.GetName();
    label.Replace(' ', '_');
    m_text += " (\\plain\\f2\\fs20\\cf2 {\\v ";
    m_text += kUnitLinkPrefix;
    m_text += "}";
    AppendRtfText(m_text, label.GetString());
    // "\plain" resets all character formatting, so font, size and colour are named again for the
    // text that follows the label.
    m_text += "\\plain\\f2\\fs20\\cf0";
    m_text += closing;
}

// The title stands at the old indentation and the content after it moves right, so each call needs
// its close method to take the step back. The font size is in half points: 22 means 11 points.
void CReportWriterRtf::OpenTitle(int fontSize)
{
    m_text.AppendFormat("\\pard\\sb300\\sa100\\tx%d\\plain\\f2\\fs%d\\cf0\\tab {\\b ",
                        m_nIndentation, fontSize);
    AppendRtfText(m_text, m_title.GetString());
    m_text += "}\\par\n";
    m_nIndentation += kSectionIndent;
}

void CReportWriterRtf::OpenFoldingSection(bool /*expanded*/)
{
    OpenTitle(22);
}

void CReportWriterRtf::CloseFoldingSection()
{
    m_nIndentation -= kSectionIndent;
}

void CReportWriterRtf::OpenSection()
{
    OpenTitle(21);
}

void CReportWriterRtf::CloseSection()
{
    m_nIndentation -= kSectionIndent;
}

void CReportWriterRtf::OpenProperty()
{
    m_text.AppendFormat("\\pard\\sl250\\tx%d\\tx%d\\plain\\f2\\fs20\\cf0\\tab ", m_nIndentation,
                        kValueStop);
    AppendRtfText(m_text, m_title.GetString());
    if (m_pUnit)
        AppendUnit(*m_pUnit, " )");
}

// "\pard" clears the tab stops, so every row has to set them again. With an indentation of 100 and
// three columns the stops are 100, 500, 3000 and 5500.
void CReportWriterRtf::AppendTableStops()
{
    m_text.AppendFormat("\\pard\\tx%d", m_nIndentation);
    int stop = m_nIndentation;
    for (int column = 1; column <= m_nColumnCount; ++column)
    {
        stop += column == 1 ? kFirstColumnStop : kColumnStep;
        m_text.AppendFormat("\\tx%d", stop);
    }
    m_text += "\\tab ";
}

void CReportWriterRtf::OpenTable()
{
    m_text.AppendFormat("\\pard\\sb200\\tx%d\\plain\\f2\\fs20\\cf0\\tab ", m_nIndentation);
    AppendRtfText(m_text, m_title.GetString());
    m_text += "\\par\n";
    AppendTableStops();
    IReportElementInfoProvider* provider = GetProvider();
    const int table = GetTopElement();
    for (int column = 1; column <= m_nColumnCount; ++column)
    {
        CString name;
        int kind = 0, quantity = -1, enumKind = -1;
        if (provider)
            provider->GetColumnInfo(table, column, name, kind, quantity, enumKind);
        m_text += "\\tab ";
        AppendRtfText(m_text, name.GetString());
        if (const TUnitDef* unit = SelectedUnit(quantity))
            AppendUnit(*unit, ")");
    }
    m_text += "\\par\n";
}

// PutValue ends the paragraph along with the row's last cell, which leaves nothing to write here.
void CReportWriterRtf::CloseRow()
{
}

void CReportWriterRtf::CloseTable()
{
    m_text += "\\par\n";
}

// A property's value continues the paragraph OpenProperty left open and ends it. In a table the
// first cell sets the stops and the last one ends the paragraph; in a table of one column the same
// cell does both.
void CReportWriterRtf::PutValue(bool inTable, const char* text)
{
    if (inTable && m_nColumn == 1)
        AppendTableStops();
    m_text += "\\tab\\plain\\f2\\fs20\\cf2 ";
    AppendRtfText(m_text, text);
    if (!inTable || m_nColumn >= m_nColumnCount)
        m_text += "\\par\n";
}

void CReportWriterRtf::PutString(bool inTable, const char* value)
{
    PutValue(inTable, value);
}

void CReportWriterRtf::PutBool(bool inTable, bool value)
{
    PutValue(inTable, LoadResString(value ? kYes : kNo).GetString());
}

void CReportWriterRtf::PutText(bool inTable, const char* text)
{
    PutValue(inTable, text);
}

void CReportWriterRtf::PutInt64(bool inTable, std::int64_t value)
{
    // Integers follow the user's digit grouping; reals do not.
    PutValue(inTable, FormatGroupedInteger(value, ReportUserLocale()).GetString());
}

void CReportWriterRtf::PutInt(bool inTable, int value)
{
    PutValue(inTable, FormatGroupedInteger(value, ReportUserLocale()).GetString());
}

void CReportWriterRtf::PutDouble(bool inTable, double value)
{
    PutValue(inTable, FormatString("%g", value).GetString());
}

void CReportWriterRtf::PutVector(bool inTable, const double xyz[3], bool lowercase)
{
    CString text;
    // The string table supplies the format itself, so every translation must keep three
    // floating-point fields in the order x, y, z.
    text.Format(LoadResString(lowercase ? kVectorLower : kVectorUpper).GetString(), xyz[0], xyz[1],
                xyz[2]);
    PutValue(inTable, text.GetString());
}
