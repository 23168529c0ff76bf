// GLArrows: vectors drawn as a line with a small four-sided pyramid at its end (the sections'
// vector arrows), and arrowheads prepared once and placed many times (streamline directions).
#pragma once

#include "foundation/TMatrix3x3.h"

#include "platform/paint/GdiTypes.h"

/// An arrowhead turned and sized once: the apex and the four base corners, and the normals of
/// the apex, the four corners and the base.
struct TPreparedArrowhead
{
    double vertices[5][3] = {};
    double normals[6][3] = {};
};

/// The line from p to p + v and a head of size `headSize` beyond its end, along v. With two
/// colours the line is drawn in `lineColor` and the head in `headColor`; otherwise both in the
/// current colour. The line is unlit, the head lit. Nothing for a vector of length 1e-12 or
/// less.
void GLDrawVectorArrow(const double p[3], const double v[3], double headSize, bool twoColours,
                       COLORREF lineColor, COLORREF headColor);

/// The arrowhead along +z turned by m and scaled by `size`.
void GLPrepareArrowhead(const TMatrix3x3& m, double size, TPreparedArrowhead& out);

/// The prepared arrowhead turned once more by m and moved to p.
void GLDrawArrowhead(const double p[3], const TMatrix3x3& m, const TPreparedArrowhead& head);
