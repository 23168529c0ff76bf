// PCB layout text files: a small text form in which another tool (or an engineer) describes one
// printed circuit board and the components on it, with the units its numbers are written in.
// The reader turns a file into plain records; the numbers are kept as written.
//
//   SORVIK-PCB-LAYOUT (1)
//   UNITS ("Length" = "mm", "Power" = "W", "Thermal Conductivity" = "W/m*K")
//   BOARD ("Main", SOLID, 100, 80, 1.6, 2, 20, 20, 0.3)
//   COMPONENT ("U1", 10, 30, 10, 25, 2, 0.5, 20, 20, 20, 0)
//
// Blanks, tabs, CR and LF separate tokens; "//" starts a comment to the end of the line; a
// string runs between double quotes, a backslash taking the next character literally; numbers
// are read in the C locale; identifiers are ASCII letters, digits and hyphens, compared without
// regard to letter case.
#pragma once

#include "platform/CString.h"

#include <istream>
#include <memory>
#include <vector>

struct PcbLayoutBoard
{
    CString name;
    /// 1 PLATE, 0 SOLID.
    int kind = 0;
    /// Size x, size y, thickness, power, conductivity x, y, z.
    double values[7] = {};
};

struct PcbLayoutComponent
{
    CString name;
    /// Low x, high x, low y, high y, signed height (above 0: top side), power, conductivity
    /// x, y, z, conductivity of an interface plate (0 or less: none).
    double values[10] = {};
};

struct PcbLayoutUnit
{
    CString quantity;
    CString unit;
};

struct PcbLayoutFile
{
    double version = 0.0;
    std::unique_ptr<PcbLayoutBoard> board;
    std::vector<std::unique_ptr<PcbLayoutComponent>> components;
    std::vector<std::unique_ptr<PcbLayoutUnit>> units;
};

struct PcbLayoutToken
{
    static constexpr int kEnd = 0;
    static constexpr int kIdentifier = 1;
    static constexpr int kString = 2;
    static constexpr int kNumber = 3;
    static constexpr int kPunctuation = 4;

    int kind = kEnd;
    CString text;
    double value = 0.0;
    char character = 0;
};

/// The result codes of ReadPcbLayoutFile and ParsePcbLayout.
inline constexpr int kPcbLayoutRead = 0;
inline constexpr int kPcbLayoutCannotOpen = 1;
inline constexpr int kPcbLayoutInvalid = 2;

/// The next token of the stream; false at a lexical error (the token is then undefined).
[[nodiscard]] bool NextPcbLayoutToken(std::istream& in, PcbLayoutToken& token);

/// Parses a whole file: kPcbLayoutRead with `result` set, or kPcbLayoutInvalid with `result`
/// empty when the text breaks any rule of the format.
[[nodiscard]] int ParsePcbLayout(std::istream& in, std::unique_ptr<PcbLayoutFile>& result);

/// Opens and parses the file: kPcbLayoutCannotOpen when it cannot be opened, else as
/// ParsePcbLayout.
[[nodiscard]] int ReadPcbLayoutFile(const char* path, std::unique_ptr<PcbLayoutFile>& result);
