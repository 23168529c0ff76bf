// Prefix marks, line breaking and ellipses for DrawText.
#include "platform/paint/TextLayout.h"

#include "platform/paint/CDC.h"

namespace TextLayout
{

// Turns raw text into pieces ready to be drawn, taking every width from the caller's measuring
// function. Prefix marks are stripped here, BreakLines cuts text into paragraphs and passes them
// to WrapParagraph when wrapping is on, and Ellipsize shortens a single line. The functions share
// no state, and positions count bytes, not characters. Offsets from this function refer to the
// stripped text: "A&&B &Cd" gives "A&B Cd" with 4 underlined.
PrefixText StripPrefixes(std::string_view text)
{
    PrefixText result;
    result.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '&')
        {
            result.text += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;
        if (text[i + 1] != '&')
            result.underlined.push_back(static_cast<int>(result.text.size()));
        ++i;
        result.text += text[i];
    }
    return result;
}

int PreviousCharStart(std::string_view text, int pos)
{
    if (pos <= 0)
        return 0;
    --pos;
    // Continuation bytes have the form 10xxxxxx, so stepping back over them lands on the lead
    // byte. For the bytes 61 C3 A9 and pos 3, the answer is 1.
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

namespace
{

// Fills lines greedily. lineEnd marks the end of the last word taken and end the start of the
// next, so the spaces between them are lost only if the line breaks there. With one pixel per byte
// and width 5, "aa bb cc" gives "aa bb" at 0 and "cc" at 6.
void WrapParagraph(std::string_view text, int start, int width, const MeasureFn& measure,
                   std::vector<Line>& lines)
{
    size_t pos = 0;
    while (true)
    {
        // Take words while they fit; the first word of a line is taken whatever its width.
        size_t end = pos;
        size_t lineEnd = pos;
        while (end < text.size())
        {
            size_t wordEnd = text.find(' ', end);
            if (wordEnd == std::string_view::npos)
                wordEnd = text.size();
            // The whole candidate line is measured, not the sum of its words, so the spaces
            // between them count too.
            if (lineEnd > pos && measure(text.substr(pos, wordEnd - pos)) > width)
                break;
            lineEnd = wordEnd;
            end = wordEnd;
            while (end < text.size() && text[end] == ' ')
                ++end;
        }
        lines.push_back(
            {std::string(text.substr(pos, lineEnd - pos)), start + static_cast<int>(pos)});
        // Spaces closing the paragraph have been skipped by now, so they add no empty line. An
        // empty paragraph has still produced its one line.
        if (end >= text.size())
            return;
        pos = end;
    }
}

} // namespace

std::vector<Line> BreakLines(std::string_view text, UINT format, int width,
                             const MeasureFn& measure)
{
    std::vector<Line> lines;
    if (format & DT_SINGLELINE)
    {
        Line line;
        for (char ch : text)
            if (ch != '\r' && ch != '\n')
                line.text += ch;
        lines.push_back(std::move(line));
        return lines;
    }
    size_t pos = 0;
    while (true)
    {
        size_t end = text.find_first_of("\r\n", pos);
        const std::string_view paragraph =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if ((format & DT_WORDBREAK) && width > 0)
            WrapParagraph(paragraph, static_cast<int>(pos), width, measure, lines);
        else
            lines.push_back({std::string(paragraph), static_cast<int>(pos)});
        if (end == std::string_view::npos)
            break;
        // A "\r\n" pair is one line end: in "a\r\nb" the next paragraph starts at 3.
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        // A line end that closes the text opens no further line: "a\n" is one line, but "a\n\nb"
        // is three.
        if (pos >= text.size())
            break;
    }
    return lines;
}

// With one pixel per byte and width 8, "one two three" becomes "one t..." and answers 5, or with
// atWords "one..." and answers 3.
int Ellipsize(std::string& line, int width, bool atWords, const MeasureFn& measure)
{
    const int length = static_cast<int>(line.size());
    if (measure(line) <= width)
        return length;
    static constexpr std::string_view kDots = "...";
    const auto fits = [&](int keep)
    { return measure(line.substr(0, static_cast<size_t>(keep)) + std::string(kDots)) <= width; };
    int keep = length;
    if (atWords)
    {
        // Drop whole words from the end while something is left to keep.
        while (keep > 0 && !fits(keep))
        {
            // The search starts before the previous cut, so each pass shortens the line. When no
            // space is left past the first byte, the loop below goes on by characters.
            const size_t space = line.rfind(' ', static_cast<size_t>(keep - 1));
            if (space == std::string::npos || space == 0)
                break;
            keep = static_cast<int>(space);
        }
    }
    // Steps by whole characters, so no UTF-8 sequence is split. At 0 the dots stand alone, even if
    // they are wider than the width.
    while (keep > 0 && !fits(keep))
        keep = PreviousCharStart(line, keep);
    line = line.substr(0, static_cast<size_t>(keep)) + std::string(kDots);
    return keep;
}

} // namespace TextLayout

namespace TextLayout
{

std::string ValidUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t code = 0;
        // A stray continuation byte, C0, C1 or anything above F4 matches no branch and leaves
        // length at 0, which marks it as malformed.
        if (byte < 0x80)
            length = 1, code = byte;
        else if (byte >= 0xC2 && byte <= 0xDF)
            length = 2, code = byte & 0x1F;
        else if (byte >= 0xE0 && byte <= 0xEF)
            length = 3, code = byte & 0x0F;
        else if (byte >= 0xF0 && byte <= 0xF4)
            length = 4, code = byte & 0x07;
        // The length check comes first, so a sequence cut off by the end of the text is never read
        // past it.
        bool good = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; good && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are malformed too.
        if (good && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                     (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            good = false;
        // A zero byte is valid UTF-8 but is replaced as well.
        if (good && code != 0)
        {
            result.append(text.substr(i, static_cast<size_t>(length)));
            i += static_cast<size_t>(length);
        }
        else
        {
            result += '?';
            ++i;
        }
    }
    return result;
}

} // namespace TextLayout
