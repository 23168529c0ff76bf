// CBoardDescription: the board description file the modeller hands the converter: the holes
// precision, the thickness, the outline loop, cutout loops and drilled holes, as tab-separated
// numbers in lines. Read with every count checked against the lines that follow it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One point line of a loop: a line end (angle 0), an arc end with its included angle in
/// degrees (positive counter-clockwise), or, with 360, a point on a full circle about the
/// point before it.
struct TBoardPoint
{
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

struct TBoardHole
{
    double x = 0.0;
    double y = 0.0;
    double diameter = 0.0;
};

class CBoardDescription
{
public:
    /// Reads the text; false with the reason in GetError() when a line, a count or a loop is
    /// wrong. Line ends may be CR LF or LF.
    bool Parse(std::string_view text);
    /// Reads the file at `path`.
    bool ReadFile(const std::string& path);

    const std::string& GetError() const { return m_error; }

    double m_holesPrecision = 0.0;
    double m_thickness = 0.0;
    /// The outline loop first, then the cutout loops, in file order.
    std::vector<std::vector<TBoardPoint>> m_loops;
    std::vector<TBoardHole> m_holes;

private:
    bool Fail(int line, const char* why);

    std::string m_error;
};

/// Whether a loop's points describe one full circle: its centre and a point on it.
bool IsBoardCircle(const std::vector<TBoardPoint>& loop);
/// Whether a loop of lines and arcs ends where it starts (within `tolerance`).
bool IsBoardLoopClosed(const std::vector<TBoardPoint>& loop, double tolerance);
