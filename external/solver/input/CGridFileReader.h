// The grid file as the modeller writes it: per grid block (depth first, parents before their
// nested blocks) its number and the coordinates of its grid lines per axis, a nested block's
// including the parent's line outside each face where it has one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace solver
{

struct TGridBlockLines
{
    int number = 0;
    std::array<std::vector<double>, 3> lines;
};

class CGridFileReader
{
public:
    /// Most lines one axis of a block may have: a grid beyond it is not a real one, and its
    /// cells would not fit in memory.
    static constexpr long long kMaxLines = 100000;
    /// Most cells of all blocks together.
    static constexpr long long kMaxCells = 2000000000LL;

    static std::vector<TGridBlockLines> Read(const std::string& name, std::string_view text);
    static std::vector<TGridBlockLines> ReadFile(const std::string& path);
};

} // namespace solver
