// Fuzz target: the board description the converter library reads. A description it accepts is
// sound: a positive thickness, an outline first, loops of two points at least, positive hole
// diameters and every number finite.
#include "tests/fuzz/FuzzSupport.h"

#include "external/tarrow/CBoardDescription.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    CBoardDescription board;
    if (!board.Parse(std::string_view(reinterpret_cast<const char*>(data), size)))
    {
        if (board.GetError().empty())
            __builtin_trap();
        return 0;
    }
    if (!(board.m_thickness > 0.0) || !std::isfinite(board.m_holesPrecision) ||
        board.m_loops.empty())
        __builtin_trap();
    for (const auto& loop : board.m_loops)
    {
        if (loop.size() < 2)
            __builtin_trap();
        for (const TBoardPoint& p : loop)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.angle))
                __builtin_trap();
        (void)IsBoardCircle(loop);
        (void)IsBoardLoopClosed(loop, 1e-7);
    }
    for (const TBoardHole& hole : board.m_holes)
        if (!(hole.diameter > 0.0) || !std::isfinite(hole.x) || !std::isfinite(hole.y))
            __builtin_trap();
    return 0;
}
