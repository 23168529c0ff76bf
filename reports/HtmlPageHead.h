// HtmlPageHead: the head that the program's HTML pages share (the project report, the list of
// a parametric study's case files): the content-type tag, the style rules, and the body up to
// the opening of the page's heading.
#pragma once

#include <string>

/// From the content-type tag to the opening of the page's h1 heading: the shared style rules
/// followed by `extraRules` inside the style block, then `script`, the end of the head and a
/// white body. Each part ends with its line end, as the pages are written.
std::string MakeHtmlPageHead(const char* extraRules = "", const char* script = "");
