// The solid shapes the drawing list draws in the GL's immediate mode, each in its local frame:
// elliptic cylinders, inclined planes and slabs, caps, prisms; and the stipples of its hatches.
#pragma once

#include <GL/gl.h>

#include <array>

class CTexture;
class IBoxFacePainter;

namespace drawlist
{

const std::array<GLubyte, 128>& DiagonalStipple();
const std::array<GLubyte, 128>& CrossStipple();
const std::array<GLubyte, 128>& CheckerStipple();
/// An elliptic cylinder of 32 facets around (0, 0) from z = 0 to z = h. With a texture the
/// caps take it across their box and the side unrolled: along the perimeter and up the height,
/// at the texture's scale for a model of the size given.
void DrawEllipticCylinder(double rx, double ry, double h, CTexture* texture = nullptr,
                          double modelSize = 1.0);
void DrawEllipticCylinderEdges(double rx, double ry, double h, bool verticals);
/// The quad (X, 0, o), (0, 0, o), (X, Y, H), (0, Y, H) of an inclined face, one side.
void DrawInclinedPlane(double X, double Y, double H, double o, int side, IBoxFacePainter* painter);
void DrawCap(double X, double Y, double Z);
void DrawCapEdges(double X, double Y, double Z);
/// The prism of a local box a x b x c at the origin: a right triangle (0, 0, 0), (0, 0, c),
/// (0, b, c) swept along x, each vertex after the painter's.
void DrawPrism(double a, double b, double c, IBoxFacePainter* painter);
void DrawPrismEdges(double a, double b, double c);
/// The edges of an inclined slab of thickness t: its lower and upper faces and the four
/// lines between them.
void DrawSlabEdges(double X, double Y, double Z, double t);

} // namespace drawlist
