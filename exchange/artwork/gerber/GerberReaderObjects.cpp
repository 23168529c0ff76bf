// The Gerber reader's graphic objects: flashes, strokes and regions sent to the image, an open
// step-and-repeat block or a block aperture, the expansion of step-and-repeat blocks, and the
// final merge by polarity and grouping into polygon sets.
#include "exchange/artwork/gerber/GerberReader.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Gerber
{
AbstractAperture& GerberReader::FindAperture() const
{
    const auto found = apertures.find(state.aperture);
    if (found == apertures.end() || !found->second)
        throw GerberError(FormatString("Aperture %d not found!", state.aperture));
    return *found->second;
}

void GerberReader::AddObject(GraphicObject object)
{
    const ContextEntry& top = contextStack.back();
    if (top.kind == 1)
        stepRepeat.objects.push_back(std::move(object));
    else if (top.kind == 2)
    {
        const auto found = apertures.find(top.code);
        if (found != apertures.end() && found->second && found->second->GetKind() == kBlock)
            static_cast<ApBlock&>(*found->second).Objects().push_back(std::move(object));
    }
    else
        objects.push_back(std::move(object));
}

void GerberReader::FinishPath()
{
    if (pointList.size() >= 2)
    {
        GraphicObject object;
        if (state.regionMode == 0)
        {
            state.objectKind = 1;
            object.shape = StrokePath();
        }
        else
        {
            state.objectKind = 2;
            object.shape = RegionPath();
        }
        object.points = pointList;
        object.state = state;
        AddObject(std::move(object));
    }
    pointList.clear();
    pointList.push_back(IntPoint(state.x, state.y));
}

void GerberReader::Flash()
{
    state.objectKind = 0;
    AbstractAperture& aperture = FindAperture();
    GraphicObject object;
    aperture.GetFlashPaths(object.shape, state);
    if (aperture.GetHoleDiameter() != 0)
        object.shape.push_back(aperture.GetHolePath(state));
    object.state = state;
    AddObject(std::move(object));
    pointList.clear();
    pointList.push_back(IntPoint(state.x, state.y));
}

Paths GerberReader::StrokePath()
{
    AbstractAperture& aperture = FindAperture();
    double d = 0.0;
    if (aperture.GetKind() == kRectangle)
    {
        const auto& rectangle = static_cast<const ApRectangle&>(aperture);
        if (!SameSize(rectangle.GetXSize(), rectangle.GetYSize()))
            throw GerberError(" \"" +
                              FormatString("Aperture D%d (%s) not supported!", state.aperture,
                                           aperture.Describe()) +
                              "\"\n");
        d = rectangle.GetXSize() * 100000.0 * 0.5 * state.scale;
    }
    else
        d = aperture.GetSize() * 100000.0 * 0.5 * state.scale;
    if (std::fabs(d) <= 1e-12)
        d = 1.0;
    if (!(std::fabs(d) <= kCoordinateLimit))
        throw ClipperLib::clipperException("Coordinate outside allowed range");
    CheckRange(pointList);
    Paths shape;
    if (aperture.GetKind() == kRectangle)
        shape = SweptSquare(pointList, std::fabs(d));
    else
    {
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPath(pointList, ClipperLib::jtRound, ClipperLib::etOpenRound);
        offset.Execute(shape, d);
    }
    CheckRange(shape);
    if (state.polarity == 1)
        ClipperLib::ReversePaths(shape);
    return shape;
}

Paths GerberReader::SweptSquare(const Path& points, double half)
{
    // An offset with square joins would cut the corners off and draw slanted segments only as
    // wide as the square's side; the square itself swept along each segment (the Minkowski
    // sum) is what the file paints. The square at every vertex covers segments of no length.
    const Path square = MakeRectPath(2.0 * half, 2.0 * half, IntPoint(0, 0));
    Paths pieces;
    ClipperLib::MinkowskiSum(square, points, pieces, false);
    CheckRange(pieces);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
    for (const IntPoint& vertex : points)
    {
        Path placed = square;
        TranslatePath(placed, vertex);
        AddChecked(clipper, placed, ClipperLib::ptSubject);
    }
    Paths shape;
    clipper.Execute(ClipperLib::ctUnion, shape, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return shape;
}

Paths GerberReader::RegionPath()
{
    const double a = ClipperLib::Area(pointList);
    if ((a > 0 && state.polarity == 1) || (a <= 0 && state.polarity == 0))
        ClipperLib::ReversePath(pointList);
    return {pointList};
}

void GerberReader::CloseStepRepeat()
{
    FinishPath();
    // Every copy is merged at the end: the copies of a block are held to the same bound as its
    // count.
    const double copies = static_cast<double>(stepRepeat.countX) * stepRepeat.countY *
                          static_cast<double>(stepRepeat.objects.size());
    if (copies > kMaxStepRepeatCopies)
        throw GerberError(FormatString("Step and repeat of %d copies", static_cast<int>(
                                           std::min(copies, 2e9))) +
                          " refused");
    for (int iy = 0; iy < stepRepeat.countY; ++iy)
        for (int ix = 0; ix < stepRepeat.countX; ++ix)
            for (const GraphicObject& source : stepRepeat.objects)
            {
                const IntPoint offset(ToUnits(ix * stepRepeat.stepX),
                                      ToUnits(iy * stepRepeat.stepY));
                GraphicObject copy = source;
                for (Path& path : copy.shape)
                    TranslatePath(path, offset);
                TranslatePath(copy.points, offset);
                objects.push_back(std::move(copy));
            }
    stepRepeat = StepRepeat();
    if (contextStack.size() > 1)
        contextStack.pop_back();
}

Paths GerberReader::CombineByPolarity() const
{
    Paths merged;
    MergeByPolarity(objects, merged);
    return merged;
}

std::vector<Paths> GerberReader::AssemblePolygons() const
{
    const bool allDark = std::all_of(objects.begin(), objects.end(),
                                     [](const GraphicObject& o) { return o.state.polarity == 0; });
    if (!allDark)
        return GroupPolygons(CombineByPolarity());
    // A file that only paints is merged and grouped in one pass: the union's tree holds each
    // outline with its holes, and the islands inside the holes further down.
    ClipperLib::Clipper clipper;
    for (const GraphicObject& object : objects)
        AddChecked(clipper, object.shape, ClipperLib::ptClip);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftPositive, ClipperLib::pftPositive);
    std::vector<Paths> result;
    for (ClipperLib::PolyNode* outline : tree.Childs)
        TakeOutlines(*outline, result);
    return result;
}

void GerberReader::TakeOutlines(ClipperLib::PolyNode& outline, std::vector<Paths>& result)
{
    // The union's outlines run counter-clockwise and its holes clockwise; the sets are given
    // the other way round, as GroupPolygons gives them. The tree is dropped afterwards: its
    // contours are moved, not copied.
    Paths set;
    set.reserve(1 + outline.Childs.size());
    set.push_back(std::move(outline.Contour));
    for (ClipperLib::PolyNode* hole : outline.Childs)
        set.push_back(std::move(hole->Contour));
    for (Path& path : set)
        ClipperLib::ReversePath(path);
    result.push_back(std::move(set));
    for (ClipperLib::PolyNode* hole : outline.Childs)
        for (ClipperLib::PolyNode* island : hole->Childs)
            TakeOutlines(*island, result);
}

std::vector<Paths> GerberReader::GroupPolygons(const Paths& merged)
{
    ClipperLib::Clipper clipper;
    AddChecked(clipper, merged, ClipperLib::ptSubject);
    const ClipperLib::IntRect box = clipper.GetBounds();
    const Path frame{IntPoint(box.left - 1, box.bottom + 1), IntPoint(box.right + 1, box.bottom + 1),
                     IntPoint(box.right + 1, box.top - 1), IntPoint(box.left - 1, box.top - 1)};
    clipper.AddPath(frame, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<Paths> result;
    if (tree.ChildCount() > 0)
        CollectPolygons(tree.Childs[0], result);
    return result;
}

void GerberReader::CollectPolygons(const ClipperLib::PolyNode* node, std::vector<Paths>& result)
{
    if (node->IsHole())
    {
        Paths set{node->Contour};
        for (const ClipperLib::PolyNode* child : node->Childs)
            set.push_back(child->Contour);
        result.push_back(std::move(set));
    }
    for (const ClipperLib::PolyNode* child : node->Childs)
        CollectPolygons(child, result);
}
} // namespace Gerber
