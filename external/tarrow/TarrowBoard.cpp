// The converter's board entry: the board description's outline face, less its cutouts and
// drilled holes, extruded to the board thickness and written as one STL solid in metres.
#include "external/tarrow/CBoardDescription.h"
#include "external/tarrow/KernelMessages.h"
#include "external/tarrow/StlMeshWriter.h"
#include "external/tarrow/TarrowEntries.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <exception>
#include <numbers>
#include <optional>

namespace
{
// The description is in metres; the kernel works best near unit sizes, so the solid is built in
// millimetres and scaled back when written.
constexpr double kToMillimetres = 1000.0;
// Two points closer than this (millimetres) are the same point.
constexpr double kSamePoint = 1e-4;

gp_Pnt Point(const TBoardPoint& p)
{
    return gp_Pnt(p.x * kToMillimetres, p.y * kToMillimetres, 0.0);
}

/// The point halfway along the arc from a to b turning by `degrees` (counter-clockwise when
/// positive).
gp_Pnt ArcMiddle(const gp_Pnt& a, const gp_Pnt& b, double degrees)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    const double chord = std::hypot(dx, dy);
    // The centre lies off the chord's middle along its left normal.
    const double offset = 0.5 * chord / std::tan(0.5 * angle);
    const double cx = 0.5 * (a.X() + b.X()) - dy / chord * offset;
    const double cy = 0.5 * (a.Y() + b.Y()) + dx / chord * offset;
    const double half = 0.5 * angle;
    const double rx = a.X() - cx;
    const double ry = a.Y() - cy;
    return gp_Pnt(cx + rx * std::cos(half) - ry * std::sin(half),
                  cy + rx * std::sin(half) + ry * std::cos(half), 0.0);
}

/// The closed wire of a loop, or nothing when it is open or a segment cannot be built.
std::optional<TopoDS_Wire> LoopWire(const std::vector<TBoardPoint>& loop)
{
    BRepBuilderAPI_MakeWire wire;
    if (IsBoardCircle(loop))
    {
        const gp_Pnt centre = Point(loop[0]);
        const double radius = centre.Distance(Point(loop[1]));
        if (radius < kSamePoint)
            return std::nullopt;
        gp_Circ circle(gp_Ax2(centre, gp::DZ()), radius);
        wire.Add(BRepBuilderAPI_MakeEdge(circle).Edge());
    }
    else
    {
        if (!IsBoardLoopClosed(loop, kSamePoint / kToMillimetres))
            return std::nullopt;
        for (std::size_t i = 1; i < loop.size(); ++i)
        {
            const gp_Pnt a = Point(loop[i - 1]);
            const gp_Pnt b = Point(loop[i]);
            if (a.Distance(b) < kSamePoint)
                continue;
            const double angle = loop[i].angle;
            if (std::abs(angle) >= 360.0)
                return std::nullopt;
            if (angle == 0.0)
            {
                BRepBuilderAPI_MakeEdge edge(a, b);
                if (!edge.IsDone())
                    return std::nullopt;
                wire.Add(edge.Edge());
                continue;
            }
            GC_MakeArcOfCircle arc(a, ArcMiddle(a, b, angle), b);
            if (!arc.IsDone())
                return std::nullopt;
            BRepBuilderAPI_MakeEdge edge(arc.Value());
            if (!edge.IsDone())
                return std::nullopt;
            wire.Add(edge.Edge());
        }
    }
    if (!wire.IsDone())
        return std::nullopt;
    const TopoDS_Wire& result = wire.Wire();
    if (!BRep_Tool::IsClosed(result))
        return std::nullopt;
    return result;
}

/// The loop extruded through the whole board and beyond, as a cutting tool, or the outline
/// itself extruded to the thickness.
std::optional<TopoDS_Shape> LoopPrism(const std::vector<TBoardPoint>& loop, double bottom,
                                      double height)
{
    const std::optional<TopoDS_Wire> wire = LoopWire(loop);
    if (!wire)
        return std::nullopt;
    BRepBuilderAPI_MakeFace face(*wire, Standard_True);
    if (!face.IsDone())
        return std::nullopt;
    TopoDS_Shape base = face.Face();
    if (bottom != 0.0)
    {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(0.0, 0.0, bottom));
        base.Move(TopLoc_Location(move));
    }
    BRepPrimAPI_MakePrism prism(base, gp_Vec(0.0, 0.0, height));
    if (!prism.IsDone())
        return std::nullopt;
    return prism.Shape();
}

int ConvertBoardFile(const char* boardPath, const char* stlPath, TarrowProgressCallback progress)
{
    if (!boardPath || !stlPath)
        return kBoardFailed;
    CBoardDescription board;
    if (!board.ReadFile(boardPath))
        return kBoardFailed;
    auto stopped = [&] { return progress && progress() == 1; };

    const double thickness = board.m_thickness * kToMillimetres;
    const std::optional<TopoDS_Shape> outline = LoopPrism(board.m_loops[0], 0.0, thickness);
    if (!outline)
        return kBoardFailed;
    if (stopped())
        return kBoardCancelled;
    // The tools reach past both faces so that no sliver of the board stays over a cut.
    TopTools_ListOfShape tools;
    for (std::size_t k = 1; k < board.m_loops.size(); ++k)
    {
        const std::optional<TopoDS_Shape> cutout =
            LoopPrism(board.m_loops[k], -thickness, 3.0 * thickness);
        if (!cutout)
            return kBoardFailed;
        tools.Append(*cutout);
        if (stopped())
            return kBoardCancelled;
    }
    for (const TBoardHole& hole : board.m_holes)
    {
        // Holes finer than the precision the user asked for stay out of the solid.
        if (hole.diameter < board.m_holesPrecision)
        {
            if (stopped())
                return kBoardCancelled;
            continue;
        }
        const double radius = 0.5 * hole.diameter * kToMillimetres;
        const gp_Ax2 axis(gp_Pnt(hole.x * kToMillimetres, hole.y * kToMillimetres, -thickness),
                          gp::DZ());
        tools.Append(BRepPrimAPI_MakeCylinder(axis, radius, 3.0 * thickness).Shape());
        if (stopped())
            return kBoardCancelled;
    }
    TopoDS_Shape solid = *outline;
    if (!tools.IsEmpty())
    {
        TopTools_ListOfShape arguments;
        arguments.Append(solid);
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(arguments);
        cut.SetTools(tools);
        cut.Build();
        if (!cut.IsDone() || cut.HasErrors())
            return kBoardFailed;
        solid = cut.Shape();
    }
    const EStlMeshResult written = WriteShapeStl(solid, stlPath, 1.0 / kToMillimetres, {});
    return written == EStlMeshResult::written ? kBoardConverted : kBoardFailed;
}
} // namespace

TARROW_API int ConvertBoard(const char* boardPath, const char* stlPath,
                            TarrowProgressCallback progress)
{
    try
    {
        SilenceKernelMessages();
        return ConvertBoardFile(boardPath, stlPath, progress);
    }
    catch (const Standard_Failure&)
    {
        return kBoardFailed;
    }
    catch (...)
    {
        return kBoardFailed;
    }
}
