// The state of a Gerber reading and the graphic objects it makes: the coordinate format, the
// graphics state copied into every object, a flash, stroke or region with its area, the
// context entries that say where new objects go and an open step-and-repeat block.
#pragma once

#include "exchange/artwork/gerber/GerberPaths.h"

#include <vector>

namespace Gerber
{
struct CoordinateFormat
{
    int units = 1;        ///< 1 millimetres, 0 inches
    int zeroOmission = 0; ///< 0 leading zeros omitted, 1 trailing zeros omitted
    int notation = 0;     ///< 0 absolute, 1 incremental
    int xIntegerDigits = 3;
    int xDecimalDigits = 4;
    int yIntegerDigits = 3;
    int yDecimalDigits = 4;
};

struct GraphicsState
{
    const CoordinateFormat* format = nullptr; ///< the reader's format
    int operation = 2;     ///< 1 draw, 2 move, 3 flash
    int lastGCode = 1;
    int polarity = 0;      ///< 0 dark, 1 clear
    int interpolation = 1; ///< 1 linear, 2 clockwise, 3 counter-clockwise
    int objectKind = 0;    ///< 0 flash, 1 stroke, 2 region
    int quadrantMode = 0;  ///< 0 not given, 1 single, 2 multi
    int regionMode = 0;
    int aperture = 0;
    int x = 0;
    int y = 0;
    int mirror = 0; ///< bit 0 mirrors X, bit 1 mirrors Y; -1 unknown
    double scale = 1.0;
    double rotation = 0.0; ///< degrees
};

struct GraphicObject
{
    Path points; ///< the drawn path's vertices; empty for a flash
    Paths shape;
    GraphicsState state;
};

/// Where new graphic objects go: 0 the image, 1 an open step-and-repeat block, 2 the block
/// aperture numbered `code`.
struct ContextEntry
{
    int kind = 0;
    int code = 0;
};

struct StepRepeat
{
    int countX = 0;
    int countY = 0;
    double stepX = 0.0; ///< integer units
    double stepY = 0.0;
    std::vector<GraphicObject> objects;
};
} // namespace Gerber
