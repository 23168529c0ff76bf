// The grid file's block records, written depth first.
#include "grid/solverinput/CGridFileWriter.h"

#include "grid/solverinput/CSolverTextFile.h"
#include "grid/solverinput/SolverTextFormat.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocGrid.h"

#include <cmath>

namespace
{
constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};
/// A first line this close to 0 is written as 0, so that rounding noise of the model's
/// origin does not reach the solver.
constexpr double kZeroBound = 1e-10;
} // namespace

// Shared with the elements file, so that both agree on whether parent lines surround a block. A
// block without a parent, a grid or a parent grid has none, and neither does a package. A missing
// zone or zone record doesn't rule them out.
bool CGridFileWriter::HasOuterLines(const CSolvElemsContainer& block)
{
    const CSolverGrid* grid = block.m_pGrid;
    if (!block.m_pParent || !grid || !grid->m_pParent)
        return false;
    const CPreprocGrid* record = grid->m_pZone ? grid->m_pZone->GetRecord() : nullptr;
    return !(record && record->IsPackage());
}

std::string CGridFileWriter::FormatBlockRecord(const CSolvElemsContainer& block)
{
    std::string text = FormatIntegerLine(block.m_nBlockNumber, "Number of Grid Block");
    const CSolverGrid* grid = block.m_pGrid;
    const bool outer = HasOuterLines(block);
    int counts[3] = {0, 0, 0};
    double outerLines[3][2] = {};
    bool hasOuter[3][2] = {};
    for (int axis = 0; axis < 3; ++axis)
    {
        // Starts from the block's own lines and grows by one for each parent line found: 10 lines
        // with a parent line on both sides make 12.
        counts[axis] = grid ? grid->GetAxis(axis).GetCount() : 0;
        for (int side = 0; outer && side < 2; ++side)
        {
            hasOuter[axis][side] = grid->GetOuterParentLine(axis, side, &outerLines[axis][side]);
            if (hasOuter[axis][side])
                ++counts[axis];
        }
    }
    text += "# Grid {X:" + std::to_string(counts[0]) + ", Y:" + std::to_string(counts[1]) +
            ", Z:" + std::to_string(counts[2]) + "}\n";
    for (int axis = 0; axis < 3; ++axis)
    {
        text += "#-";
        text += kAxisLetters[axis];
        text += std::string(21, '-');
        text += '\n';
        // The number of cells, one less than the lines: 12 lines give 11. The lower bound keeps an
        // axis without lines at 0 instead of -1.
        text += FormatSolverInteger(std::max(counts[axis] - 1, 0));
        text += '\n';
        if (hasOuter[axis][0])
            text += FormatSolverReal(outerLines[axis][0]) + '\n';
        const int lines = grid ? grid->GetAxis(axis).GetCount() : 0;
        for (int i = 0; i < lines; ++i)
        {
            double c = grid->GetAxis(axis).GetCoordinate(i);
            // Applies to the block's own first line only, so 3e-11 becomes 0, as does a negative
            // zero. Parent lines are written as they are.
            if (i == 0 && std::abs(c) <= kZeroBound)
                c = 0.0;
            text += FormatSolverReal(c) + '\n';
        }
        if (hasOuter[axis][1])
            text += FormatSolverReal(outerLines[axis][1]) + '\n';
    }
    return text;
}

int CGridFileWriter::WriteGridFile(CSolverTextFile& file, const CSolvElemsContainer& block,
                                   bool isRoot)
{
    // Returns 1 on success and 0 at the first failed write, which also ends the walk through the
    // remaining blocks.
    if (!isRoot && !file.Write(FormatBlockRecord(block)))
        return 0;
    for (const auto& child : block.m_children)
        if (!WriteGridFile(file, *child, false))
            return 0;
    return 1;
}

bool CGridFileWriter::WriteFile(const std::string& path, std::string_view headerLines,
                                const CSolvElemsContainer& root, std::string& error)
{
    CSolverTextFile file(path);
    // Starts at 0 for CountBlocks to fill, and is needed before any record is written because the
    // total stands in the file's head.
    int blocks = 0;
    root.CountBlocks(blocks, true);
    const bool written = file.Write("# Grid File \n") && file.Write(headerLines) &&
                         file.Write(FormatIntegerLine(blocks, "Total Number of Grids")) &&
                         WriteGridFile(file, root, true) == 1;
    // A failing Close counts as a failed write too, and the file object supplies the error text in
    // both cases.
    if (written && file.Close())
        return true;
    error = file.GetError();
    return false;
}
