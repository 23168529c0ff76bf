// How DrawText lays text out before it is drawn: "&" prefix marks, line breaking at line
// ends and between words, and shortening lines with an ellipsis. Independent of any drawing
// library: widths come from a measuring function.
#pragma once

#include "platform/paint/GdiTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TextLayout
{

/// Width of a piece of text in pixels.
using MeasureFn = std::function<int(std::string_view)>;

/// Text with its "&" marks taken out: "&&" gives "&", "&x" gives an underlined "x", a
/// lone "&" at the end disappears. `underlined` holds byte offsets into `text`.
struct PrefixText
{
    std::string text;
    std::vector<int> underlined;
};
PrefixText StripPrefixes(std::string_view text);

/// One laid-out line: its text and the byte offset of its start in the whole text.
struct Line
{
    std::string text;
    int start = 0;
};

/// Splits at line ends ("\r\n", "\n" or "\r"), or with DT_SINGLELINE drops them; with
/// DT_WORDBREAK (and a positive width) also between words, where the breaking spaces are
/// dropped; a word wider than the width stays whole. Always at least one line.
std::vector<Line> BreakLines(std::string_view text, UINT format, int width,
                             const MeasureFn& measure);

/// The line shortened by whole characters (or with `atWords` first by whole words) and "..."
/// appended, so that it fits the width; a line that fits comes back as it is. Answers the
/// number of bytes of the original line that were kept.
int Ellipsize(std::string& line, int width, bool atWords, const MeasureFn& measure);

/// Offset of the start of the UTF-8 character that ends just before `pos`.
int PreviousCharStart(std::string_view text, int pos);

} // namespace TextLayout

namespace TextLayout
{

/// The text with every byte that does not belong to a well-formed UTF-8 character replaced
/// by "?"; the drawing library refuses (and then stops drawing) on malformed text.
std::string ValidUtf8(std::string_view text);

} // namespace TextLayout
