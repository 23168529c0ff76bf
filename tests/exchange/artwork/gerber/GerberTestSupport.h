// What the Gerber reader's tests share: reading a file given as text, and the painted area of
// the polygon sets in square millimetres.
#pragma once

#include "exchange/artwork/gerber/GerberReader.h"

#include <sstream>
#include <string>
#include <vector>

namespace gerbertest
{
/// The reader's units settings, which apertures keep a reference to.
inline const int kMm = 1;
inline const int kInch = 0;

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

/// Reads `text` with a fresh reader; its diagnostics land in `out`.
inline std::vector<Gerber::Paths> Read(const std::string& text, std::ostringstream& out)
{
    Gerber::GerberReader reader(out);
    return reader.ReadLines(Lines(text));
}

/// The area the polygon sets paint: outlines run clockwise, holes counter-clockwise.
inline double AreaMm2(const std::vector<Gerber::Paths>& sets)
{
    double area = 0.0;
    for (const Gerber::Paths& set : sets)
        for (const Gerber::Path& path : set)
            area -= ClipperLib::Area(path);
    return area / 1e10;
}

inline double AreaMm2(const Gerber::Paths& paths)
{
    double area = 0.0;
    for (const Gerber::Path& path : paths)
        area += ClipperLib::Area(path);
    return area / 1e10;
}

/// A millimetre file with leading-zero omission and 2.4 digits, then `body`.
inline std::string MmFile(const std::string& body)
{
    return "%FSLAX24Y24*%\n%MOMM*%\n" + body;
}
} // namespace gerbertest
