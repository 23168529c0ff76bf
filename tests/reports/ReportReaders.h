// The real readers the report tests hand files to: the HTML parser of the system's python3
// (lxml, which the build's packages install) and the HTML renderer with the PDF text reader.
#pragma once

#include "tests/platform/TempFolder.h"

#include <cstdlib>
#include <string>

/// Whether lxml's strict HTML parser reads the file without a single complaint (it prints
/// the complaints). `scratch` takes the parser's script.
inline bool HtmlParsesCleanly(const TempFolder& scratch, const std::string& html)
{
    const std::string script = scratch / "parse.py";
    WriteTextFile(script, "import sys, lxml.etree\n"
                          "parser = lxml.etree.HTMLParser(recover=False)\n"
                          "lxml.etree.parse(sys.argv[1], parser)\n"
                          "errors = [e for e in parser.error_log]\n"
                          "print(errors)\n"
                          "sys.exit(1 if errors else 0)\n");
    // The system's interpreter: a python3 earlier on the path may lack the module.
    return std::system(("/usr/bin/python3 " + script + " " + html).c_str()) == 0;
}

/// The text of the file rendered to PDF, as the PDF's text reader gives it; empty when either
/// step failed. `options` go to the text reader.
inline std::string RenderedText(const TempFolder& scratch, const std::string& html,
                                const std::string& options = {})
{
    const std::string pdf = scratch / "rendered.pdf";
    const std::string text = scratch / "rendered.txt";
    if (std::system(("weasyprint -q " + html + " " + pdf + " 2>/dev/null").c_str()) != 0 ||
        std::system(("pdftotext " + options + " " + pdf + " " + text).c_str()) != 0)
        return std::string();
    return ReadTextFile(text);
}
