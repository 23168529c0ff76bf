// RtfText: a reader of the report writer's rich text into paragraphs of runs, and the HTML
// and plain-text forms made of them.
#include "platform/RtfText.h"

#include "platform/TextEscape.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr std::string_view kLinkPrefix = "www.";
// Sizes in half-points: the page's own text is 10 points, and text without a size of its own
// shows in it.
constexpr int kBodyFontSize = 20;
constexpr int kDefaultFontSize = kBodyFontSize;
constexpr int kTwipsPerPixel = 15;

struct TCharFormat
{
    bool bold = false;
    bool underline = false;
    bool hidden = false;
    int color = 0;
    int fontSize = kDefaultFontSize;
    /// Inside a destination that holds no text (font table, colour table, "\*" groups).
    bool skip = false;
    bool colorTable = false;
};

struct TRun
{
    std::string text;
    bool bold = false;
    bool underline = false;
    int color = 0;
    int fontSize = kDefaultFontSize;
    /// The link target; empty for plain text.
    std::string link;
};

struct TParagraph
{
    std::vector<int> stops;
    /// A table row (\trowd ... \row): the segments are its cells.
    bool tableRow = false;
    /// The text before the first tab, then the text after each tab.
    std::vector<std::vector<TRun>> segments{1};
};

struct TRgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

class CRtfReader
{
public:
    explicit CRtfReader(std::string_view rtf) : m_rtf(rtf) {}

    void Read();

    std::vector<TParagraph> m_paragraphs;
    /// The colour table; entry 0 is the automatic colour.
    std::vector<TRgb> m_colors;

private:
    void ControlWord();
    void ControlSymbol(char symbol);
    void AppendCodePoint(char32_t codePoint);
    void AppendText(std::string_view utf8);
    void EndParagraph();
    void EndLink() { m_bInLink = false; }

    std::string_view m_rtf;
    size_t m_pos = 0;
    std::vector<TCharFormat> m_groups{TCharFormat{}};
    TParagraph m_current;
    std::vector<int> m_stops;
    /// Hidden text since the last visible character: a link prefix opens a link.
    std::string m_hidden;
    bool m_bInLink = false;
    /// Characters still to skip after \uN (the fallback of older readers).
    int m_nSkip = 0;
    /// A high surrogate waiting for its low half.
    char32_t m_highSurrogate = 0;
    TRgb m_nextColor;
};

TCharFormat& Top(std::vector<TCharFormat>& groups)
{
    return groups.back();
}

void CRtfReader::Read()
{
    while (m_pos < m_rtf.size())
    {
        const char ch = m_rtf[m_pos++];
        switch (ch)
        {
        case '{':
            m_groups.push_back(Top(m_groups));
            m_nSkip = 0;
            break;
        case '}':
            // An unbalanced brace never takes the outermost state away.
            if (m_groups.size() > 1)
                m_groups.pop_back();
            m_nSkip = 0;
            break;
        case '\\':
            if (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
                ControlWord();
            else if (m_pos < m_rtf.size())
                ControlSymbol(m_rtf[m_pos++]);
            break;
        case '\r':
        case '\n':
            break;
        default:
            if (Top(m_groups).colorTable && ch == ';')
            {
                m_colors.push_back(m_nextColor);
                m_nextColor = TRgb{};
            }
            else if (m_nSkip > 0)
                --m_nSkip;
            else
                AppendText(std::string_view(&ch, 1));
            break;
        }
    }
    // Text after the last paragraph mark is a paragraph of its own.
    bool pending = m_current.segments.size() > 1;
    for (const TRun& run : m_current.segments.front())
        pending |= !run.text.empty();
    if (pending)
        EndParagraph();
}

void CRtfReader::ControlWord()
{
    const size_t start = m_pos;
    while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
        ++m_pos;
    const std::string_view word = m_rtf.substr(start, m_pos - start);
    bool hasNumber = false;
    bool negative = false;
    long long number = 0;
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
    {
        negative = true;
        ++m_pos;
    }
    while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
    {
        // Parameters are 16-bit in the format; a longer run of digits only saturates, far
        // enough inside int that differences of two stops cannot overflow.
        number = std::min<long long>(number * 10 + (m_rtf[m_pos] - '0'), 1LL << 29);
        hasNumber = true;
        ++m_pos;
    }
    if (negative)
        number = -number;
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
        ++m_pos;
    const int value = static_cast<int>(number);

    TCharFormat& format = Top(m_groups);
    if (m_nSkip > 0)
    {
        // A control word stands for one fallback character.
        --m_nSkip;
        return;
    }
    // A picture's data is hex digits, not text.
    if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict")
        format.skip = true;
    else if (word == "colortbl")
    {
        format.skip = true;
        format.colorTable = true;
    }
    else if (format.colorTable)
    {
        if (word == "red")
            m_nextColor.red = value;
        else if (word == "green")
            m_nextColor.green = value;
        else if (word == "blue")
            m_nextColor.blue = value;
    }
    else if (format.skip)
        return;
    else if (word == "par")
        EndParagraph();
    else if (word == "pard")
    {
        // Back to a plain paragraph: a row begun before it holds no cell; \intbl after it
        // makes the paragraph a row's again.
        m_stops.clear();
        m_current.tableRow = false;
    }
    else if (word == "trowd" || word == "intbl")
        m_current.tableRow = true;
    else if (word == "cell")
    {
        EndLink();
        m_current.segments.emplace_back();
    }
    else if (word == "row")
    {
        // The segment after the last cell mark belongs to no cell.
        if (m_current.segments.size() > 1 && m_current.segments.back().empty())
            m_current.segments.pop_back();
        m_current.tableRow = true;
        EndParagraph();
    }
    else if (word == "tx")
        m_stops.push_back(value);
    else if (word == "tab")
    {
        EndLink();
        m_current.segments.emplace_back();
    }
    else if (word == "plain")
    {
        EndLink();
        const bool skip = format.skip;
        format = TCharFormat{};
        format.skip = skip;
    }
    else if (word == "b")
        format.bold = !hasNumber || value != 0;
    else if (word == "ul")
        format.underline = !hasNumber || value != 0;
    else if (word == "ulnone")
        format.underline = false;
    else if (word == "v")
        format.hidden = !hasNumber || value != 0;
    else if (word == "cf")
    {
        EndLink();
        format.color = value;
    }
    else if (word == "fs")
        format.fontSize = value;
    else if (word == "u")
    {
        // \uN is a signed 16-bit unit, followed by one fallback character.
        const char32_t unit = static_cast<std::uint16_t>(value);
        m_nSkip = 1;
        if (unit >= 0xD800 && unit < 0xDC00)
        {
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000)
        {
            if (m_highSurrogate)
                AppendCodePoint(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            m_highSurrogate = 0;
            return;
        }
        AppendCodePoint(unit);
    }
}

void CRtfReader::ControlSymbol(char symbol)
{
    if (symbol == '\'')
    {
        int byte = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_rtf.size() &&
               std::isxdigit(static_cast<unsigned char>(m_rtf[m_pos])))
        {
            const char hex =
                static_cast<char>(std::tolower(static_cast<unsigned char>(m_rtf[m_pos])));
            byte = byte * 16 + (hex <= '9' ? hex - '0' : hex - 'a' + 10);
            ++digits;
            ++m_pos;
        }
        if (digits == 0)
            return;
        if (m_nSkip > 0)
        {
            --m_nSkip;
            return;
        }
        const char raw = static_cast<char>(byte);
        AppendText(Cp1252ToUtf8(std::string_view(&raw, 1)));
        return;
    }
    if (symbol == '*')
    {
        Top(m_groups).skip = true;
        return;
    }
    if (symbol == '\\' || symbol == '{' || symbol == '}')
    {
        if (m_nSkip > 0)
            --m_nSkip;
        else
            AppendText(std::string_view(&symbol, 1));
    }
}

void CRtfReader::AppendCodePoint(char32_t codePoint)
{
    std::string utf8;
    AppendUtf8(utf8, codePoint);
    AppendText(utf8);
}

void CRtfReader::AppendText(std::string_view utf8)
{
    const TCharFormat& format = Top(m_groups);
    if (format.skip)
        return;
    if (format.hidden)
    {
        m_hidden += utf8;
        return;
    }
    if (m_hidden.size() >= kLinkPrefix.size() &&
        m_hidden.compare(m_hidden.size() - kLinkPrefix.size(), kLinkPrefix.size(), kLinkPrefix) ==
            0)
        m_bInLink = true;
    m_hidden.clear();
    if (utf8 == " ")
        EndLink();

    std::vector<TRun>& runs = m_current.segments.back();
    const bool startsLink = m_bInLink && (runs.empty() || runs.back().link.empty());
    if (runs.empty() || startsLink || runs.back().bold != format.bold ||
        runs.back().underline != format.underline ||
        runs.back().color != format.color || runs.back().fontSize != format.fontSize ||
        runs.back().link.empty() == m_bInLink)
    {
        TRun run;
        run.bold = format.bold;
        run.underline = format.underline;
        run.color = format.color;
        run.fontSize = format.fontSize;
        if (m_bInLink)
            run.link = kLinkPrefix;
        runs.push_back(std::move(run));
    }
    runs.back().text += utf8;
    if (m_bInLink)
        runs.back().link += utf8;
}

void CRtfReader::EndParagraph()
{
    EndLink();
    m_hidden.clear();
    // The stops in force at the paragraph mark are the paragraph's.
    m_current.stops = m_stops;
    m_paragraphs.push_back(std::move(m_current));
    m_current = TParagraph{};
}

bool IsEmpty(const TParagraph& paragraph)
{
    if (paragraph.segments.size() > 1)
        return false;
    for (const TRun& run : paragraph.segments.front())
        if (!run.text.empty())
            return false;
    return true;
}

void AppendRunHtml(CString& out, const TRun& run, const std::vector<TRgb>& colors,
                   const char* linkScheme)
{
    if (!run.link.empty())
    {
        // Links keep the window's own link colour, as a rich-text control shows them.
        std::string target = run.link;
        std::string label = run.text;
        if (linkScheme)
        {
            label.erase(label.find_last_not_of(' ') + 1);
            target = linkScheme + label;
        }
        out += "<a href=\"";
        out += EscapeHtml(target.c_str());
        out += "\">";
        out += EscapeHtml(label.c_str());
        out += "</a>";
        return;
    }
    const bool sized = run.fontSize > kBodyFontSize;
    const bool colored = run.color > 0 && run.color < static_cast<int>(colors.size());
    if (sized)
        out.AppendFormat("<font size=\"%d\">", run.fontSize < 22 ? 3 : 4);
    if (colored)
    {
        const TRgb& rgb = colors[static_cast<size_t>(run.color)];
        out.AppendFormat("<font color=\"#%02X%02X%02X\">", std::clamp(rgb.red, 0, 255),
                         std::clamp(rgb.green, 0, 255), std::clamp(rgb.blue, 0, 255));
    }
    if (run.bold)
        out += "<b>";
    if (run.underline)
        out += "<u>";
    out += EscapeHtml(run.text.c_str());
    if (run.underline)
        out += "</u>";
    if (run.bold)
        out += "</b>";
    if (colored)
        out += "</font>";
    if (sized)
        out += "</font>";
}

} // namespace

CString RtfToHtml(const CString& rtf, const char* linkScheme)
{
    CRtfReader reader(rtf.str());
    reader.Read();
    CString out("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                "charset=utf-8\"></head>\n<body text=\"#202020\">\n");
    bool inTable = false;
    for (const TParagraph& paragraph : reader.m_paragraphs)
    {
        if (paragraph.tableRow)
        {
            // The rows of a table follow each other in one grid with ruled cells.
            if (!inTable)
                out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
            inTable = true;
            out += "<tr>";
            for (const std::vector<TRun>& cell : paragraph.segments)
            {
                out += "<td>";
                for (const TRun& run : cell)
                    AppendRunHtml(out, run, reader.m_colors, linkScheme);
                out += "</td>";
            }
            out += "</tr>\n";
            continue;
        }
        if (inTable)
            out += "</table>\n";
        inTable = false;
        // An empty paragraph only spaces the rich text; the cells' padding does that here.
        if (IsEmpty(paragraph))
            continue;
        out += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\"><tr>";
        const size_t count = paragraph.segments.size();
        int from = 0;
        for (size_t k = 0; k < count; ++k)
        {
            // A segment starts at the stop of the tab before it and is as wide as the way to
            // the next stop; the last one takes the rest of the line.
            if (k + 1 < count && k < paragraph.stops.size())
            {
                const int to = paragraph.stops[k];
                out.AppendFormat("<td width=\"%d\">", std::max(0, (to - from) / kTwipsPerPixel));
                from = to;
            }
            else
                out += "<td>";
            for (const TRun& run : paragraph.segments[k])
                AppendRunHtml(out, run, reader.m_colors, linkScheme);
            out += "</td>";
        }
        out += "</tr></table>\n";
    }
    if (inTable)
        out += "</table>\n";
    out += "</body></html>\n";
    return out;
}

CString RtfToPlainText(const CString& rtf)
{
    CRtfReader reader(rtf.str());
    reader.Read();
    CString out;
    for (const TParagraph& paragraph : reader.m_paragraphs)
    {
        for (size_t k = 0; k < paragraph.segments.size(); ++k)
        {
            if (k > 0)
                out += '\t';
            for (const TRun& run : paragraph.segments[k])
                out += run.text.c_str();
        }
        out += '\n';
    }
    return out;
}
