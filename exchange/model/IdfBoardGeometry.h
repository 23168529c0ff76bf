// IdfBoardGeometry: the geometry rules that turn a loaded IDF board and its library parts into
// model objects: boxes of loops and outlines, circular shapes, quarter turns of a rotation, the
// footprint corner of a component on a PCB, the package material nearest a conductivity, the
// component names, and the board description text ("board.dat") for the outline conversion.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include "foundation/TBox3D.h"

#include <string>

/// An empty box grown by the end points of the loop's lines and arcs (an arc's bulge is left
/// out) and by the corners of its circles' squares; z stays 0.
TBox3D GetLoopBox(const TIdfLoop& loop);
/// The loop box with its z range from the outline's bottom and top heights.
TBox3D GetOutlineBox(const TIdfOutline& outline);
/// The union of the board's outline boxes; the zero box without outlines.
TBox3D GetBoardBox(const TIdfBoard& board);
/// The union of the part's outline boxes; the zero box without outlines.
TBox3D GetLibraryPartBox(const TIdfLibraryPart& part);
/// Two segments, neither an arc of other than 180 degrees: a round body.
bool IsCircularOutline(const TIdfOutline& outline);
/// A part of exactly one outline, which is circular.
bool IsCircularPart(const TIdfLibraryPart& part);
/// A round body's extent: a vanishing x extent takes the y extent and then the other way.
TPoint3D CircularExtent(TPoint3D extent);
/// The quarter turns (0 to 3) of a rotation in degrees, halves rounded upwards.
int IdfQuarterTurns(double degrees);
/// `value` rounded to the nearest multiple of `precision`.
double RoundToPrecision(double value, double precision);
/// The name of a component block: "refdes - part number (package)" with "/" and "\" as "-".
std::string IdfComponentName(const std::string& refDes, const std::string& partNumber,
                             const std::string& packageName);

/// Where a component of a PCB lies on the board: its corner relative to the board box's
/// minimum, its size (x and y exchanged for odd quarter turns) and its turns and side.
struct TIdfPcbPlacement
{
    bool placed = false;
    double x = 0.0;
    double y = 0.0;
    double sizeX = 0.0;
    double sizeY = 0.0;
    double sizeZ = 0.0;
    int quarterTurns = 0;
    int side = kIdfSideTop;
};
/// Places a component's footprint box on a board whose box starts at `boardMin`; unplaced
/// components and unknown sides give `placed` false.
TIdfPcbPlacement PlaceOnPcb(const TIdfComponent& component, const TPoint3D& boardMin,
                            const TBox3D& footprint, const TPoint3D& extent);

/// One row of the package materials a component's conductivity is matched to.
struct TIdfPackageMaterial
{
    int nameId;
    double conductivity;
    double density;
    double heatCapacity;
};
/// The row whose conductivity lies nearest; the first row wins a tie.
const TIdfPackageMaterial& NearestPackageMaterial(double conductivity);

/// What the board description carries besides the outline.
struct TBoardDatOptions
{
    double holesPrecision = 0.001;
    bool cutouts = false;
    bool holes = false;
};

/// The board description of a board's outline for the converter, with its loop count (the
/// outline, each cutout written and each hole written). A circle in the outline is written
/// as a circle of its own; a circle in a cutout the same way.
struct TBoardDatText
{
    std::string text;
    int loopCount = 0;
};
TBoardDatText FormatBoardDat(const TIdfBoard& board, const TIdfOutline& outline,
                             double thickness, const TBoardDatOptions& options);
/// Writes the text to a new file beside `path` that replaces it only when complete; false with
/// nothing replaced when that fails.
[[nodiscard]] bool WriteBoardDat(const std::string& path, const std::string& text);
