// Tests of the figures of assemblies: CRAC, rack and tile rows summed from inlet and outlet
// parts, the device-parameter values they add to a group, and a board's "PCB Components"
// HTML table (cells, escaping, positions on the board, a board without a "Board" part).
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/IObjManSource.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "tests/viewer/fields/GridTestSupport.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotDocContext.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/window/CDocument.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{

// Builds small assemblies of groups and leaves on a grid with 1 m cells and checks the figures
// calculated from them. The document class doubles as the data source the nodes ask for the
// catalogue and the table group. The fixture's AddGroup and AddLeaf hang nodes below a root; a
// leaf's device values sit in a plot component at step 0, and the row functions gather them by
// part name and code. A derived fixture adds a board and reads its HTML table back into cells.
// Grid, catalogue and context must be ready before the first leaf is added.
class TAssemblyDoc : public CDocument, public IObjManSource
{
public:
    // Step 0 is also the current step of the context and the step AddLeaf fills, so the figures
    // are looked up where the values are.
    int GetObjManCurrentStep() const override { return 0; }
    const CMonitorPoint* GetObjManMonitorPoint(int) const override { return nullptr; }
    void GetObjManDomainBox(TPoint3D& min, TPoint3D& max) const override
    {
        min = {0, 0, 0};
        max = {1, 1, 1};
    }
    const CDeviceParamTable* GetObjManCatalogue() const override { return &m_catalogue; }
    const CObjManGroup* GetObjManTables() const override { return &m_tables; }
    bool GetObjManClientSize(int&, int&) const override { return false; }

    CDeviceParamTable m_catalogue;
    CObjManGroupTable m_tables;
};

// Component-data kinds whose icons are the equipment's.
constexpr int kAsmCracKind = 46;
// GetCracTableRow accepts this kind as well as the CRAC kind.
constexpr int kAsmCoolingDeviceKind = 47;
constexpr int kAsmRackKind = 48;
constexpr int kAsmTileKind = 49;
constexpr int kAsmResistorKind = 38;
// A block of this kind stays out of the HTML table even when powered, but CollectPcbComponents
// lists it when its last argument is true.
constexpr int kAsmBlockKind = 1;

using TPartCodes = std::map<int, double>;

class CObjManGroupCompTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four cells along x, three along y and five along z, each 1 m wide. Grid line indices
        // therefore equal coordinates in metres, and the index boxes below can be read as
        // positions.
        grid = MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5});
        // A fatal failure here keeps the test body from running, which matters because AddLeaf
        // dereferences the grid.
        ASSERT_TRUE(grid);
        doc.m_catalogue.Build();
        context.m_catalogue = &doc.m_catalogue;
        context.m_currentStep = 0;
        units.SetDefaults();
        root.SetDocument(&doc);
    }

    // The parent owns the new group; the returned pointer is borrowed and stays good as long as
    // the parent keeps the child.
    CObjManGroupComp* AddGroup(CObjManGroup& parent, const char* name, int kind)
    {
        auto group = std::make_unique<CObjManGroupComp>();
        group->SetName(name);
        group->SetKind(kind);
        group->SetDocument(&doc);
        return static_cast<CObjManGroupComp*>(parent.InsertChild(std::move(group)));
    }

    // A leaf with one part over the index box, carrying `codes` with averaging weight `weight`.
    CObjManComp* AddLeaf(CObjManGroup& parent, const char* name, const TPartCodes& codes,
                         double weight = 1.0, int kind = 5, const int* box = nullptr)
    {
        // The default box is the single cell at the origin, given as low and high index along x, y
        // and z in turn.
        static constexpr int kBox[6] = {0, 1, 0, 1, 0, 1};
        auto part = std::make_unique<CPlotComponent>();
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(part->Initialise(&context, CPlotComponent::kSolidBlock, 0, name,
                                     box ? box : kBox, *grid));
        part->SetTimeStepCount(1);
        // The step is opened with the number of values that follow, so it has to come before the
        // loop that adds them.
        part->BeginTimeStep(0, static_cast<int>(codes.size()));
        for (const auto& [code, value] : codes)
            part->AddDeviceParam(0, code, value, true);
        // Both weights get the same number, so an average over parts comes out the same whichever
        // of the two it uses.
        part->GetDeviceParams(0)->SetWeights(weight, weight);
        auto leaf = std::make_unique<CObjManComp>();
        leaf->SetName(name);
        leaf->SetKind(kind);
        leaf->SetDocument(&doc);
        leaf->AddPlotComponent(part.get());
        // The leaf was given only a raw pointer, so the fixture keeps the part alive. Moving the
        // unique_ptr leaves the part at its address, and the leaf's pointer stays valid even when
        // the vector grows.
        parts.push_back(std::move(part));
        return static_cast<CObjManComp*>(parent.InsertChild(std::move(leaf)));
    }

    std::unique_ptr<CGrid> grid;
    TAssemblyDoc doc;
    CPlotDocContext context;
    CUnitsTable units;
    // Declared after the document it points to, so it is destroyed before it.
    CObjManGroupComp root;
    std::vector<std::unique_ptr<CPlotComponent>> parts;
};

TEST_F(CObjManGroupCompTablesTest, CracRowAveragesInletsAndSumsOutletFlow)
{
    CObjManGroupComp* crac = AddGroup(root, "CRAC-1", kAsmCracKind);
    // Inlets by either case of the prefix, weighted: (26 x 1 + 32 x 3) / 4 = 30.5.
    AddLeaf(*crac, "Inlet-A", {{3, 26.0}}, 1.0);
    AddLeaf(*crac, "INLET-b", {{3, 32.0}}, 3.0);
    // "Inlet" without the hyphen and other parts are no inlets.
    AddLeaf(*crac, "InletC", {{3, 1000.0}, {13, 5.0}});
    AddLeaf(*crac, "Fan", {{3, 1000.0}, {13, 5.0}});
    AddLeaf(*crac, "Outlet-1", {{3, 20.0}, {13, -1.0}});
    AddLeaf(*crac, "outlet-2", {{3, 20.0}, {13, -1.4}});

    TResultRow row;
    ASSERT_TRUE(CObjManGroupComp::GetCracTableRow(crac, row));
    ASSERT_EQ(row.size(), 6u);
    EXPECT_DOUBLE_EQ(row[0], 0.0);
    EXPECT_DOUBLE_EQ(row[1], 0.0);
    // The outlet flows add up by size, 1.0 + 1.4 = 2.4 kg/s, and are divided by a density of 1.2,
    // giving 2.0. Had the 5.0 of "InletC" or "Fan" been counted, the figure would be larger.
    EXPECT_DOUBLE_EQ(row[2], 2.0);
    EXPECT_DOUBLE_EQ(row[3], 30.5);
    EXPECT_DOUBLE_EQ(row[4], 20.0);
    // A working unit cools: its capacity is negative.
    EXPECT_DOUBLE_EQ(row[5], (20.0 - 30.5) * 2.4 * 1007.0);

    // The example of the unit with inlet 30 and outlet 20 at -2.4 kg/s.
    CObjManGroupComp* device = AddGroup(root, "Cooler", kAsmCoolingDeviceKind);
    AddLeaf(*device, "Inlet-1", {{3, 30.0}});
    AddLeaf(*device, "Outlet-1", {{3, 20.0}, {13, -2.4}});
    ASSERT_TRUE(CObjManGroupComp::GetCracTableRow(device, row));
    EXPECT_DOUBLE_EQ(row[2], 2.0);
    // (20 - 30) x 2.4 x 1007 = -24168. The row still held the first unit's figures, so this also
    // shows that a successful call replaces the old contents instead of appending to them.
    EXPECT_DOUBLE_EQ(row[5], -24168.0);
}

TEST_F(CObjManGroupCompTablesTest, RowFunctionsRefuseOtherKindsAndLeaveTheRow)
{
    CObjManGroupComp* crac = AddGroup(root, "CRAC", kAsmCracKind);
    CObjManGroupComp* rack = AddGroup(root, "Rack", kAsmRackKind);
    CObjManGroupComp* tile = AddGroup(root, "Tile", kAsmTileKind);
    CObjManGroupComp* plain = AddGroup(root, "Group", 0);
    CObjManComp* leaf = AddLeaf(root, "Leaf", {});
    using TRowFunction = bool (*)(const CObjManNode*, TResultRow&);
    struct TCase
    {
        const char* name;
        TRowFunction function;
        const CObjManNode* accepted;
    };
    const TCase cases[] = {{"crac", &CObjManGroupComp::GetCracTableRow, crac},
                           {"rack", &CObjManGroupComp::GetRackTableRow, rack},
                           {"tile", &CObjManGroupComp::GetTileTableRow, tile}};
    // Every node is offered to every function, and exactly one of the six is the right kind for
    // each; a leaf and a null pointer must be refused like any other wrong node.
    const CObjManNode* nodes[] = {crac, rack, tile, plain, leaf, nullptr};
    for (const TCase& c : cases)
    {
        for (const CObjManNode* node : nodes)
        {
            SCOPED_TRACE(std::string(c.name) + " on " +
                         (node ? node->GetName().GetString() : "null"));
            // A recognisable content that no row has, so that a refused call which cleared or
            // resized the row would be noticed.
            TResultRow row = {7.0};
            const bool answered = c.function(node, row);
            EXPECT_EQ(answered, node == c.accepted);
            if (!answered)
            {
                EXPECT_EQ(row, TResultRow{7.0});
            }
        }
    }
}

TEST_F(CObjManGroupCompTablesTest, RackRowAndItsDeviceValues)
{
    CObjManGroupComp* rack = AddGroup(root, "Rack-1", kAsmRackKind);
    AddLeaf(*rack, "Inlet-1", {{3, 25.0}, {2, 31.0}});
    AddLeaf(*rack, "Inlet-2", {{3, 27.0}, {2, 29.0}});
    AddLeaf(*rack, "Outlet-1", {{3, 35.0}, {2, 40.0}, {13, -0.6}});
    // The sign is opposite to that of the first outlet on purpose: summed with signs the flow
    // would be 0, summed by size it is 1.2.
    AddLeaf(*rack, "Outlet-2", {{3, 35.0}, {2, 38.0}, {13, 0.6}});
    AddLeaf(*rack, "cable cutout", {{13, -0.12}});
    AddLeaf(*rack, "Cable Cutout", {{13, -0.12}});

    TResultRow row;
    ASSERT_TRUE(CObjManGroupComp::GetRackTableRow(rack, row));
    ASSERT_EQ(row.size(), 8u);
    // The flow of 1.2 kg/s times 1007 times the rise from the mean inlet temperature, (25 + 27) /
    // 2 = 26, to 35 gives 10875.6. Code 3 supplies these averaged temperatures.
    EXPECT_DOUBLE_EQ(row[2], 1.2 * 1007.0 * (35.0 - 26.0));
    // The same flow as a volume: 1.2 / 1.2 = 1.0.
    EXPECT_DOUBLE_EQ(row[3], 1.0);
    // Code 2 is taken as a maximum, not a mean: 31 out of 31 and 29 at the inlets, and below it 40
    // out of 40 and 38 at the outlets.
    EXPECT_DOUBLE_EQ(row[4], 31.0);
    EXPECT_DOUBLE_EQ(row[5], 40.0);
    // No allowed temperature was given.
    EXPECT_EQ(row[6], -1.7976931348623157e308);
    // The cutout's flow keeps its sign.
    EXPECT_DOUBLE_EQ(row[7], -0.2);

    // The limit comes from the group's own data, not from its parts, so the row has to be asked
    // for again after the change.
    rack->GetData().maxTemperature = 30.0;
    ASSERT_TRUE(CObjManGroupComp::GetRackTableRow(rack, row));
    EXPECT_DOUBLE_EQ(row[6], 30.0);

    CDeviceParamValues values;
    values.Add(doc.m_catalogue, 54, 99.0, false); // a value the list has already stays
    CObjManGroupComp::AddDataCenterValues(rack, values);
    double value = 0.0;
    // Code 52 takes the heat figure of the row, 55 the highest outlet temperature and 53 the
    // allowed temperature set above.
    EXPECT_TRUE(values.FindValue(52, value));
    EXPECT_DOUBLE_EQ(value, row[2]);
    EXPECT_TRUE(values.FindValue(54, value));
    EXPECT_DOUBLE_EQ(value, 99.0);
    EXPECT_TRUE(values.FindValue(55, value));
    EXPECT_DOUBLE_EQ(value, 40.0);
    EXPECT_TRUE(values.FindValue(53, value));
    EXPECT_DOUBLE_EQ(value, 30.0);
}

TEST_F(CObjManGroupCompTablesTest, RackWithoutFlowAddsNoValues)
{
    CObjManGroupComp* rack = AddGroup(root, "Rack-1", kAsmRackKind);
    // Neither part has code 13, so the flow is 0 although both temperatures are known.
    AddLeaf(*rack, "Inlet-1", {{3, 25.0}});
    AddLeaf(*rack, "Outlet-1", {{3, 35.0}});
    TResultRow row;
    ASSERT_TRUE(CObjManGroupComp::GetRackTableRow(rack, row));
    // The row is still answered, with a heat of 0. Adding values is stricter: without flow it
    // leaves the list empty.
    EXPECT_EQ(row[2], 0.0);
    CDeviceParamValues values;
    CObjManGroupComp::AddDataCenterValues(rack, values);
    EXPECT_EQ(values.GetCount(), 0);

    // A CRAC adds its four figures.
    CObjManGroupComp* crac = AddGroup(root, "CRAC", kAsmCracKind);
    AddLeaf(*crac, "Inlet-1", {{3, 30.0}});
    AddLeaf(*crac, "Outlet-1", {{3, 20.0}, {13, -2.4}});
    CObjManGroupComp::AddDataCenterValues(crac, values);
    // Pairs of code and value: 48 the volume flow 2.4 / 1.2, 50 the inlet and 49 the outlet
    // temperature, 51 the capacity (20 - 30) x 2.4 x 1007. The list was empty before, so all four
    // come from this unit.
    const std::pair<int, double> expected[] = {{48, 2.0}, {50, 30.0}, {49, 20.0}, {51, -24168.0}};
    for (const auto& [code, want] : expected)
    {
        SCOPED_TRACE(code);
        double value = 0.0;
        EXPECT_TRUE(values.FindValue(code, value));
        EXPECT_DOUBLE_EQ(value, want);
    }
}

TEST_F(CObjManGroupCompTablesTest, TileRowTakesTheLastPartOfEachCode)
{
    CObjManGroupComp* tile = AddGroup(root, "Tile-1", kAsmTileKind);
    AddLeaf(*tile, "a", {{13, -0.6}, {3, 20.0}, {10, 5.0}});
    // Code 13 appears in both parts and the later one wins: 1.2 / 1.2 = 1.0, where a sum would
    // give 1.8 / 1.2 = 1.5. Codes 3 and 10 are missing here and stay as "a" gave them. Part names
    // play no role for a tile.
    AddLeaf(*tile, "b", {{13, -1.2}, {11, 7.0}});
    TResultRow row;
    ASSERT_TRUE(CObjManGroupComp::GetTileTableRow(tile, row));
    EXPECT_EQ(row, (TResultRow{0.0, 0.0, 1.0, 20.0, 5.0, 7.0}));
}

// A board: the "Board" part turned a quarter about y, components on it.
class CPcbComponentsHtmlTest : public CObjManGroupCompTablesTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base has to be called by hand, and
        // first, because AddGroup needs the document prepared there.
        CObjManGroupCompTablesTest::SetUp();
        board = AddGroup(root, "Board-1", 27);
    }

    // Splits the table into rows of cell contents, with the header as row 0. The lazy patterns end
    // at the nearest closing tag. A dot does not match a line break in this regex grammar, so a
    // row spread over several lines would not be found.
    std::vector<std::vector<std::string>> Rows(const std::string& html)
    {
        std::vector<std::vector<std::string>> rows;
        const std::regex row("<tr[^>]*>(.*?)</tr>");
        const std::regex cell("<td>(.*?)</td>");
        for (auto r = std::sregex_iterator(html.begin(), html.end(), row);
             r != std::sregex_iterator(); ++r)
        {
            // A named copy is needed: the cell iterators point into this string and must not
            // outlive it.
            const std::string inner = (*r)[1];
            std::vector<std::string> cells;
            for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell);
                 c != std::sregex_iterator(); ++c)
                cells.push_back((*c)[1]);
            rows.push_back(cells);
        }
        return rows;
    }

    CObjManGroupComp* board = nullptr;
};

TEST_F(CPcbComponentsHtmlTest, EveryRowHasSixteenCellsAndNamesAreEscaped)
{
    static constexpr int kBoardBox[6] = {0, 4, 0, 1, 0, 5};
    static constexpr int kChipBox[6] = {1, 2, 1, 2, 2, 3};
    AddLeaf(*board, "Board", {}, 1.0, 3, kBoardBox);
    // The chip sits one group deeper than the other parts, so finding it shows that nested groups
    // are searched too.
    CObjManGroupComp* inner = AddGroup(*board, "Parts", 0);
    CObjManComp* chip =
        AddLeaf(*inner, "<b>&\"x\"",
                {{1, 300.0}, {2, 310.0}, {3, 305.0}, {31, 308.0}, {34, 2.0}, {63, 301.0}}, 1.0,
                kAsmResistorKind, kChipBox);
    chip->SetPower(1.5);
    AddLeaf(*board, "plain", {{31, 308.0}, {32, 320.0}}, 1.0, kAsmResistorKind, kChipBox);
    // A powered block is no resistor: the table leaves it out.
    CObjManComp* block = AddLeaf(*board, "block", {}, 1.0, kAsmBlockKind, kChipBox);
    block->SetPower(3.0);

    const std::string html = CObjManGroupComp::FormatPcbComponentsHtml(board, units).GetString();
    const auto rows = Rows(html);
    // The header plus the two resistors; the plate and the block add no row. ASSERT stops the test
    // before the fixed indices below could run past the end.
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& cells : rows)
        EXPECT_EQ(cells.size(), 16u);
    EXPECT_EQ(rows[0][1], "Power (<span class=\"unit\">W</span>)");
    EXPECT_EQ(rows[0][15], "T bottom/leads (<span class=\"unit\">K</span>)");
    EXPECT_EQ(rows[1][0], " <span class=\"value\">&lt;b&gt;&amp;&quot;x&quot;</span>");
    EXPECT_EQ(rows[1][1], " <span class=\"value\">1.5</span>");
    EXPECT_EQ(rows[1][7], " <span class=\"value\">3-Resistor</span>");
    // 301 is the value stored under code 63, the only place where this number occurs.
    EXPECT_EQ(rows[1][15], " <span class=\"value\">301</span>");
    // No power known, no Rjb, no bottom temperature.
    EXPECT_EQ(rows[2][1], " <span class=\"value\">Table defined</span>");
    EXPECT_EQ(rows[2][7], " <span class=\"value\">Orvo-Resistor</span>");
    // A missing value still gets its cell, holding a single blank, which keeps the row at sixteen
    // cells and the columns aligned with the header.
    EXPECT_EQ(rows[2][8], " ");
    EXPECT_EQ(rows[2][15], " ");
    // Sizes along the component's own axes: one cell (1 m) each way, in millimetres.
    EXPECT_EQ(rows[0][4], "Length (<span class=\"unit\">mm</span>)");
    EXPECT_EQ(rows[1][4], " <span class=\"value\">1000</span>");

    // Only the check of the markup by an outside parser depends on this tool; the comparisons
    // above have already run.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const std::string path = ::testing::TempDir() + "pcb_components.html";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint opens it.
    std::ofstream(path) << "<html><body>" << html << "</body></html>";
    EXPECT_EQ(std::system(("xmllint --html --noout " + path + " 2>/dev/null").c_str()), 0);
}

TEST_F(CPcbComponentsHtmlTest, PositionsFollowTheBoardAxes)
{
    // The board lies from x 0 to 4 and z 0 to 5; its local x runs along -z, its local y along
    // +x (rows of the matrix: global axes, columns: local axes).
    static constexpr int kBoardBox[6] = {0, 4, 0, 1, 0, 5};
    static constexpr int kChipBox[6] = {1, 2, 1, 2, 2, 3};
    CObjManComp* plate = AddLeaf(*board, "Board", {}, 1.0, 3, kBoardBox);
    // Read down the columns: the first is (0, 0, -1), so local x is -z; the second is (1, 0, 0),
    // so local y is +x; the third is (0, 1, 0), so local z is +y.
    plate->GetData().orientation = {0, 1, 0, 0, 0, 1, -1, 0, 0};
    AddLeaf(*board, "chip", {}, 1.0, kAsmResistorKind, kChipBox);

    std::vector<const CObjManComp*> found;
    TPoint3D min, max, corner;
    TAxesOrientation orientation;
    CObjManGroupComp::CollectPcbComponents(board, found, min, max, corner, orientation);
    // The plate gives the corner and the axes but is not itself listed as a component.
    ASSERT_EQ(found.size(), 1u);
    // Local x runs along -z from the corner at z = 5: the chip's corner at z = 2 is 3 along;
    // local y runs along +x from x = 0.
    EXPECT_EQ(orientation.GetLocalAxis(0), 2);
    EXPECT_DOUBLE_EQ(corner.z, 5.0);
    // Measured against the direction of z: 5 - 2 = 3. Along local y the distance is 1 - 0 = 1.
    // Without the turn, the first figure would be taken along x.
    EXPECT_DOUBLE_EQ(CObjManGroupComp::GetPcbPosition(*found[0], corner, orientation, 0), 3.0);
    EXPECT_DOUBLE_EQ(CObjManGroupComp::GetPcbPosition(*found[0], corner, orientation, 1), 1.0);
}

TEST_F(CPcbComponentsHtmlTest, BoardWithoutBoardPartUsesTheGroupCorner)
{
    static constexpr int kChipBox[6] = {1, 2, 1, 2, 2, 3};
    static constexpr int kOtherBox[6] = {0, 1, 0, 1, 0, 1};
    AddLeaf(*board, "chip", {}, 1.0, kAsmResistorKind, kChipBox);
    // This part is no resistor and gets no row, but it stretches the group's box to the origin.
    // With the chip alone, the box would start at the chip's own corner and both positions would
    // be 0.
    AddLeaf(*board, "frame", {}, 1.0, 3, kOtherBox);
    const auto rows = Rows(CObjManGroupComp::FormatPcbComponentsHtml(board, units).GetString());
    ASSERT_EQ(rows.size(), 2u);
    // The group's box starts at the origin: the chip lies 1 m in along x and along y.
    EXPECT_EQ(rows[1][2], " <span class=\"value\">1000</span>");
    EXPECT_EQ(rows[1][3], " <span class=\"value\">1000</span>");
}

TEST_F(CPcbComponentsHtmlTest, BoardWithoutResistorsGivesNoTable)
{
    AddLeaf(*board, "Board", {});
    CObjManComp* block = AddLeaf(*board, "block", {}, 1.0, kAsmBlockKind);
    block->SetPower(2.0);
    // With no resistor found the result is an empty string, not a table with only a header, and a
    // null group gives the same.
    EXPECT_TRUE(CObjManGroupComp::FormatPcbComponentsHtml(board, units).IsEmpty());
    EXPECT_TRUE(CObjManGroupComp::FormatPcbComponentsHtml(nullptr, units).IsEmpty());

    // The dialog's collection lists powered blocks, not those of a negligible power.
    CObjManComp* faint = AddLeaf(*board, "faint", {}, 1.0, kAsmBlockKind);
    faint->SetPower(1e-20);
    std::vector<const CObjManComp*> found;
    TPoint3D min, max, corner;
    TAxesOrientation orientation;
    // The last argument adds powered blocks to the resistors. Of the two blocks only the one with
    // a power of 2.0 qualifies; 1e-20 counts as no power.
    CObjManGroupComp::CollectPcbComponents(board, found, min, max, corner, orientation, true);
    ASSERT_EQ(found.size(), 1u);
    // The list holds pointers to the tree's own nodes, so identity can be compared; they are
    // borrowed and last only as long as the tree.
    EXPECT_EQ(found[0], block);
}

} // namespace
