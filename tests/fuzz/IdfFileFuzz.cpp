// Fuzz target: the IDF model loader's reader of board and library files. The input is read as
// both; a file either fails with CIdfError naming a line, or gives loops of at least one
// segment, positive circle radii, hole diameters and board thickness, and finite numbers.
#include "tests/fuzz/FuzzSupport.h"

#include "external/velmar/CIdfFileReader.h"

#include <cmath>
#include <string_view>

namespace
{
void CheckLoop(const TIdfLoop& loop)
{
    if (loop.segments.empty())
        __builtin_trap();
    for (const TIdfSegment& s : loop.segments)
    {
        if (!std::isfinite(s.start.x) || !std::isfinite(s.start.y) || !std::isfinite(s.end.x) ||
            !std::isfinite(s.end.y) || !std::isfinite(s.angle) || !std::isfinite(s.radius))
            __builtin_trap();
        if (s.kind == EIdfSegmentKind::Circle && !(s.radius > 0.0))
            __builtin_trap();
    }
}

void CheckOutline(const TIdfOutline& outline)
{
    CheckLoop(outline.loop);
    for (const TIdfLoop& cutout : outline.cutouts)
        CheckLoop(cutout);
    if (!std::isfinite(outline.topHeight) || !std::isfinite(outline.bottomHeight))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        const TIdfBoard board = CIdfFileReader(text, "fuzz.emn", nullptr).ReadBoard();
        if (board.outlines.size() != 1 || !(board.outlines[0].topHeight > 0.0))
            __builtin_trap();
        CheckOutline(board.outlines[0]);
        for (const TIdfHole& hole : board.holes)
            if (!(hole.diameter > 0.0) || !std::isfinite(hole.position.x) ||
                !std::isfinite(hole.position.y))
                __builtin_trap();
        for (const TIdfComponent& c : board.components)
            if (!std::isfinite(c.position.x) || !std::isfinite(c.rotation) ||
                (c.side != kIdfSideTop && c.side != kIdfSideBottom))
                __builtin_trap();
    }
    catch (const CIdfError& error)
    {
        if (error.GetLine() < 1)
            __builtin_trap();
    }
    try
    {
        const TIdfLibrary library = CIdfFileReader(text, "fuzz.emp", nullptr).ReadLibrary();
        for (const TIdfLibraryPart& part : library.parts)
        {
            if (part.outlines.size() != 1 || !std::isfinite(part.power))
                __builtin_trap();
            CheckOutline(part.outlines[0]);
        }
    }
    catch (const CIdfError& error)
    {
        if (error.GetLine() < 1)
            __builtin_trap();
    }
    return 0;
}
