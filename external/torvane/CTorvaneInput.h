// CTorvaneInput: what the geometry processor reads of the solver input: the grid file's blocks
// with their cells per axis and the elements file's blocks with the element counts of their
// headings. Both readers go strictly line by line and stop at the first line they cannot use,
// naming it; every count is checked against the lines that are left before it is trusted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One grid block as the two files describe it.
struct TTorvaneBlock
{
    int number = 0;
    long long cells[3] = {0, 0, 0};
    /// The element records the elements file counts for the block; -1 before it was read.
    long long elements = -1;
};

class CTorvaneInput
{
public:
    /// Reads the grid file's text. False with `error` ("line N: ...") at the first line that
    /// is not where the form needs it.
    [[nodiscard]] bool ReadGrid(std::string_view text, std::string& error);
    /// Reads the elements file's text after the grid file: each block record must name a block
    /// of the grid file, once.
    [[nodiscard]] bool ReadElements(std::string_view text, std::string& error);
    /// The counts file: a heading, the number of blocks, then per block its number, its cells
    /// along X, Y and Z and its element count (0 for a block the elements file left out).
    std::string FormatCounts() const;

    const std::vector<TTorvaneBlock>& GetBlocks() const { return m_blocks; }

private:
    std::vector<TTorvaneBlock> m_blocks;
};
