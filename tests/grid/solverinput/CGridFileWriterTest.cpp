// The grid file read back as text: its heading, block numbers and order, line counts, dash
// lines, the parent's lines outside nested blocks, the near-zero first line, and a failed
// write that keeps the old file.
#include "grid/solverinput/CGridFileWriter.h"

#include "grid/solverinput/CSolverTextFile.h"

#include "tests/grid/elements/ElementTreeTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "grid/approximation/CGridNode.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

namespace
{
/// One block record as the solver reads it.
struct TReadBlock
{
    // Stays -1 until the block's number line has been read, a value no block in these cases has.
    int number = -1;
    // Taken from the "# Grid" line and then used to read the coordinates, so a count that
    // disagrees with the lines below it shifts the reading and fails the checks that follow.
    int counts[3] = {0, 0, 0};
    std::vector<double> lines[3];
};

/// Reads the file strictly in the solver's order; a line that is not where it belongs fails
/// the test.
std::vector<TReadBlock> ReadGridFile(const std::string& text, const std::string& header,
                                     int& total)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "# Grid File ");
    std::string headerRead;
    // The number of newlines says how many lines to take. The header has to end with a newline, or
    // its last line would be left for the next check.
    for (std::size_t n = std::count(header.begin(), header.end(), '\n'); n > 0; --n)
    {
        std::getline(in, line);
        headerRead += line + '\n';
    }
    EXPECT_EQ(headerRead, header);
    std::getline(in, line);
    // Numbers stand in the first 8 columns and their comment starts right after them, so cutting
    // at 8 checks the column as well as the words.
    EXPECT_EQ(line.substr(8), "               Total Number of Grids");
    total = std::stoi(line.substr(0, 8));
    std::vector<TReadBlock> blocks;
    // The blocks are read to the end of the file and not up to `total`. The caller compares the
    // two, which shows a block too many or too few.
    while (std::getline(in, line))
    {
        TReadBlock block;
        EXPECT_EQ(line.substr(8), "               Number of Grid Block");
        block.number = std::stoi(line.substr(0, 8));
        std::getline(in, line);
        EXPECT_EQ(std::sscanf(line.c_str(), "# Grid {X:%d, Y:%d, Z:%d}", &block.counts[0],
                              &block.counts[1], &block.counts[2]),
                  3)
            << line;
        for (int axis = 0; axis < 3; ++axis)
        {
            std::getline(in, line);
            // Indexing the literal picks the axis letter: axis 1 gives "#-Y" and 21 dashes, 24
            // characters in all.
            EXPECT_EQ(line, std::string("#-") + "XYZ"[axis] + std::string(21, '-'));
            std::getline(in, line);
            EXPECT_EQ(line.size(), 8u);
            // The line before the coordinates holds the index of the last one, counted from 0: two
            // lines on an axis give 1, a single line gives 0.
            EXPECT_EQ(std::stoi(line), block.counts[axis] - 1);
            for (int i = 0; i < block.counts[axis]; ++i)
            {
                std::getline(in, line);
                EXPECT_EQ(line.size(), 17u) << line;
                block.lines[axis].push_back(std::stod(line));
            }
        }
        blocks.push_back(block);
    }
    return blocks;
}

class CGridFileWriterTest : public testing::Test
{
protected:
    // The package is a cube with sides of 1, so the zones the cases add are given as fractions of
    // it. The factory scope is declared earlier and is in force before the package is made.
    CGridFileWriterTest() : m_package(new CPackageObj) { m_package->Build({1.0, 1.0, 1.0}); }

    static CCompObj* Add(CGroupObj& parent, int kind, const TPoint3D& at, const TPoint3D& size)
    {
        return AddBoxComponent(parent, kind, at, size);
    }

    CGroupObj& Interior() { return *m_package->GetInterior(); }

    /// The lines of the block's grid with, for a nested grid, the parent's nearest lines
    /// strictly outside its first and last line.
    static std::vector<double> ExpectedLines(const CSolvElemsContainer& block, int axis,
                                             bool nested)
    {
        std::vector<double> own;
        block.m_pGrid->GetAxis(axis).GetCoordinates(own, GRID_NODE_ALL_KINDS);
        // The top block has no parent lines to add. The check for an empty axis must also come
        // before front() and back() are used below.
        if (!nested || own.empty())
            return own;
        std::vector<double> parent;
        block.m_pGrid->m_pParent->GetAxis(axis).GetCoordinates(parent, GRID_NODE_ALL_KINDS);
        // A parent line on the zone's own face may differ from it by rounding. Without the
        // tolerance it could pass for a line outside and stand twice in the expected list.
        const double tol = 1e-9;
        std::vector<double> out;
        for (auto it = parent.rbegin(); it != parent.rend(); ++it)
            if (*it < own.front() - tol)
            {
                out.push_back(*it);
                break;
            }
        out.insert(out.end(), own.begin(), own.end());
        for (const double c : parent)
            if (c > own.back() + tol)
            {
                out.push_back(c);
                break;
            }
        return out;
    }

    TempFolder m_folder;
    CGridFactoryScope m_factory;
    ObjRefHolder<CPackageObj> m_package;
};

const std::string kHeader = "# Project: \"/tmp/a.prj\"\n# OnGoSave: \"\"\n# Version: 1; x\n";

// The expected lines are computed from the grids of the tree, not typed in, so the case checks
// which lines go into the file and in what order, not where the mesher puts them.
TEST_F(CGridFileWriterTest, NestedBlocksFollowTheirParentsWithTheParentsOuterLines)
{
    Add(Interior(), PROPS_SBL, {0.3, 0.3, 0.3}, {0.1, 0.1, 0.1});
    CGroupObj& outer = AddGridZone(Interior(), "Outer", {0.2, 0.2, 0.2}, {0.5, 0.5, 0.5});
    AddGridZone(outer, "Inner", {0.1, 0.15, 0.2}, {0.2, 0.2, 0.2});
    // On the package's low faces in X and Y: no parent line lies beyond them.
    AddGridZone(Interior(), "Corner", {0.0, 0.0, 0.75}, {0.15, 0.15, 0.15});
    CElementTree tree(*m_package);
    ASSERT_EQ(tree.blocks->m_children.size(), 1u);

    const std::string path = m_folder / "grid.dat";
    std::string error;
    ASSERT_TRUE(CGridFileWriter::WriteFile(path, kHeader, *tree.blocks, error)) << error;
    int total = 0;
    const std::vector<TReadBlock> read = ReadGridFile(ReadTextFile(path), kHeader, total);
    EXPECT_EQ(total, 4);
    ASSERT_EQ(read.size(), 4u);

    // Pre-order: the package, Outer, Inner (before Outer's next sibling), Corner.
    const CSolvElemsContainer& package = tree.Package();
    ASSERT_EQ(package.m_children.size(), 2u);
    // The blocks in the order the file must have them. Inner is taken with at(), so a missing
    // nested block ends the case with an exception instead of a read past the end.
    const CSolvElemsContainer* blocks[4] = {&package, package.m_children[0].get(),
                                            package.m_children[0]->m_children.at(0).get(),
                                            package.m_children[1].get()};
    const char* names[4] = {nullptr, "Outer", "Inner", "Corner"};
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE(b);
        if (names[b])
        {
            EXPECT_EQ(blocks[b]->m_pGrid->GetName(), names[b]);
        }
        EXPECT_EQ(read[b].number, blocks[b]->m_nBlockNumber);
        // The numbers start at 1 and follow the order in the file, so a block's number can be used
        // to find its record.
        EXPECT_EQ(read[b].number, b + 1);
        for (int axis = 0; axis < 3; ++axis)
        {
            SCOPED_TRACE(axis);
            const std::vector<double> expected = ExpectedLines(*blocks[b], axis, b > 0);
            ASSERT_EQ(read[b].lines[axis].size(), expected.size());
            // Ten significant digits are written, which leaves a relative error of at most 5e-10;
            // the tolerance grows with the coordinate to allow for it.
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(read[b].lines[axis][i], expected[i], 1e-9 * (1 + expected[i]));
        }
    }
    // The package block has exactly its own lines; Corner has a parent line beyond its low
    // face only on Z.
    EXPECT_EQ(read[0].counts[0], package.m_pGrid->GetAxis(0).GetCount());
    // Corner spans 0 to 0.15 on X and Y and 0.75 to 0.9 on Z. On X and Y the package has lines
    // only above it, one more line each; on Z it has them on both sides, two more.
    const CSolverGrid& corner = *blocks[3]->m_pGrid;
    EXPECT_EQ(read[3].counts[0], corner.GetAxis(0).GetCount() + 1);
    EXPECT_EQ(read[3].counts[1], corner.GetAxis(1).GetCount() + 1);
    EXPECT_EQ(read[3].counts[2], corner.GetAxis(2).GetCount() + 2);
    // With no parent line in front, the first coordinate in the file is the zone's own first line.
    EXPECT_DOUBLE_EQ(read[3].lines[0].front(), corner.GetAxis(0).GetCoordinate(0));
}

TEST_F(CGridFileWriterTest, ARootWithoutChildrenGivesOnlyTheHeading)
{
    // The root is only a holder for the blocks: it gets no record and is not counted, and the
    // writing still succeeds.
    CSolvElemsContainer root;
    const std::string path = m_folder / "grid.dat";
    std::string error;
    ASSERT_TRUE(CGridFileWriter::WriteFile(path, kHeader, root, error));
    EXPECT_EQ(ReadTextFile(path),
              "# Grid File \n" + kHeader + "       0               Total Number of Grids\n");
}

// The limit of 1e-10 belongs to the range that becomes 0, on both sides of it; -2e-10 and 1.5e-10
// lie beyond and keep their digits.
TEST_F(CGridFileWriterTest, OnlyAFirstLineNearZeroIsWrittenAsZero)
{
    struct TCase
    {
        double first;
        const char* written;
    };
    const TCase cases[] = {
        {-3e-11, "  0.000000000E+00"}, {1e-10, "  0.000000000E+00"},
        {-1e-10, "  0.000000000E+00"}, {-2e-10, " -2.000000000E-10"},
        {1.5e-10, "  1.500000000E-10"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.first);
        // Declared before the block tree and so destroyed after it, which keeps the block's
        // pointer to it good for as long as the block lives.
        CSolverGrid grid;
        for (const double x : {c.first, 0.5})
            (void)grid.GetAxis(0).Insert(std::make_unique<CEditableGridNode>(x), 0.0, false);
        (void)grid.GetAxis(1).Insert(std::make_unique<CEditableGridNode>(-1.0), 0.0, false);
        (void)grid.GetAxis(1).Insert(std::make_unique<CEditableGridNode>(5e-11), 0.0, false);
        (void)grid.GetAxis(2).Insert(std::make_unique<CEditableGridNode>(2.0), 0.0, false);
        CSolvElemsContainer root;
        CSolvElemsContainer& block = root.AddChild(std::make_unique<CSolvElemsContainer>());
        block.m_pGrid = &grid;
        // The number is copied into the record as it stands, even though this is the only block.
        // The grid has no parent set, so no outer lines are added.
        block.m_nBlockNumber = 7;
        // On Y the 5e-11 comes second and is written in full, which shows that the rounding to 0
        // looks at the first line of an axis and not at each line.
        EXPECT_EQ(CGridFileWriter::FormatBlockRecord(block),
                  "       7               Number of Grid Block\n"
                  "# Grid {X:2, Y:2, Z:1}\n"
                  "#-X---------------------\n"
                  "       1\n" +
                      std::string(c.written) +
                      "\n"
                      "  5.000000000E-01\n"
                      "#-Y---------------------\n"
                      "       1\n"
                      " -1.000000000E+00\n"
                      "  5.000000000E-11\n"
                      "#-Z---------------------\n"
                      "       0\n"
                      "  2.000000000E+00\n");
    }
}

// The old file is set up afresh for each step. Whichever step fails, the target must keep its old
// text, even at the rename, when the new file is already complete.
TEST_F(CGridFileWriterTest, AFailedWriteOrCloseKeepsTheOldFileAndNamesIt)
{
    Add(Interior(), PROPS_SBL, {0.3, 0.3, 0.3}, {0.1, 0.1, 0.1});
    CElementTree tree(*m_package);
    const std::string path = m_folder / "grid.dat";
    using Step = CFileReplacement::Step;
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename})
    {
        SCOPED_TRACE(static_cast<int>(step));
        WriteTextFile(path, "old grid\n");
        std::string error;
        {
            // The failure is armed for the writing alone and is gone again before the old file is
            // read back.
            const CReplacementFailurePoint failure(step, ENOSPC);
            EXPECT_FALSE(CGridFileWriter::WriteFile(path, kHeader, *tree.blocks, error));
        }
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(ReadTextFile(path), "old grid\n");
        // The folder may hold the old file and nothing else, so the unfinished replacement has to
        // be removed as well.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no new file is left behind";
    }
}

TEST(CSolverTextFileTest, NothingIsWrittenAfterAFailure)
{
    TempFolder folder;
    const std::string path = folder / "task.dat";
    CSolverTextFile file(path);
    // The file is opened before the failure is armed, so the case reaches the writing instead of
    // stopping at the creation.
    ASSERT_TRUE(file.IsOpen());
    {
        const CReplacementFailurePoint failure(CFileReplacement::Step::Write, EIO);
        // Enough to pass the buffer, so that the failing write really happens.
        EXPECT_FALSE(file.Write(std::string(1 << 17, 'x')));
    }
    EXPECT_TRUE(file.HasFailed());
    // The armed failure has ended by now, so this refusal comes from the file remembering the
    // first one. Close() then fails too and the target never appears.
    EXPECT_FALSE(file.Write("more\n"));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(file.GetError().find(path), std::string::npos);
}
} // namespace
