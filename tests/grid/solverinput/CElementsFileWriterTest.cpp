// The elements file against hand-built text: an empty block's record, the numbering of element,
// porous-plate and nested-block records in one block, the id of a node the model file did not
// write, the sub-model's left-out sides beside a named wall patch, and a file that cannot be
// written.
#include "grid/solverinput/CElementsFileWriter.h"

#include "tests/grid/elements/HandMadeElements.h"
#include "tests/platform/TempFolder.h"

#include "grid/elements/CBoundaryPlatePVRContainer.h"
#include "grid/elements/CSolvElemZone.h"
#include "grid/lines/CSolverGrid.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CESideObj.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace
{
// The fixture hands these three lines to the writer through m_context.headerLines. Since kHead
// repeats them unchanged, a writer that edited or reordered them would fail every comparison of a
// whole file.
const std::string kHeader = "# Project: \"/p/a.prj\"\n# OnGoSave: \"\"\n# Version: 1; t\n";

// Built from kHeader, so it must stay below it: constants in one source file are initialised from
// top to bottom.
const std::string kHead = "# Elements File\n" + kHeader +
                          "      34               VersionNumber\n";
// Ends every expected file, once, after the last block's ENDGB. It belongs to the file and not to
// a block, so two blocks still give one tail.
const std::string kTail = "       0               Number of PROBEs\n"
                          "       0               Number of ArbProps\n";

/// The block counts with every count 0 but the ones given (by comment).
std::string Counts(const std::vector<std::pair<std::string, int>>& nonZero)
{
    // The order here is the order of the count lines in a block. The order of the entries in
    // `nonZero` has no effect on the text.
    static const char* const kComments[] = {
        "Number of PLATEs",  "Number of PERFs",   "Number of OPENs",   "Number of VENTs",
        "Number of FANs",    "Number of WALLs",   "Number of HOLEs",   "Number of SYMMs",
        "Number of CYCLICs", "Number of RADSRFs", "Number of SOLIDs",  "Number of PCMs",
        "Number of POROUSs", "Number of TRICELLs", "Number of HSRCs",  "Number of FSRs",
        "Number of SBDOUTs", "Number of REGIONs", "Number of TECs",    "Number of GRDBLK",
        "Number of BNDELEM", "Max. Table Size"};
    std::string text;
    for (const char* comment : kComments)
    {
        // The table size is 1 even for a block with nothing in it, so a case that passes no
        // entries still gets one line that is not 0.
        int value = std::string(comment) == "Max. Table Size" ? 1 : 0;
        // A name has to equal the comment text in full to be applied. An entry that matches none
        // of them changes nothing.
        for (const auto& [name, v] : nonZero)
            if (name == comment)
                value = v;
        // The number is right-aligned in 8 columns and 15 blanks follow, so 2 plates give seven
        // blanks, the 2, the blanks and the name. The longest name here makes 42 characters with
        // its newline, well within the buffer.
        char line[80];
        std::snprintf(line, sizeof line, "%8d               %s\n", value, comment);
        text += line;
    }
    return text;
}

// Each case fills the block tree below m_root and compares the text that Write() returns. The root
// itself gets no record in the expected files; only the blocks below it do.
class CElementsFileWriterTest : public testing::Test
{
protected:
    // The context keeps a pointer to m_ids, so ids that a case puts into the map later are still
    // seen by the writing.
    CElementsFileWriterTest()
    {
        m_context.headerLines = kHeader;
        m_context.ids = &m_ids;
    }

    /// A block numbered 1 below the root.
    CSolvElemsContainer& Block()
    {
        // The block is made on the first call and returned again by later ones. Calling this for
        // its effect alone, as the empty-block case does, is enough to have one block in the file.
        if (m_root.m_children.empty())
        {
            m_root.AddChild(std::make_unique<CSolvElemsContainer>()).m_nBlockNumber = 1;
        }
        return *m_root.m_children[0];
    }

    /// A superseded (virtual) element of the kind over the range: written without property
    /// lines, so the records stay short.
    CSolvElem& Virtual(int kind, const char* name, const int (&range)[6])
    {
        // The name and the sequence number set on the source are the third and second lines of the
        // element's record: component A gives VSOLID, 7, A.
        CApproxFragmentObj& source = m_elements.Source(kind, GEOM_BOX);
        source.GetObject()->GetComponent()->SetName(name);
        source.m_nSequence = 7;
        // The range holds a low and a high grid line for each axis. A record names cells counted
        // from 1, so the low end goes up by one and the high end stays: {0, 1, 0, 2, 0, 3} becomes
        // 1 to 1, 1 to 2 and 1 to 3.
        CSolvElem& element = m_elements.Add<CSolvElemBox>(Block(), source, range, nullptr);
        // This puts the V before the record's keyword, as in VSOLID for a solid block.
        element.m_nSuperseded = 1;
        return element;
    }

    // A failed writing is reported without ending the case, so the comparison that follows may
    // fail as well. Each call writes to the same path, and a second one in a case replaces the
    // first file.
    std::string Write()
    {
        const std::string path = m_folder / "elements.dat";
        std::string error;
        EXPECT_TRUE(CElementsFileWriter::WriteElementsFile(path, m_root, m_context, error)) << error;
        return ReadTextFile(path);
    }

    TempFolder m_folder;
    // Declared before m_root and therefore destroyed after it: the blocks go first, while the
    // sources of their elements still exist.
    CHandMadeElements m_elements;
    CSolvElemsContainer m_root;
    TPropertyIdMap m_ids;
    TElementsFileContext m_context;
};

TEST_F(CElementsFileWriterTest, AnEmptyBlockWritesItsNumberZeroCountsAndTableSizeOne)
{
    Block();
    // The counts are spelled out here instead of taken from Counts(), so the order and spelling in
    // that helper are checked against a second, independent text.
    EXPECT_EQ(Write(), kHead +
                           "BEGINGB\n"
                           "       1               Number of Grid Block\n"
                           "       0               Number of PLATEs\n"
                           "       0               Number of PERFs\n"
                           "       0               Number of OPENs\n"
                           "       0               Number of VENTs\n"
                           "       0               Number of FANs\n"
                           "       0               Number of WALLs\n"
                           "       0               Number of HOLEs\n"
                           "       0               Number of SYMMs\n"
                           "       0               Number of CYCLICs\n"
                           "       0               Number of RADSRFs\n"
                           "       0               Number of SOLIDs\n"
                           "       0               Number of PCMs\n"
                           "       0               Number of POROUSs\n"
                           "       0               Number of TRICELLs\n"
                           "       0               Number of HSRCs\n"
                           "       0               Number of FSRs\n"
                           "       0               Number of SBDOUTs\n"
                           "       0               Number of REGIONs\n"
                           "       0               Number of TECs\n"
                           "       0               Number of GRDBLK\n"
                           "       0               Number of BNDELEM\n"
                           "       1               Max. Table Size\n"
                           "ENDGB\n" +
                           kTail);
}

// Two numberings run in one block. The elements take 001 to 003; then the count starts again at
// 001 for the plates, and the nested block goes on from them as 003.
TEST_F(CElementsFileWriterTest, PlatesAndNestedBlocksAreNumberedAfterTheirOwnKind)
{
    CSolvElem& a = Virtual(PROPS_SBL, "A", {0, 1, 0, 2, 0, 3});
    Virtual(PROPS_SBL, "B", {1, 2, 1, 2, 1, 2});
    Virtual(PROPS_PVR, "C", {2, 4, 2, 4, 2, 4});
    // Only A has an id in the map, which its record shows as 12. B and C are missing from it and
    // get 65535 in the same place.
    m_ids[a.GetComponent()] = 12;
    CSolvElemsContainer& block = Block();
    block.m_pBoundaryPlates = std::make_unique<CBoundaryPlatePVRContainer>();
    // Plates without a porous element: no path, no id in the map and no property lines.
    TBoundaryPlate plates[2];
    // A plate on axis X at plane 3 is written as normal 1 and cell 3. Its range covers the other
    // two axes in order: 1 to 2 on Y gives cells 2 to 2, and 4 to 6 on Z gives cells 5 to 6.
    plates[0].axis = 0;
    plates[0].plane = 3;
    plates[0].range[0] = 1;
    plates[0].range[1] = 2;
    plates[0].range[2] = 4;
    plates[0].range[3] = 6;
    // With the normal along Z the range covers X and then Y. Entries 0 and 2 are left at their
    // initial value, and the expected first cell of 1 on both axes needs that value to be 0.
    plates[1].axis = 2;
    plates[1].plane = 5;
    plates[1].range[1] = 1;
    plates[1].range[3] = 1;
    // The container has no way in for plates but its build from porous elements.
    auto& list = const_cast<std::vector<std::unique_ptr<TBoundaryPlate>>&>(
        block.m_pBoundaryPlates->GetPlates());
    // The list owns its plates, so it gets copies on the heap and not the addresses of the local
    // array.
    for (const TBoundaryPlate& plate : plates)
        list.push_back(std::make_unique<TBoundaryPlate>(plate));
    // A nested block appears twice in the file: as a GRDBLK record inside its parent, and as a
    // block of its own after the parent's ENDGB.
    CSolvElemsContainer& nested = block.AddChild(std::make_unique<CSolvElemsContainer>());
    nested.m_nBlockNumber = 2;
    CGridNode* nodes[6];
    // The nodes of the nested block's box in the parent's grid, low and high for each axis. They
    // follow the rule of the element ranges, so 2 and 5 on X give cells 3 to 5.
    m_elements.Nodes({2, 5, 3, 6, 4, 7}, nodes);
    block.m_zoneElements.push_back(std::make_unique<CSolvElemZone>(nullptr, nodes));

    const std::string text = Write();
    const std::string records =
        "#\n#-001-------------------------\n#\n"
        "VSOLID\n7\nA\n12\n"
        "       1       1       iBeg, iEnd\n"
        "       1       2       jBeg, jEnd\n"
        "       1       3       kBeg, kEnd\n"
        "#\n#-002-------------------------\n#\n"
        "VSOLID\n7\nB\n65535\n"
        "       2       2       iBeg, iEnd\n"
        "       2       2       jBeg, jEnd\n"
        "       2       2       kBeg, kEnd\n"
        "#\n#-003-------------------------\n#\n"
        "VPOROUS\n7\nC\n65535\n"
        "       3       4       iBeg, iEnd\n"
        "       3       4       jBeg, jEnd\n"
        "       3       4       kBeg, kEnd\n"
        "#\n#-001-------------------------\n#\n"
        "PLATE\n-1\n\n65535\n"
        "       1       3       nNorm, iCell\n"
        "       2       2       jBeg, jEnd\n"
        "       5       6       kBeg, kEnd\n"
        "#\n#-002-------------------------\n#\n"
        "PLATE\n-1\n\n65535\n"
        "       3       5       nNorm, kCell\n"
        "       1       1       iBeg, iEnd\n"
        "       1       1       jBeg, jEnd\n"
        "#\n#-003-------------------------\n#\n"
        "GRDBLK\n2\n       1\n"
        "       3       5       iBeg, iEnd\n"
        "       4       6       jBeg, jEnd\n"
        "       5       7       kBeg, kEnd\n";
    // The three virtual elements have records but raise no count, so SOLIDs and POROUSs stay 0
    // while the plates and the nested block are counted.
    const std::string expected = kHead + "BEGINGB\n       1               Number of Grid Block\n" +
                                 Counts({{"Number of PLATEs", 2}, {"Number of GRDBLK", 1}}) +
                                 records + "ENDGB\n" +
                                 "BEGINGB\n       2               Number of Grid Block\n" +
                                 Counts({}) + "ENDGB\n" + kTail;
    EXPECT_EQ(text, expected);
    // The case itself never sets this number on the zone element; after the writing it must equal
    // the number of the nested block, 2.
    EXPECT_EQ(block.m_zoneElements[0]->m_nBlockNumber, 2);
}

// Of the five elements a sub-model drops the wall with the automatic name, the vent and the cyclic
// side. Door and Chip keep 003 and 005, so a record's number is the element's place in the block
// and not a count of the records written.
TEST_F(CElementsFileWriterTest, ASubModelLeavesOutItsAutomaticSidesButKeepsTheirNumbers)
{
    // The automatic name is what separates the first wall from Door, which has the same kind. It
    // is asked for here and not typed in, so the case follows the name the program gives.
    const CString automatic = FormatSideKindName(PROPS_EWP);
    Virtual(PROPS_EWP, automatic.GetString(), {0, 1, 0, 1, 0, 1});
    Virtual(PROPS_EVT, "Vent", {0, 1, 0, 1, 0, 1});
    Virtual(PROPS_EWP, "Door", {0, 1, 0, 1, 0, 1});
    Virtual(PROPS_ECY, "Cyclic", {0, 1, 0, 1, 0, 1});
    Virtual(PROPS_SBL, "Chip", {0, 1, 0, 1, 0, 1});
    const std::string ranges = "       1       1       iBeg, iEnd\n"
                               "       1       1       jBeg, jEnd\n"
                               "       1       1       kBeg, kEnd\n";
    struct TCase
    {
        bool submodel;
        std::string counts;
        std::string records;
    };
    // In the sub-model the named wall patch counts under WALLs although it is virtual, while the
    // equally virtual Chip raises no count.
    const TCase cases[] = {
        {true, Counts({{"Number of WALLs", 1}}),
         "#\n#-003-------------------------\n#\nVWALL\n7\nDoor\n65535\n" + ranges +
             "#\n#-005-------------------------\n#\nVSOLID\n7\nChip\n65535\n" + ranges},
        // Outside a sub-model every side is written; virtual elements count under no kind.
        {false, Counts({}),
         "#\n#-001-------------------------\n#\nVWALL\n7\n" + std::string(automatic.GetString()) +
             "\n65535\n" + ranges +
             "#\n#-002-------------------------\n#\nVVENT\n7\nVent\n65535\n" + ranges +
             "#\n#-003-------------------------\n#\nVWALL\n7\nDoor\n65535\n" + ranges +
             "#\n#-004-------------------------\n#\nVCYCLIC\n7\nCyclic\n65535\n" + ranges +
             "#\n#-005-------------------------\n#\nVSOLID\n7\nChip\n65535\n" + ranges},
    };
    // Both cases write the same tree and differ in the flag alone, so the first writing must not
    // remove or renumber the elements it leaves out.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.submodel);
        m_context.submodel = c.submodel;
        EXPECT_EQ(Write(), kHead + "BEGINGB\n       1               Number of Grid Block\n" +
                               c.counts + c.records + "ENDGB\n" + kTail);
    }
}

/// The value of the integer line whose key is `key`; -1 when there is none.
long long IntegerOf(const std::string& text, const std::string& key)
{
    // The blanks in front and the newline behind make the key match as a whole, so a longer key
    // that merely contains it is not taken.
    const std::string tail = "               " + key + "\n";
    const std::size_t at = text.find(tail);
    if (at == std::string::npos)
        return -1;
    // On the first line of a text there is no newline to find; rfind then returns npos, and adding
    // 1 wraps it to 0, the start of the text.
    const std::size_t start = text.rfind('\n', at) + 1;
    return std::stoll(text.substr(start, at - start));
}

TEST_F(CElementsFileWriterTest, SurfaceTrianglesAreSubdividedToTenCellWidths)
{
    // Cells 0.1 wide: a refinement size of 1. The triangle's legs of 1.5 and 0.75 split into
    // three pieces whose edges are no longer than 0.75 along any axis; its own edges stay the
    // edge list.
    CSolverGrid grid;
    // Ten lines from 0 to 0.9 on every axis give nine equal cells, so the refinement size is 10 *
    // 0.1 = 1 whichever axis it is taken from.
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int i = 0; i < 10; ++i)
            (void)grid.GetAxis(axis).Insert(std::make_unique<CEditableGridNode>(i * 0.1), 0.0,
                                            false);
        grid.GetAxis(axis).Renumber();
    }
    CSolvElemsContainer& block = Block();
    block.m_pGrid = &grid;
    CApproxFragmentObj& source = m_elements.Source(PROPS_SBL, GEOM_BOX);
    auto& surface = m_elements.Add<CSolvElemSurface>(block, source, {0, 1, 0, 1, 0, 1}, nullptr);
    // The leg along X is longer than 1. Halving it at (0.75, 0, 0) leaves one half whose slanted
    // edge still spans 1.5 on X; halving that edge at (0.75, 0.375, 0) makes the third piece.
    CSolvElemSurface::AddTriangle({0, 0, -1}, {0, 0, 0}, {1.5, 0, 0}, {0, 0.75, 0}, &surface);
    ASSERT_EQ(surface.m_facets.size(), 1u);

    const struct
    {
        const char* name;
        bool refine;
        long long triangles;
    } cases[] = {{"refined", true, 3}, {"as they are", false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_context.refineTriangles = c.refine;
        const std::string text = Write();
        // The size is written in both cases, so its presence does not tell whether the triangles
        // were split.
        EXPECT_NE(text.find("  1.000000000E+00      RefinementSize\n"), std::string::npos);
        EXPECT_EQ(IntegerOf(text, "NumTriangles"), c.triangles);
        // The edges are those of the stored triangle. Counting the edges of the pieces would give
        // more than 3 in the refined case.
        EXPECT_EQ(IntegerOf(text, "NumEdges"), 3);
        // Only the pieces have a corner at x = 0.75, the middle of the long leg.
        EXPECT_EQ(text.find("  7.500000000E-01      CoordX") != std::string::npos, c.refine);
    }
    // The stored triangles stay as they were.
    EXPECT_EQ(surface.m_facets.size(), 1u);
    // The grid is local and goes at the end of the case, before the fixture's block tree. Clearing
    // the pointer keeps the block from pointing at a destroyed grid.
    block.m_pGrid = nullptr;
}

TEST_F(CElementsFileWriterTest, AFileThatCannotBeWrittenIsNamedAndTheOldOneStays)
{
    Block();
    const std::string path = m_folder / "elements.dat";
    WriteTextFile(path, "old");
    // The failure stays armed until the end of the case, so it is set only once the old file is in
    // place.
    CReplacementFailurePoint failure(CFileReplacement::Step::Create, EACCES);
    std::string error;
    EXPECT_FALSE(CElementsFileWriter::WriteElementsFile(path, m_root, m_context, error));
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_EQ(ReadTextFile(path), "old");
}
} // namespace
