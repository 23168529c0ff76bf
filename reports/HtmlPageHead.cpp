// The head the program's HTML pages share.
#include "reports/HtmlPageHead.h"

// Joins fixed text and the caller's two pieces into one string, treating a null piece as empty.
// Nothing is escaped, so both must be finished CSS and markup. The caller writes the tags that
// open the document and its head beforehand, and afterwards the heading's text and the closing h1
// and body tags.
std::string MakeHtmlPageHead(const char* extraRules, const char* script)
{
    std::string head =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
        "<style type=\"text/css\"><!--\n"
        "body { font-family: \"Courier New\", Courier, mono; font-size: 10pt; font-style: "
        "normal }\n"
        "h1 { font-size: 16pt; text-align: center }\n"
        ".h2 { background-color: #EEEEDD; font-size: 12pt; font-weight: bold; }\n"
        "h3 { font-size: 10pt; font-weight: bold; margin-top: 5pt; margin-bottom: 5pt}\n"
        "p { margin-top: 0pt; margin-bottom: 0pt }\n"
        ".pcb { font-size: 11px; font-family: \"Verdana\" }\n"
        ".indent { margin-left: 26px; margin-top: 5pt; margin-bottom: 5pt }\n"
        ".value { color: #990000 }\n";
    head += extraRules ? extraRules : "";
    head += "--></style>\n";
    head += script ? script : "";
    head += "</head>\n"
            "<body bgcolor=\"#FFFFFF\">\n"
            "<h1>";
    return head;
}
