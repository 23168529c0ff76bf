// The shape constructors' builders: each fills a plain group with ordinary components (boxes,
// prisms, cutout boxes, plates) that together approximate a curved solid. They know nothing of
// windows, so the constructor dialogs, tests and batch code share them.
#pragma once

#include "foundation/TPoint2D.h"

#include "platform/CString.h"

#include <array>

class CGroupObj;
class CModelProps;

/// Which quadrants of the cross-section are built: 0 (x > 0, y > 0), 1 (x < 0, y > 0),
/// 2 (x < 0, y < 0), 3 (x > 0, y < 0).
using TQuadrants = std::array<bool, 4>;

/// The segment count of the combo box index: 8, 12, 16, 20, 24 for the block with hole, the
/// cylinder sector and the hollow cylinder; the odd counts 3 to 21 for the cylinder cutout.
/// 0 for any other index.
int SegmentCountOfIndex(int index, bool cutout);

/// The name of generated part `number` ("Segment-01"), with `suffix` appended ("b", "c").
CString SegmentName(int number, const char* suffix = "");

/// Clears the group and builds a block of x by y by z (z from 0, the cross-section centred on
/// the axis) with an elliptic hole of diameters x and y, for the included quadrants. Each part
/// gets a clone of `props` (none when null).
void BuildBlockWithHole(CGroupObj& group, double x, double y, double z, const CModelProps* props,
                        int segments, const TQuadrants& quadrants);
/// The same without clearing the group; the number of chords it named.
int BuildBlockWithHolePieces(CGroupObj& group, double x, double y, double z,
                             const CModelProps* props, int segments, const TQuadrants& quadrants);
/// The parts of one chord from p0 to p1 of the upper half-ellipse; a negative `yExtent` (-B)
/// builds its mirror image below the x axis.
void AddBlockWithHolePiece(CGroupObj& group, const CString& name, TPoint2D p0, TPoint2D p1,
                           double yExtent, double z, const CModelProps* props, double tol);

/// Clears the group and builds a cylindrical cutout of semi-axes a and b from cutout boxes
/// (odd segment count), named from Segment-00.
void BuildCylinderCutout(CGroupObj& group, double a, double b, double height, int segments);

/// Clears the group and builds the elliptic cylinder of diameters x and y for the included
/// quadrants, with a circular hole of `interiorDiameter` around the axis when `hollow`.
void BuildCylinderSector(CGroupObj& group, double x, double y, double height,
                         const CModelProps* props, int segments, const TQuadrants& quadrants,
                         bool hollow, double interiorDiameter);
/// The parts of the sector between one chord and the x axis (below it for a negative
/// `yExtent`), leaving out the square of side `interiorDiameter` when `hollow`.
void AddCylinderSectorPiece(CGroupObj& group, const CString& name, TPoint2D p0, TPoint2D p1,
                            double yExtent, double height, const CModelProps* props, double tol,
                            bool hollow, double interiorDiameter);
/// The largest interior diameter a sector of diameters x and y and `segments` allows.
double ComputeInteriorDiameterLimit(double x, double y, int segments);

/// Clears the group and builds a ring of `segments` wall plates on the ellipse of semi-axes a
/// and b, only over the arc from `startAngle` to `endAngle` (radians, counter-clockwise).
void BuildHollowCylinder(CGroupObj& group, double a, double b, double height, double startAngle,
                         double endAngle, const CModelProps* props, double wallThickness,
                         int segments);
/// One wall plate along the chord from ps to pe, over the height along z from 0.
void AddHollowCylinderPlate(CGroupObj& group, const CString& name, TPoint2D ps, TPoint2D pe,
                            double height, const CModelProps* props, double wallThickness,
                            double tol);

/// The largest slant length of an inclined block, in depths.
inline constexpr double kMaxInclinedLengthRatio = 250.0;
/// Whether a slab of depth d, height H and lean alpha is within the slant-length ratio.
bool IsInclinedRatioAllowed(double d, double H, double alpha);
/// Clears the group and builds the inclined slab (depth d along z, height H along y, width W
/// along x, overhang O, lean alpha; end variant 0 plain, 1 bottom wedge, 2 top wedge, 3 both).
/// False, the group left empty, when the slant length exceeds the allowed ratio.
[[nodiscard]] bool BuildInclinedBlock(CGroupObj& group, double d, double H, double W, double O,
                                      double alpha, const CModelProps* props, int variant);
