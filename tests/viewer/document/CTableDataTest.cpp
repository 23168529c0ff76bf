// Tests of the data-centre tables on a plot file of our own: rows found in the component tree
// (a CRAC in a plain group, a rack inside another rack's group), cells in display units with
// missing temperatures as "-", the red inlet cell, totals and leakage, the HTML fragment, the
// document's totals among its model parameters, and tables replaced at a step change.
#include "viewer/document/CTableData.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ComponentTreeBlock.h"
#include "tests/viewer/document/DataCenterModel.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/reader/CModelParam.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

using namespace plotfile_test;

namespace
{

// Runs the document's equipment tables end to end: a fixture writes a plot file to a temporary
// folder, opens it through a document, then reads the tables the document built. Expected figures
// trace back to the device values that WriteDataCenterFile puts in the file, so changing that
// model changes the numbers here. The units table is shared by the test, the document and the
// tables, so picking another display unit affects tables that already exist. A test has to open
// its file before it asks the document for a table or parameter.
constexpr int kTemperatureKind = 19;

// Member order matters, because destruction runs in reverse: the document goes before the units
// table it points to, the registration before the service it registers, and the folder last, after
// everything that may use its files.
class CTableDataTest : public testing::Test
{
protected:
    // Runs once, before the first fixture is constructed, so the string table is already chosen
    // when the members are built.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    // The document gets its units and its component-data factory here, before a test opens a file,
    // since the tables are built from both during opening.
    void SetUp() override
    {
        units.SetDefaults();
        doc.SetUnitsTable(&units);
        doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    }

    // Writes the hall and opens it, then requires all three tables, so the tests can dereference
    // them without checking. `chipName` reaches only the first resistor on Board-1.
    void OpenHall(const char* chipName = "U1")
    {
        const std::string path = (folder.Path() / "hall.plt").string();
        std::string cause;
        ASSERT_TRUE(WriteDataCenterFile(path, cause, chipName)) << cause;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        ASSERT_TRUE(doc.GetCracData() && doc.GetRackData() && doc.GetTileData());
    }

    // For the temperature kind, unit 0 is kelvin and unit 1 is Celsius.
    void SelectUnit(int kind, int unit)
    {
        ASSERT_TRUE(units.GetQuantity(kind)->SetSelectedIndex(unit));
    }

    // Text and colour start at values that no test expects, so a cell reported as read but left
    // unwritten shows up in the comparison.
    static CString Cell(const ITableData& table, int row, int column, COLORREF* colour = nullptr)
    {
        CString text = "untouched";
        COLORREF c = 12345;
        EXPECT_TRUE(table.GetCellText(row, column, text, c));
        if (colour)
            *colour = c;
        return text;
    }

    // The pointer still belongs to the document. It is null when no parameter has exactly this
    // name.
    const CModelParam* FindParam(const char* name) const
    {
        for (const auto& param : doc.GetModelParams())
            if (param->m_name == name)
                return param.get();
        return nullptr;
    }

    TempFolder folder;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    CUnitsTable units;
    CPlot3DDoc doc;
};

TEST_F(CTableDataTest, RowsOfTheHallInTreeOrder)
{
    OpenHall();
    const CCRACData& cracs = *doc.GetCracData();
    const CRackData& racks = *doc.GetRackData();
    const CTileData& tiles = *doc.GetTileData();
    // The CRAC inside the plain group is found; the rack inside the rack's group is not.
    ASSERT_EQ(cracs.GetRowCount(), 1);
    ASSERT_EQ(racks.GetRowCount(), 1);
    // Both tiles sit directly under the root, so they come in file order and Tile-1 is row 0.
    ASSERT_EQ(tiles.GetRowCount(), 2);
    EXPECT_EQ(cracs.GetRowNode(0)->GetName(), "CRAC-1");
    EXPECT_EQ(racks.GetRowNode(0)->GetName(), "Rack-A");
    EXPECT_EQ(tiles.GetRowNode(0)->GetName(), "Tile-1");
    // One past the last row gives null instead of failing.
    EXPECT_EQ(cracs.GetRowNode(1), nullptr);

    EXPECT_STREQ(cracs.GetTitle(), "CRAC(s) Information");
    EXPECT_EQ(cracs.GetColumnCount(), 8);
    EXPECT_EQ(racks.GetColumnCount(), 9);
    EXPECT_EQ(tiles.GetColumnCount(), 6);
    // The kind is -1 both for a column without a unit, such as this text column, and for column 8,
    // which is past the end.
    EXPECT_EQ(cracs.GetColumnUnitKind(1), -1);
    EXPECT_EQ(cracs.GetColumnUnitKind(4), 28);
    EXPECT_EQ(cracs.GetColumnUnitKind(8), -1);
    EXPECT_STREQ(cracs.GetColumnName(8), "");

    struct TCase
    {
        const ITableData* table;
        int column;
        const char* kelvin;
        const char* celsius;
    };
    // Airflows are the file's flows over 1.2: 2.4 gives 2.0, 0.6 gives 0.5 and 0.36 gives 0.3. The
    // CRAC's -24168.0 is 2.4 x 1007 x (293.15 - 303.15), and the rack's 6042.0 is 0.6 x 1007 x
    // (308 - 298). 303.15 prints as 303.1 because the nearest float lies just below it.
    const TCase cases[] = {
        {&cracs, 0, "CRAC-1", "CRAC-1"}, {&cracs, 1, "CRAC", "CRAC"},
        {&cracs, 4, "2.0", "2.0"},       {&cracs, 5, "303.1", "30.0"},
        {&cracs, 6, "293.1", "20.0"},    {&cracs, 7, "-24168.0", "-24168.0"},
        {&racks, 3, "6042.0", "6042.0"}, {&racks, 4, "0.5", "0.5"},
        {&racks, 5, "0.0", "0.0"},       {&racks, 6, "305.0", "31.9"},
        {&racks, 7, "300.0", "26.9"},    {&racks, 8, "273.6", "0.5"},
        {&tiles, 3, "0.3", "0.3"},       {&tiles, 4, "291.0", "17.9"},
        {&tiles, 5, "5.0", "5.0"},
    };
    // The same table objects are read in both passes, which shows that conversion happens when a
    // cell is read and not when the table is built.
    for (const bool celsius : {false, true})
    {
        SelectUnit(kTemperatureKind, celsius ? 1 : 0);
        for (const TCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.table->GetTitle()) + " column " + std::to_string(c.column));
            EXPECT_EQ(Cell(*c.table, 0, c.column), celsius ? c.celsius : c.kelvin);
        }
    }
    // The loop ended on Celsius, so the heading carries that unit.
    EXPECT_EQ(cracs.FormatHeading(5), "T Return (C)");

    // Totals, and the floor's leakage.
    EXPECT_NEAR(cracs.GetTotalAirflow(), 2.0, 1e-6);
    EXPECT_NEAR(cracs.GetTotalCoolingCapacity(), -24168.0, 0.1);
    EXPECT_NEAR(racks.GetTotalHeatLoad(), 6042.0, 0.1);
    // Tile-1 gives 0.3 and Tile-2 gives 0.5, hence the total 0.8, average 0.4, minimum 0.3 and
    // maximum 0.5.
    EXPECT_NEAR(tiles.GetTotalAirflow(), 0.8, 1e-6);
    EXPECT_NEAR(tiles.GetAverageAirflow(), 0.4, 1e-6);
    EXPECT_NEAR(tiles.GetMinimumAirflow(), 0.3, 1e-6);
    EXPECT_NEAR(tiles.GetMaximumAirflow(), 0.5, 1e-6);
    EXPECT_NEAR(tiles.GetFloorLeakage(), 0.05, 1e-6);
    EXPECT_EQ(tiles.GetCeilingLeakage(), 0.0);
}

TEST_F(CTableDataTest, RedInletAndMissingTemperatures)
{
    OpenHall();
    const CRackData& racks = *doc.GetRackData();
    COLORREF colour = 1;
    Cell(racks, 0, 6, &colour);
    // A COLORREF keeps red in its low byte, so 255 is pure red and 0 is black.
    EXPECT_EQ(colour, 255u); // 305 K above the allowed 300 K
    Cell(racks, 0, 7, &colour);
    EXPECT_EQ(colour, 0u);

    // Outside the table nothing is written.
    CString text = "kept";
    COLORREF kept = 7;
    EXPECT_FALSE(racks.GetCellText(-1, 0, text, kept));
    EXPECT_FALSE(racks.GetCellText(0, racks.GetColumnCount(), text, kept));
    EXPECT_FALSE(racks.GetCellText(1, 0, text, kept));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(kept, 7u);

    // A table walked from rack A finds the inner rack, whose parts carry no temperatures and
    // which allows no maximum: its temperatures are missing ("-" in any display unit) and
    // its inlet is not red.
    const auto* rackA = dynamic_cast<const CObjManGroup*>(racks.GetRowNode(0));
    ASSERT_TRUE(rackA);
    // Celsius is the telling unit here: a missing value that went through the conversion would
    // print as a number instead of "-".
    SelectUnit(kTemperatureKind, 1);
    // The walk starts below the given group, so Rack-A is not a row of its own table.
    const CRackData inner(rackA, units);
    ASSERT_EQ(inner.GetRowCount(), 1);
    EXPECT_EQ(inner.GetRowNode(0)->GetName(), "Rack-B");
    for (const int column : {6, 7, 8})
    {
        SCOPED_TRACE(column);
        EXPECT_EQ(Cell(inner, 0, column, &colour), "-");
        EXPECT_EQ(colour, 0u);
    }
    // The heat load is a sum, not a temperature, so it stays "0.0" where the temperatures are
    // missing.
    EXPECT_EQ(Cell(inner, 0, 3), "0.0");
}

TEST_F(CTableDataTest, HtmlOfTheTablesIsEscapedAndParses)
{
    OpenHall();
    const std::string rack = doc.GetRackData()->FormatHtml().GetString();
    EXPECT_NE(rack.find("<h3>Rack(s) Information</h3>"), std::string::npos);
    EXPECT_NE(rack.find("color:rgb(255,0,0)'>305.0</span>"), std::string::npos);
    EXPECT_NE(rack.find("color:rgb(0,0,0)'>300.0</span>"), std::string::npos);
    // The closing text is 13 characters: 8 for the table tag, 4 for the break and 1 for the
    // newline.
    EXPECT_EQ(rack.substr(rack.size() - 13), "</table><br>\n");
    // The dot does not match a newline, so a row is matched only if it is written on one line.
    const std::regex rowPattern("<tr[^>]*>(.*?)</tr>");
    const std::regex cellPattern("<td>");
    for (auto r = std::sregex_iterator(rack.begin(), rack.end(), rowPattern);
         r != std::sregex_iterator(); ++r)
    {
        const std::string row = (*r)[1];
        // Nine cells, one for each of the rack table's columns.
        EXPECT_EQ(std::distance(std::sregex_iterator(row.begin(), row.end(), cellPattern),
                                std::sregex_iterator()),
                  9);
    }

    // A CRAC whose name needs escaping.
    const std::string crac = doc.GetCracData()->FormatHtml().GetString();
    EXPECT_NE(crac.find("T Return (K)"), std::string::npos);
    std::string all = crac + rack + doc.GetTileData()->FormatHtml().GetString();
    // The root's last two children are Board-1 and Board-2, so count - 2 picks Board-1. Adding a
    // node after the boards in DataCenterBlock would shift this.
    const CString board = CObjManGroupComp::FormatPcbComponentsHtml(
        doc.GetComponentsRoot()->GetChild(doc.GetComponentsRoot()->GetChildCount() - 2), units);
    all += board.GetString();
    EXPECT_NE(all.find("PCB Components"), std::string::npos);
    // The checks above have already run; only the parse needs the external tool.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const std::string path = (folder.Path() / "tables.html").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before xmllint reads it.
    std::ofstream(path) << "<html><body>" << all << "</body></html>";
    EXPECT_EQ(std::system(("xmllint --html --noout " + path + " 2>/dev/null").c_str()), 0);
}

TEST_F(CTableDataTest, NamesAreEscapedInTheBoardTable)
{
    OpenHall("<b>&\"x\"");
    const CObjManGroup* root = doc.GetComponentsRoot();
    const std::string html =
        CObjManGroupComp::FormatPcbComponentsHtml(root->GetChild(root->GetChildCount() - 2), units)
            .GetString();
    // The exact text also catches double escaping, which would turn the first part into
    // "&amp;lt;".
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;x&quot;"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
}

TEST_F(CTableDataTest, TotalsBecomeModelParameters)
{
    OpenHall();
    const struct
    {
        const char* name;
        double value;
    } expected[] = {
        {"Total CRACs Flow Rate", 2.0},        {"Total CRACs Cooling Capacity", -24168.0},
        {"Total Racks Flow Rate", 0.5},        {"Total Racks Heat Load", 6042.0},
        {"Total Cable Cutout Flow Rate", 0.0}, {"Total Tiles Flow Rate", 0.8},
        {"Average Tiles Flow Rate", 0.4},      {"Maximum Tiles Flow Rate", 0.5},
        {"Minimum Tiles Flow Rate", 0.3},      {"Floor Leakage Flow Rate", 0.05},
        {"Ceiling Leakage Flow Rate", 0.0}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.name);
        // The cast gives null for a missing parameter and for one of another type, so the next
        // line catches both.
        const auto* param = dynamic_cast<const CScalarModelParam*>(FindParam(e.name));
        ASSERT_TRUE(param);
        EXPECT_NEAR(param->m_value, e.value, 0.1);
    }
    const auto* count = dynamic_cast<const CIntModelParam*>(FindParam("Number of Racks"));
    ASSERT_TRUE(count);
    // Rack-B lies inside Rack-A and is not counted, just as it has no row in the table.
    EXPECT_EQ(count->m_value, 1);
}

TEST_F(CTableDataTest, StepChangeReplacesTheTablesAndKeepsAHeldOne)
{
    OpenHall();
    // Holding the old table also keeps its address in use, so the pointer comparison below cannot
    // match by reuse.
    const std::shared_ptr<const CCRACData> held = doc.GetCracData();
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(1));
    EXPECT_NE(doc.GetCracData(), held);
    // Step 1 doubles the outlet flow from 2.4 to 4.8, and 4.8 / 1.2 is 4.0.
    EXPECT_EQ(Cell(*doc.GetCracData(), 0, 4), "4.0");
    // The table a reader still holds is whole and keeps its step's values.
    EXPECT_EQ(Cell(*held, 0, 4), "2.0");
    EXPECT_EQ(Cell(*held, 0, 0), "CRAC-1");
}

TEST_F(CTableDataTest, FileWithoutDataCentreObjectsHasEmptyTables)
{
    TPlotFileModel model = SmallModel();
    TPlotComponentRecord wall = Component(6, 1, "wall");
    // The link text matches link number 1 of the "Wall" node in the tree block, which ties the
    // record to that node.
    wall.link = "1";
    model.components = {wall};
    model.componentData = TreeBlock({{"Wall", 1}});
    const std::string path = (folder.Path() / "plain.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    // The casts give the list one element type. The raw pointers stay valid because the document
    // goes on holding its tables.
    for (const ITableData* table : {static_cast<const ITableData*>(doc.GetCracData().get()),
                                    static_cast<const ITableData*>(doc.GetRackData().get()),
                                    static_cast<const ITableData*>(doc.GetTileData().get())})
    {
        ASSERT_TRUE(table);
        EXPECT_EQ(table->GetRowCount(), 0);
        // An empty table yields no HTML at all, not even a title.
        EXPECT_TRUE(table->FormatHtml().IsEmpty());
    }
    // Without equipment the parameters are absent, whereas the hall's zero ceiling leakage is
    // still listed as 0.0.
    EXPECT_EQ(FindParam("Number of CRACs"), nullptr);
    EXPECT_EQ(FindParam("Floor Leakage Flow Rate"), nullptr);
}

} // namespace
