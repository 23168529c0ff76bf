// CGridFileWriter: the grid file of the solver input, which gives the solver the lines of
// every grid block. A block nested in a parent grid gets one more line of the parent outside
// each face where the parent has one, so that the solver can couple the two grids.
#pragma once

#include <string>
#include <string_view>

class CSolverTextFile;
class CSolvElemsContainer;

class CGridFileWriter
{
public:
    /// Writes the block's record and then its children's, depth first; with `isRoot` only the
    /// children's. 1, or 0 when a write failed.
    static int WriteGridFile(CSolverTextFile& file, const CSolvElemsContainer& block,
                             bool isRoot);
    /// The record of one block (not of its children).
    static std::string FormatBlockRecord(const CSolvElemsContainer& block);
    /// Whether the block's grid is written with the parent's lines beyond its faces.
    static bool HasOuterLines(const CSolvElemsContainer& block);

    /// The whole file: its title, the common header lines (`headerLines`, each ending in a
    /// newline), the number of blocks below the root and their records. The file is replaced
    /// only when all of it was written; otherwise false and `error` names the file.
    [[nodiscard]] static bool WriteFile(const std::string& path, std::string_view headerLines,
                                        const CSolvElemsContainer& root, std::string& error);
};
