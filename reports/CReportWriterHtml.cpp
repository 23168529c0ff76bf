// CReportWriterHtml: the bytes of the HTML report.
#include "reports/CReportWriterHtml.h"

#include "reports/HtmlPageHead.h"
#include "reports/IReportElementInfoProvider.h"

#include "foundation/TUnitDef.h"

#include "platform/CLocaleScope.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace
{
// Turns the calls a report makes into HTML and sends it to the buffer of CReportWriterToFile.
// OpenProperty writes a name and leaves its paragraph open; the Put method that follows writes the
// value and closes it. In a table the Put methods write whole cells, and they depend on m_nRow and
// m_nColumn, because the cell in column 1 also opens the row that CloseRow ends. Markup goes
// through Out unchanged, while titles, names and values go through OutText and are escaped.
constexpr unsigned int kYes = 1032;
constexpr unsigned int kNo = 1033;

// The report's own rules and its section-folding script, after the shared ones.
constexpr const char* kReportRules = ".unit { color: #0033CC }\n"
                                     ".plus\n"
                                     "{\n"
                                     "\tborder: #000000 1px solid;\n"
                                     "\tcolor: #000000;\n"
                                     "\tbackground-color: #EEEEDD;\n"
                                     "\tfont-size: 12px;\n"
                                     "\tfont-family: Courier;\n"
                                     "\ttext-align: center;\n"
                                     "\tmargin-right: 5px;\n"
                                     "\tpadding: 3px;\n"
                                     "}\n";
// Switch finds the block to fold by dropping the first five characters of the clicked sign's id,
// the length of "span_". OpenFoldingSection has to write both ids to match: "span_Layers" folds
// the block "Layers".
constexpr const char* kFoldingScript = "<script language=\"javascript\">\n"
                                       "function Switch(plus)\n"
                                       "{\n"
                                       "\tvar block = document.getElementById(plus.id.substring(5));\n"
                                       "\tif (block.style.display == \"none\")\n"
                                       "\t{\n"
                                       "\t\tblock.style.display = \"\";\n"
                                       "\t\tplus.innerHTML = \"-\";\n"
                                       "\t}\n"
                                       "\telse\n"
                                       "\t{\n"
                                       "\t\tblock.style.display = \"none\";\n"
                                       "\t\tplus.innerHTML = \"+\";\n"
                                       "\t}\n"
                                       "}\n"
                                       "</script>\n";

// Built on the first call and kept until the program ends, so the pointer GetStyleBlock returns
// stays valid. The leading line end finishes the line of the version mark.
const std::string& StyleBlock()
{
    static const std::string block = "\n" + MakeHtmlPageHead(kReportRules, kFoldingScript);
    return block;
}

// The header row of a table: the width of the "#" cell, the widths of the column cells.
struct THeaderRow
{
    const char* numberWidth;
    int columns;
    const char* widths[5];
};

// Chooses the header by the table's element id. Table 420 lies in 418 to 423 and gets a number
// cell of 10% and three columns of 30%. An id not listed, -1 included, gets the two columns of the
// last line. Widths past the column count stay null and must not be read.
THeaderRow HeaderRowOf(int table)
{
    if ((table >= 418 && table <= 423) || table == 426 || table == 434)
        return {"10%", 3, {"30%", "30%", "30%"}};
    if (table == 435)
        return {"10%", 3, {"20%", "30%", "50%"}};
    if (table == 424)
        return {"20%", 2, {"50%", "30%"}};
    if (table == 425 || table == 448 || (table >= 449 && table <= 451))
        return {"20%", 1, {"80%"}};
    if (table == 444)
        return {"12%", 4, {"22%", "22%", "22%", "22%"}};
    if (table == 445 || table == 446)
        return {"12%", 5, {"22%", "22%", "22%", "22%", "22%"}};
    return {"20%", 2, {"30%", "50%"}};
}
} // namespace

// The report has to be closed here and not in a base destructor: by then a call to WriteFooter
// would no longer reach this class and the footer would be lost.
CReportWriterHtml::~CReportWriterHtml()
{
    if (IsOpen())
        Close();
}

const char* CReportWriterHtml::GetStyleBlock()
{
    return StyleBlock().c_str();
}

void CReportWriterHtml::Text(const CString& text)
{
    OutText(text.str(), TextForm::Html);
}

void CReportWriterHtml::Title()
{
    Text(m_title);
}

void CReportWriterHtml::UnitLabel(const TUnitDef* unit)
{
    if (!unit)
        return;
    Out(" (<span class=\"unit\">");
    Text(unit->GetName());
    Out("</span>)");
}

void CReportWriterHtml::WriteRaw(const char* text)
{
    if (text)
        OutText(text, TextForm::Raw);
}

void CReportWriterHtml::WriteHeader()
{
    CString title;
    if (IReportElementInfoProvider* provider = GetProvider())
        provider->GetReportTitle(title);
    Out("<html>\n<head>\n<title>");
    Text(title);
    Out("</title>\n<!--SORVIK REPORT VERSION 1-->");
    Out(StyleBlock().c_str());
    Text(title);
    Out("</h1>\n");
}

void CReportWriterHtml::WriteFooter()
{
    Out("</body>\n</html>\n");
}

void CReportWriterHtml::OpenFoldingSection(bool expanded)
{
    Out("<!-- Begin Section [");
    Title();
    Out("]-->\n<br><table>\n\t<tr>\n\t\t<td><span id=\"span_");
    Title();
    // The sign and the block's display style must agree, because Switch decides by the style
    // alone: "-" goes with a visible block, "+" with a hidden one.
    Out(expanded ? "\" class=\"plus\" onclick=\"Switch(this)\">-</span></td>\n"
                 : "\" class=\"plus\" onclick=\"Switch(this)\">+</span></td>\n");
    Out("\t\t<td valign=\"center\"><span class=\"h2\">");
    Title();
    // The title's span ends with its cell, as the viewer's copies of old reports have it.
    Out("</td>\n\t</tr>\n</table>\n<div class=\"indent\" id=\"");
    Title();
    Out(expanded ? "\">\n" : "\" style=\"display:none;\">\n");
}

void CReportWriterHtml::CloseFoldingSection()
{
    Out("</div>\n<!-- End Section -->\n");
}

void CReportWriterHtml::OpenSection()
{
    Out("<h3>");
    Title();
    Out("</h3>\n<div class=\"indent\">\n");
}

void CReportWriterHtml::CloseSection()
{
    Out("</div>\n");
}

void CReportWriterHtml::OpenTable()
{
    Out("<h3>");
    Title();
    Out("</h3>\n<table class=\"pcb\" bgcolor=\"#000000\" border=\"0\" cellspacing=\"1\" "
        "cellpadding=\"4\">\n");
    const int table = GetTopElement();
    const THeaderRow header = HeaderRowOf(table);
    Out("<tr bgcolor=\"#EEEEDD\"><td width=\"");
    Out(header.numberWidth);
    Out("\">#</td>");
    IReportElementInfoProvider* provider = GetProvider();
    // The number of header cells comes from HeaderRowOf and not from m_nColumnCount, so a change
    // to a table's columns has to reach both. The provider counts columns from 1, the widths array
    // from 0.
    for (int column = 1; column <= header.columns; ++column)
    {
        CString name;
        // Set anew for each column: if the provider leaves the quantity alone, -1 makes
        // SelectedUnit return null and UnitLabel writes nothing.
        int kind = 0, quantity = -1, enumKind = -1;
        if (provider)
            provider->GetColumnInfo(table, column, name, kind, quantity, enumKind);
        Out("<td width=\"");
        Out(header.widths[column - 1]);
        Out("\">");
        Text(name);
        UnitLabel(SelectedUnit(quantity));
        Out("</td>");
    }
    Out("</tr>\n");
}

void CReportWriterHtml::CloseRow()
{
    Out("</tr>\n");
}

void CReportWriterHtml::CloseTable()
{
    Out("</table><br>\n");
}

void CReportWriterHtml::OpenProperty()
{
    Out("<p>");
    Title();
    UnitLabel(m_pUnit);
    Out(" : ");
}

// Writes nothing outside a table. The first cell of a row also opens the row and puts the row
// number in a cell of its own, so row 3 starts with a cell showing 3.
void CReportWriterHtml::CellPrefix(bool inTable)
{
    if (!inTable)
        return;
    if (m_nColumn == 1)
    {
        // The fixed text takes 31 characters and an int at most 11, so these 42 and the terminator
        // fit.
        char number[48];
        std::snprintf(number, sizeof number, "<tr><td bgcolor=\"#FFFFFF\">%d</td>", m_nRow);
        Out(number);
    }
    Out("<td bgcolor=\"#FFFFFF\">");
}

void CReportWriterHtml::ValueEnd(bool inTable)
{
    Out(inTable ? "</td>\n" : "</p>\n");
}

// Here `before` and `after` count as markup and are not escaped; `text` is.
void CReportWriterHtml::PutValue(bool inTable, const char* before, const char* text,
                                 const char* after)
{
    CellPrefix(inTable);
    Out("<span class=\"value\">");
    Out(before);
    OutText(text, TextForm::Html);
    Out(after);
    Out("</span>");
    ValueEnd(inTable);
}

void CReportWriterHtml::PutString(bool inTable, const char* value)
{
    PutValue(inTable, "\"", value, "\"");
}

void CReportWriterHtml::PutBool(bool inTable, bool value)
{
    PutValue(inTable, "", LoadResString(value ? kYes : kNo).GetString(), "");
}

void CReportWriterHtml::PutText(bool inTable, const char* text)
{
    PutValue(inTable, "", text, "");
}

void CReportWriterHtml::PutInt64(bool inTable, std::int64_t value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%" PRId64, value);
    PutValue(inTable, "", number, "");
}

void CReportWriterHtml::PutInt(bool inTable, int value)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    PutValue(inTable, "", number, "");
}

void CReportWriterHtml::PutDouble(bool inTable, double value)
{
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06.
    PutValue(inTable, "", FormatString("%g", value).GetString(), "");
}

void CReportWriterHtml::PutVector(bool inTable, const double xyz[3], bool lowercase)
{
    // PutValue does not fit here: each coordinate has a value span of its own, and the axis
    // letters stay outside it.
    CellPrefix(inTable);
    // Formatted in place: a report writes several vectors for every object. "%g" is at most
    // 13 characters, so the line always fits.
    char line[256];
    int n = 0;
    {
        // snprintf takes the decimal separator from the current locale. The scope object covers
        // this one call and ends before the output.
        const CLocaleScope classic;
        n = std::snprintf(line, sizeof line,
                          lowercase ? "x:<span class=\"value\">%g</span>; y:<span "
                                      "class=\"value\">%g</span>; z:<span class=\"value\">%g"
                                      "</span>; "
                                    : "X:<span class=\"value\">%g</span>; Y:<span "
                                      "class=\"value\">%g</span>; Z:<span class=\"value\">%g"
                                      "</span>; ",
                          xyz[0], xyz[1], xyz[2]);
    }
    // A negative n means that formatting failed, and the cell stays empty. Otherwise n is the
    // length the full text needs, which may exceed the buffer, so it is capped at the 255
    // characters the line can hold.
    if (n > 0)
        Out(std::string_view(line, std::min(static_cast<size_t>(n), sizeof line - 1)));
    ValueEnd(inTable);
}
