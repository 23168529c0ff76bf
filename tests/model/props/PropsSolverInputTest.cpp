// The solver lines of the property sets, against hand-built lines: the line forms, the tables
// relative to ambient, the steady-run rule for time tables and the per-kind value rules.
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_GAU.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_SMO.h"
#include "model/props/CSolverTableWriterImpl.h"
#include "model/props/TSolverElement.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/platform/CDecimalCommaLocale.h"
#include "tests/platform/TempFolder.h"

#include "platform/CStdioFile.h"

#include <gtest/gtest.h>

#include <string>

using func_points::MakeFunc;

namespace
{
/// The lines one set writes for one element, read back from a real file.
std::string SolverLines(const CModelProps& props, const TSolverElement* element,
                        IModelDocument* document)
{
    // Declared first so that it is destroyed last: the file is read in the return statement while
    // the folder still exists.
    TempFolder folder;
    const std::string path = folder / "elements.txt";
    {
        // The inner block ends the file's life before the text is read back, so nothing is left in
        // a write buffer.
        CStdioFile file;
        // Not ASSERT_TRUE, as gtest's fatal checks return without a value and do not compile in a
        // function that returns a string.
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        // The element may be null, and many tests pass none; those that depend on a normal, an
        // area or a node build one.
        props.WriteSolverInput(file, element, document, nullptr);
        file.Close();
    }
    return ReadTextFile(path);
}

/// A plate element normal to `axis` spanning `box`.
TSolverElement PlateElement(int axis, const TBox3D& box = TBox3D())
{
    TSolverElement element;
    // Axes count from 0: with 1 the plate is normal to y, and lam_PLATE carries the y
    // conductivity.
    element.normalAxis = axis;
    element.box = box;
    return element;
}

/// The line whose key (or label) is exactly `key`; empty when there is none.
std::string LineOf(const std::string& text, const std::string& key)
{
    // Walks the text line by line and returns the first match, without its newline. Keys stand at
    // the end of a line, behind the number, so the comparison is made on the line's tail.
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        // On a last line without a newline, end is npos; the length is then huge and substr cuts
        // it to what is left.
        const std::string line = text.substr(start, end - start);
        // The size test comes first so that the subtractions cannot wrap below zero. The character
        // before the key must be a space: "type" finds the line ending in " type", while "PLATE"
        // does not match "lam_PLATE", where an underscore precedes it. When the line is nothing
        // but the key, there is no character before it to look at.
        if (line.size() >= key.size() &&
            line.compare(line.size() - key.size(), key.size(), key) == 0 &&
            (line.size() == key.size() || line[line.size() - key.size() - 1] == ' '))
            return line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::string();
}

// gtest builds a new fixture for each test, so changes to the document do not reach the next test.
// Within one test they do carry over from one loop pass to the next.
class PropsSolverInputTest : public ::testing::Test
{
protected:
    CFakeModelDocument m_document;
};
} // namespace

// Compares the whole text, so it also fixes the order of the lines, the column widths and the
// digits. The other tests look up single lines or short runs and rely on this one for the overall
// form.
TEST_F(PropsSolverInputTest, PlateWritesEveryLineInTheSolversForm)
{
    CProps_PLT plate;
    plate.SetType(SOLID_CONDUCTING);
    plate.SetThickness(0.002);
    // Three different values, so that a mixed-up axis shows. With the normal along y, the expected
    // order is y, z, x: 2.5, 3.5, 1.5.
    plate.SetConductivity(1.5, 2.5, 3.5);
    plate.SetRoughnessMinus(0.001);
    plate.SetRoughnessPlus(0.002);
    plate.SetEmissivityMinus(0.8);
    plate.SetEmissivityPlus(0.7);
    plate.SetCoolingResistance(0.05);
    // Written as 6.85, which is 300 less the 293.15 of ambient that the fake document starts with.
    // The table is a single point at time 0, since the temperature is a constant here.
    plate.GetFixedTemperature().SetIndependentValue(300.0);
    const TSolverElement element = PlateElement(1);

    EXPECT_EQ(SolverLines(plate, &element, &m_document),
              "       2               type_PLATE\n"
              "       F               disk_PLATE\n"
              "  2.000000000E-03      h_PLATE\n"
              "  2.500000000E+00      lam_PLATE\n"
              "  3.500000000E+00      lam_PLATE_Z\n"
              "  1.500000000E+00      lam_PLATE_X\n"
              "  1.000000000E-03      rgh1_PLATE\n"
              "  2.000000000E-03      rgh2_PLATE\n"
              "  8.000000000E-01      emiss1_PLATE\n"
              "  7.000000000E-01      emiss2_PLATE\n"
              "  5.000000000E-02      hRes_PLATE\n"
              "       1               PLT.Temperature.numPoints\n"
              "  0.000000000E+00      #0: PLT.Temperature.Time\n"
              "  6.850000000E+00      #0: PLT.Temperature.T\n");
}

// The plain key belongs to the normal axis n, and the two suffixed keys follow as n + 1 and n + 2,
// wrapping after z. For n = 2 that gives z, x, y, hence 3, 1, 2. The normal along y is covered by
// the full text of the plate test above.
TEST_F(PropsSolverInputTest, PlanePerAxisKeysFollowTheNormalInCyclicOrder)
{
    CProps_PLT plate;
    plate.SetConductivity(1.0, 2.0, 3.0);
    struct TCase
    {
        int normal;
        const char* normalValue;
        const char* first;
        const char* second;
    } const cases[] = {
        {0, "  1.000000000E+00      lam_PLATE\n", "  2.000000000E+00      lam_PLATE_Y\n",
         "  3.000000000E+00      lam_PLATE_Z\n"},
        {2, "  3.000000000E+00      lam_PLATE\n", "  1.000000000E+00      lam_PLATE_X\n",
         "  2.000000000E+00      lam_PLATE_Y\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.normal);
        const TSolverElement element = PlateElement(c.normal);
        const std::string text = SolverLines(plate, &element, &m_document);
        // The three lines are joined before the search, so they have to be adjacent and in this
        // order; finding each one by itself would not prove that.
        EXPECT_NE(text.find(std::string(c.normalValue) + c.first + c.second), std::string::npos)
            << text;
    }
}

// A time table is written as it stands only in a transient run; steady runs see its constant.
// Temperatures go relative to the ambient temperature either way.
TEST_F(PropsSolverInputTest, TimeTablesFollowTheRunKindRelativeToAmbient)
{
    // With ambient at 300, the constant 310 comes out as 10 and the table as 20 and 30. The three
    // results differ, so the text tells which source was written.
    m_document.m_globalSettings.m_temperature = 300.0;
    CProps_PLT plate;
    plate.GetFixedTemperature().SetIndependentValue(310.0);
    // The holder returned by MakeFunc is a temporary that ends with this statement; afterwards the
    // table must be kept alive by the value itself.
    plate.GetFixedTemperature().SetDependenceFunc(MakeFunc({{0.0, 320.0}, {60.0, 330.0}}).Get());
    // Checked because a value that stayed independent would write its constant in both runs, and
    // the transient case would then fail for a misleading reason.
    ASSERT_TRUE(plate.GetFixedTemperature().SetDependent(true));
    const TSolverElement element = PlateElement(2);
    const std::string steadyTable = "       1               PLT.Temperature.numPoints\n"
                                    "  0.000000000E+00      #0: PLT.Temperature.Time\n"
                                    "  1.000000000E+01      #0: PLT.Temperature.T\n";
    const std::string transientTable = "       2               PLT.Temperature.numPoints\n"
                                       "  0.000000000E+00      #0: PLT.Temperature.Time\n"
                                       "  2.000000000E+01      #0: PLT.Temperature.T\n"
                                       "  6.000000000E+01      #1: PLT.Temperature.Time\n"
                                       "  3.000000000E+01      #1: PLT.Temperature.T\n";
    for (const bool transient : {false, true})
    {
        SCOPED_TRACE(transient);
        m_document.m_bTransient = transient;
        const std::string text = SolverLines(plate, &element, &m_document);
        const std::string& table = transient ? transientTable : steadyTable;
        // Guards the subtraction below: with a shorter text it would wrap, and substr would throw
        // instead of reporting a failed check.
        ASSERT_GE(text.size(), table.size());
        // The temperature table closes the plate's output. Comparing the tail also rules out
        // further points after the expected ones.
        EXPECT_EQ(text.substr(text.size() - table.size()), table);
    }
}

TEST_F(PropsSolverInputTest, SolidBlockTemperaturesAreRelativeToAmbient)
{
    // All expected numbers are offsets from this 290: the coolant 295 gives 5, the initial 350
    // gives 60 and the first table point 300 gives 10.
    m_document.m_globalSettings.m_temperature = 290.0;
    m_document.m_bTransient = true;
    CProps_SBL block;
    block.SetCoolantTemperature(295.0);
    block.SetInitialTemperature(350.0);
    // Would come out as 40, which no case expects, so a block that falls back on this constant is
    // caught.
    block.GetFixedTemperature().SetIndependentValue(330.0);
    block.GetFixedTemperature().SetDependenceFunc(MakeFunc({{0.0, 300.0}, {5.0, 310.0}}).Get());
    ASSERT_TRUE(block.GetFixedTemperature().SetDependent(true));
    struct TCase
    {
        int type;
        const char* typeLine;
        int points;
    } const cases[] = {
        // Only a block held at its temperature follows the table; the others carry the
        // temperature they start from.
        {SOLID_FIXED_TEMPERATURE, "       1               type_SOLID", 2},
        {SOLID_CONDUCTING, "       2               type_SOLID", 1},
        {SOLID_COLD_PLATE, "       3               type_SOLID", 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The same block goes through all the cases and nothing but its type changes, so any
        // difference in the text comes from the type. The coolant line is expected in each of
        // them.
        block.SetType(c.type);
        const std::string text = SolverLines(block, nullptr, &m_document);
        EXPECT_EQ(LineOf(text, "type_SOLID"), c.typeLine);
        EXPECT_EQ(LineOf(text, "thLiq_SOLID"), "  5.000000000E+00      thLiq_SOLID");
        EXPECT_EQ(
            LineOf(text, "SBL.Temperature.numPoints"),
            FormatString("%8d               SBL.Temperature.numPoints", c.points).GetString());
        // The point count also tells the source: two points mean the table, starting at 300 - 290
        // = 10, and one point means the initial temperature, 350 - 290 = 60.
        EXPECT_EQ(LineOf(text, "#0: SBL.Temperature.T"),
                  c.points == 2 ? "  1.000000000E+01      #0: SBL.Temperature.T"
                                : "  6.000000000E+01      #0: SBL.Temperature.T");
    }
}

// A patch given by its power writes a heat flux: the power over the patch's area, negated as
// the solver counts heat flowing out. The patch lies in the plane of its two non-zero extents.
TEST_F(PropsSolverInputTest, WallPatchPowerIsWrittenAsFluxPerArea)
{
    CProps_EWP patch;
    // Power shares solver type 2 with a patch given by its flux; the conversion happens on our
    // side, so the solver sees a flux in both cases.
    patch.Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_POWER;
    patch.Values().m_power.SetIndependentValue(1.0);
    struct TCase
    {
        const char* name;
        // Each box has an area of 0.1 * 0.2 = 0.02, so a power of 1 gives -1 / 0.02 = -50
        // whichever way the patch faces. In the second box both corners have x = 1: it is the
        // extent that is 0, not the coordinate.
        TBox3D box;
    } const cases[] = {
        {"normal z", TBox3D(TPoint3D{0, 0, 0}, TPoint3D{0.1, 0.2, 0})},
        {"normal x: the first extent is 0", TBox3D(TPoint3D{1, 0, 0}, TPoint3D{1, 0.1, 0.2})},
        {"normal y", TBox3D(TPoint3D{0, 0, 0}, TPoint3D{0.2, 0, 0.1})},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TSolverElement element;
        // The normal axis is left at its default in all three cases, so the plane has to come from
        // the box.
        element.box = c.box;
        const std::string text = SolverLines(patch, &element, &m_document);
        EXPECT_EQ(LineOf(text, "type_WALL"), "       2               type_WALL");
        EXPECT_EQ(LineOf(text, "#0: EWP.HeatFlux.q"), " -5.000000000E+01      #0: EWP.HeatFlux.q");
    }
}

TEST_F(PropsSolverInputTest, WallPatchTablesByType)
{
    m_document.m_globalSettings.m_temperature = 300.0;
    CProps_EWP patch;
    patch.Values().m_temperature.SetIndependentValue(320.0);
    patch.Values().m_heatFlux.SetIndependentValue(100.0);
    // Makes the patch use its own outside temperature: 280 against an ambient of 300 gives -20.
    patch.Values().m_bGlobalAmbient = 0;
    patch.Values().m_ambTemperature.SetIndependentValue(280.0);
    struct TCase
    {
        int type;
        const char* typeLine;
        const char* valueKey;
        const char* valueLine;
    } const cases[] = {
        {CProps_EWP::TYPE_FIXED_TEMPERATURE, "       1               type_WALL",
         "#0: EWP.Temperature.T", "  2.000000000E+01      #0: EWP.Temperature.T"},
        {CProps_EWP::TYPE_HEAT_FLUX, "       2               type_WALL", "#0: EWP.HeatFlux.q",
         " -1.000000000E+02      #0: EWP.HeatFlux.q"},
        {CProps_EWP::TYPE_HEAT_TRANSFER, "       3               type_WALL",
         "#0: EWP.AmbTemperature.T", " -2.000000000E+01      #0: EWP.AmbTemperature.T"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        patch.Values().m_nHeatMode = c.type;
        // No element is needed here: a patch given by its flux has its value ready, 100 written as
        // -100, without dividing by an area.
        const std::string text = SolverLines(patch, nullptr, &m_document);
        EXPECT_EQ(LineOf(text, "type_WALL"), c.typeLine);
        EXPECT_EQ(LineOf(text, c.valueKey), c.valueLine);
    }
    // Outside air that follows the document is at ambient: 0 relative to it.
    patch.Values().m_bGlobalAmbient = 1;
    // The patch still has the heat transfer type from the last pass of the loop. Its own 280 is
    // still stored too, and must no longer show.
    EXPECT_EQ(LineOf(SolverLines(patch, nullptr, &m_document), "#0: EWP.AmbTemperature.T"),
              "  0.000000000E+00      #0: EWP.AmbTemperature.T");
}

// The written range never falls below 0.01 in these cases: 0 and 0.001 are raised to it, the limit
// itself passes unchanged, and 0.5 is left alone.
TEST_F(PropsSolverInputTest, PcmMeltingRangeIsAtLeastTheSolversMinimum)
{
    CProps_PCM pcm;
    struct TCase
    {
        double range;
        const char* line;
    } const cases[] = {
        {0.001, "  1.000000000E-02      TMeltRange_PCM"},
        {0.0, "  1.000000000E-02      TMeltRange_PCM"},
        {0.01, "  1.000000000E-02      TMeltRange_PCM"},
        {0.5, "  5.000000000E-01      TMeltRange_PCM"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.range);
        pcm.SetMeltingRange(c.range);
        EXPECT_EQ(LineOf(SolverLines(pcm, nullptr, &m_document), "TMeltRange_PCM"), c.line);
    }
}

// The solver reads one path line for each inlet it was told of. Links that name no node (a
// zero id, a node since deleted) still get their line, empty, so the count and the lines agree
// and the keys after them stay in place.
TEST_F(PropsSolverInputTest, FlowSourceWritesOneLineForEveryCountedInlet)
{
    // The root's own name is not part of a path: the inlet below is expected as /Rack/Inlet,
    // without Model.
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Model"));
    CGroupObj* rack = MakeNode<CGroupObj>("Rack");
    root->AddChild(rack);
    CCompObj* inlet = MakeNode<CCompObj>("Inlet");
    inlet->SetGuid(MakeGuid(7));
    rack->AddChild(inlet);
    m_document.m_pModelRoot = root.Get();

    CProps_FSR source;
    // The zero id and the id without a node come before the live one, so if either line were
    // dropped, the path would move up and no longer agree with the count of 3.
    source.GetInlets().Add(GUID{});
    source.GetInlets().Add(MakeGuid(8));
    source.GetInlets().Add(MakeGuid(7));
    const std::string text = SolverLines(source, nullptr, &m_document);
    const std::string expected = "       3               MSRC.NumberInlet\n"
                                 "\n"
                                 "\n"
                                 "/Rack/Inlet\n";
    const size_t at = text.find(expected);
    ASSERT_NE(at, std::string::npos) << text;
    // With position 0, rfind can match at the start alone, so this is a "starts with" test. Key
    // lines open with blanks; another path or an empty line at this place would not.
    EXPECT_EQ(text.substr(at + expected.size()).rfind("  ", 0), 0u)
        << "the return air line follows the paths";
    EXPECT_NE(LineOf(text, "MSRC.ReturnAirTemperature"), "");
}

// A heat source bound to two nodes names each: a gauge by its path, another component by its
// probe index, and a path that finds nothing by index -1.
TEST_F(PropsSolverInputTest, HeatSourceProbeBlocksNameGaugesAndProbes)
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Model"));
    CCompObj* gauge = MakeNode<CCompObj>("Gauge");
    // Both nodes are plain components; it is the property set given to each that makes one of them
    // a gauge and the other a probe.
    gauge->SetProps(new CProps_GAU);
    root->AddChild(gauge);
    CCompObj* block = MakeNode<CCompObj>("Block");
    block->SetProps(new CProps_SBL);
    root->AddChild(block);
    m_document.m_pModelRoot = root.Get();
    // The index counts from 0 in this list, so /Block gets 1. The entry ahead of it keeps a
    // correct result apart from a default of 0.
    m_document.m_probePaths = {"/Other", "/Block"};

    CProps_HSx source;
    source.SetMode(HEAT_SOURCE_TEMPERATURE);
    struct TCase
    {
        CNodeObj* first;
        CNodeObj* second;
        const char* lines;
    } const cases[] = {
        {gauge, block,
         "       2               Probe_Type\n/Gauge\n"
         "       1               Probe_Type\n       1               Probe_Ind\n"},
        {nullptr, nullptr,
         "       1               Probe_Type\n      -1               Probe_Ind\n"
         "       1               Probe_Type\n      -1               Probe_Ind\n"},
    };
    for (const TCase& c : cases)
    {
        // Both slots are set in each pass, so the null case also clears the nodes bound by the
        // case before it. An unbound slot still writes its block, as type 1 with index -1.
        source.GetTemperaturePower().SetBoundNode(0, c.first);
        source.GetTemperaturePower().SetBoundNode(1, c.second);
        const std::string text = SolverLines(source, nullptr, &m_document);
        // Starting the search text with the Const_C key pins the two blocks directly behind that
        // line, slot 0 before slot 1.
        EXPECT_NE(text.find(std::string("Const_C\n") + c.lines), std::string::npos) << text;
    }
}

TEST_F(PropsSolverInputTest, HeatSourceTypeAndPowerTableByModeAndRun)
{
    CProps_HSx source;
    // The two powers get different constants, 4 for the time power and 3 for the temperature
    // power, so Const_Power reveals which of them was written.
    source.GetTimePower().SetIndependentValue(4.0);
    source.GetTimePower().SetDependenceFunc(MakeFunc({{0.0, 1.0}, {10.0, 2.0}}).Get());
    ASSERT_TRUE(source.GetTimePower().SetDependent(true));
    // No table is given for this power, so in temperature mode its constant becomes a table of one
    // point at temperature 0.
    source.GetTemperaturePower().SetIndependentValue(3.0);
    struct TCase
    {
        int mode;
        bool transient;
        const char* type;
        const char* power;
        const char* table;
    } const cases[] = {
        {HEAT_SOURCE_TIME, true, "       5               Type_HSRC",
         "  4.000000000E+00      Const_Power",
         "       2               HSRC.power.numPoints\n"
         "  0.000000000E+00      #0: HSRC.power.time\n"},
        // A steady run has no time: the source gives its constant power.
        {HEAT_SOURCE_TIME, false, "       1               Type_HSRC",
         "  3.000000000E+00      Const_Power", "       0               HSRC.power.numPoints\n"},
        {HEAT_SOURCE_TEMPERATURE, false, "       1               Type_HSRC",
         "  3.000000000E+00      Const_Power",
         "       1               HSRC.power.numPoints\n"
         "  0.000000000E+00      #0: HSRC.power.temperature\n"},
        {HEAT_SOURCE_JOULE, false, "       6               Type_HSRC",
         "  3.000000000E+00      Const_Power", "       0               HSRC.power.numPoints\n"},
    };
    // Mode and run kind are both set in each pass, as the source and the document are shared by
    // all cases. Time mode in a steady run and temperature mode share type and constant power; the
    // number of points, 0 against 1, tells them apart.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.transient);
        source.SetMode(c.mode);
        m_document.m_bTransient = c.transient;
        const std::string text = SolverLines(source, nullptr, &m_document);
        EXPECT_EQ(LineOf(text, "Type_HSRC"), c.type);
        EXPECT_EQ(LineOf(text, "Const_Power"), c.power);
        EXPECT_NE(text.find(c.table), std::string::npos) << text;
    }
}

TEST_F(PropsSolverInputTest, ContactResistanceWritesAFixedPlate)
{
    // The contact has no temperature of its own set here. Its line is expected at 0, which means
    // at ambient.
    m_document.m_globalSettings.m_temperature = 293.15;
    CProps_CTR contact;
    // A contact goes out under the plate's keys, so it needs a normal like a plate; the box is
    // flat in z to match it.
    const TSolverElement element =
        PlateElement(2, TBox3D(TPoint3D{0, 0, 0}, TPoint3D{0.01, 0.01, 0}));
    const std::string text = SolverLines(contact, &element, &m_document);
    EXPECT_EQ(LineOf(text, "type_PLATE"), "       2               type_PLATE");
    EXPECT_EQ(LineOf(text, "rgh1_PLATE"), "  1.000000000E-03      rgh1_PLATE");
    EXPECT_EQ(LineOf(text, "emiss2_PLATE"), "  9.000000000E-01      emiss2_PLATE");
    EXPECT_EQ(LineOf(text, "#0: PLT.Temperature.T"),
              "  0.000000000E+00      #0: PLT.Temperature.T");
    // All three conductivities are the one effective value.
    const std::string normal = LineOf(text, "lam_PLATE").substr(0, 17);
    // The first 17 characters are the number field, two blanks and fifteen digits and signs, as in
    // "  1.000000000E-03". Cutting there leaves out the keys, which differ.
    EXPECT_EQ(LineOf(text, "lam_PLATE_X").substr(0, 17), normal);
    EXPECT_EQ(LineOf(text, "lam_PLATE_Y").substr(0, 17), normal);
}

// A relative name is joined to the project folder, with ".." resolved and backslashes turned into
// slashes: ../part.hcc in /work/project/ becomes /work/part.hcc. An absolute name ignores the
// folder. Without a name the line is still written, but empty, and does not show the folder.
TEST_F(PropsSolverInputTest, SubmodelWritesItsFilePathFromTheProjectFolder)
{
    const struct
    {
        const char* name;
        const char* folder;
        const char* stored;
        const char* written;
    } cases[] = {
        {"relative", "/work/project/", "sub/part.hcc", "/work/project/sub/part.hcc"},
        {"a level up", "/work/project/", "../part.hcc", "/work/part.hcc"},
        {"written on Windows", "/work/project/", "sub\\part.hcc", "/work/project/sub/part.hcc"},
        {"absolute", "/work/project/", "/data/part.hcc", "/data/part.hcc"},
        {"never saved", "", "part.hcc", "part.hcc"},
        {"no name", "/work/project/", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_document.m_folder = c.folder;
        CProps_SMO submodel;
        submodel.SetFileName(c.stored);
        EXPECT_EQ(SolverLines(submodel, nullptr, &m_document), std::string(c.written) + "\n");
    }
    // Without a document there is no folder to start from, so the name is written as stored, just
    // as for a project never saved.
    CProps_SMO submodel;
    submodel.SetFileName("part.hcc");
    EXPECT_EQ(SolverLines(submodel, nullptr, nullptr), "part.hcc\n");
}

// Drives the table writer directly, without a property set, because it needs a key longer than
// those the sets use in this file.
TEST(CSolverTableWriterImpl, LabelsAreCutToTheSolversLength)
{
    TempFolder folder;
    const std::string path = folder / "table.txt";
    const std::string longKey(80, 'k');
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CSolverTableWriterImpl writer(file, {"n", longKey.c_str(), "v"}, 1.0, 2.0);
        writer.BeginPoints(1);
        // The label takes its number from the index passed in, 12, although a single point was
        // announced. The 0.5 is written unchanged, while the 3.0 comes out as 5.0 through the two
        // numbers given to the constructor.
        writer.WritePoint(12, 0.5, 3.0);
        file.Close();
    }
    // The limit of 64 counts the prefix as well: "#12: " takes 5 characters, which leaves 59 of
    // the 80 letters. The short key on the next line stays whole.
    const std::string label = ("#12: " + longKey).substr(0, 64);
    EXPECT_EQ(ReadTextFile(path), "       1               n\n"
                                  "  5.000000000E-01      " +
                                      label +
                                      "\n"
                                      "  5.000000000E+00      #12: v\n");
}

TEST_F(PropsSolverInputTest, FanTypeAndFlowTableByHowTheFlowIsGiven)
{
    CProps_FAN fan;
    CProps_FANx::TValues& values = fan.Values();
    // The fan holds a pressure curve and a time table at once, both switched on, so the chosen
    // input has to decide which one is written. Each starts at 0, and the key, dP or Time, tells
    // them apart.
    values.m_flowDp.SetIndependentValue(0.01);
    values.m_flowDp.SetDependenceFunc(MakeFunc({{0.0, 0.02}, {50.0, 0.0}}).Get());
    ASSERT_TRUE(values.m_flowDp.SetDependent(true));
    values.m_flowTransient.SetDependenceFunc(MakeFunc({{0.0, 0.01}, {5.0, 0.03}}).Get());
    ASSERT_TRUE(values.m_flowTransient.SetDependent(true));
    struct TCase
    {
        int input, spec;
        const char* type;
        const char* table;
    } const cases[] = {
        {CProps_FANx::FLOW_INPUT_RATE, CProps_FANx::FLOW_SPEC_CONSTANT,
         "       2               Type_FAN", "       0               FAN.FlowRate.numPoints\n"},
        {CProps_FANx::FLOW_INPUT_RATE, CProps_FANx::FLOW_SPEC_CURVE,
         "       3               Type_FAN",
         "       2               FAN.FlowRate.numPoints\n"
         "  0.000000000E+00      #0: FAN.FlowRate.dP\n"},
        {CProps_FANx::FLOW_INPUT_RATE, CProps_FANx::FLOW_SPEC_TIME,
         "       6               Type_FAN",
         "       2               FAN.FlowRate.numPoints\n"
         "  0.000000000E+00      #0: FAN.FlowRate.Time\n"},
        {CProps_FANx::FLOW_INPUT_VELOCITY, CProps_FANx::FLOW_SPEC_CURVE,
         "       1               Type_FAN", "       0               FAN.FlowRate.numPoints\n"},
        {CProps_FANx::FLOW_INPUT_RESTART, CProps_FANx::FLOW_SPEC_CONSTANT,
         "       7               Type_FAN",
         "       2               FAN.FlowRate.numPoints\n"
         "  0.000000000E+00      #0: FAN.FlowRate.Time\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.input << " " << c.spec);
        // Mind the names: the FLOW_INPUT value goes into m_nFlowSpec and the FLOW_SPEC value into
        // m_nFlowType.
        values.m_nFlowSpec = c.input;
        values.m_nFlowType = c.spec;
        const std::string text = SolverLines(fan, nullptr, &m_document);
        EXPECT_EQ(LineOf(text, "Type_FAN"), c.type);
        EXPECT_NE(text.find(c.table), std::string::npos) << text;
    }
}

TEST_F(PropsSolverInputTest, FanSwirlDirectionAndGauges)
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Model"));
    CGroupObj* box = MakeNode<CGroupObj>("Box");
    root->AddChild(box);
    CCompObj* fanNode = MakeNode<CCompObj>("Fan");
    box->AddChild(fanNode);
    m_document.m_pModelRoot = root.Get();

    CProps_FAN fan;
    CProps_FANx::TValues& values = fan.Values();
    values.m_dAngularVelocity = 200.0;
    // Acts as a percentage: 200 * 5 / 100 gives the omega of 10.
    values.m_dSlipFactor = 5.0;
    // Written in the same cyclic order as the plate's conductivities: for a normal along y, first
    // the y part 0.6, then z 0.8, then x 0.
    values.m_flowDirection = TPoint3D{0.0, 0.6, 0.8};
    // A gauge is stored by its bare name. The line puts the path of the fan's parent group in
    // front, /Box here; the tree holds no such gauge nodes, so the path does not depend on finding
    // them.
    values.m_gauges.Add("Gauge 1");
    values.m_gauges.Add("Gauge 2");
    TSolverElement element = PlateElement(1);
    // Gives the writer the fan's place in the tree, from which it gets the group's path.
    element.component = fanNode;
    const std::string text = SolverLines(fan, &element, &m_document);
    EXPECT_EQ(LineOf(text, "omega"), "  1.000000000E+01      omega");
    EXPECT_NE(text.find("  6.000000000E-01      FlowDir_Norm\n"
                        "  8.000000000E-01      FlowDir_Z\n"
                        "  0.000000000E+00      FlowDir_X\n"),
              std::string::npos)
        << text;
    // A fan inside the model has no outside air: both of its tables are the point (0, 0).
    EXPECT_EQ(LineOf(text, "#0: FAN.AmbTemperature.T"),
              "  0.000000000E+00      #0: FAN.AmbTemperature.T");
    const std::string gauges = "       2               nGauges_FAN\n"
                               " /Box/Gauge 1\n"
                               " /Box/Gauge 2\n";
    // The gauge list ends the output, so it is compared with the tail; the size check keeps the
    // subtraction from wrapping.
    ASSERT_GE(text.size(), gauges.size());
    EXPECT_EQ(text.substr(text.size() - gauges.size()), gauges);
}

TEST_F(PropsSolverInputTest, VentResistanceByType)
{
    CProps_EVT vent;
    CProps_EVT::TValues& values = vent.Values();
    // Each resistance type reads its own group of fields, and all groups are filled with different
    // numbers, so a value taken from the wrong group is visible.
    values.libOpenRatio = 0.18;
    values.libPressureDrop = 30.0;
    values.libVelocity = 1.5;
    values.customOpenRatio = 0.4;
    // With 1 the custom filter is given by a pressure drop and a velocity, here 2 and 3; with 0 it
    // is given by a flow curve, as in the custom filter test below.
    values.customInput = 1;
    values.customPressureDrop = 2.0;
    values.customVelocity = 3.0;
    values.expertOpenRatio = 0.7;
    values.inertialResistance = 1500.0;
    // Used together with the inertial resistance by the coefficients type alone. That type writes
    // the velocity point as (0, 0), while the two filter types write 0 for both coefficients.
    values.permeability = 1e9;
    struct TCase
    {
        int type;
        const char* kappa;
        const char* cFlt;
        const char* kFlt;
        const char* velocity;
    } const cases[] = {
        {RESISTANCE_LIBRARY_FILTER, "  1.800000000E-01      kappa_VENT",
         "  0.000000000E+00      cFlt_PERF", "  0.000000000E+00      kFlt_PERF",
         "  3.000000000E+01      #0: VENT.Velocity.dP\n"
         "  1.500000000E+00      #0: VENT.Velocity.V\n"},
        {RESISTANCE_CUSTOM_FILTER, "  4.000000000E-01      kappa_VENT",
         "  0.000000000E+00      cFlt_PERF", "  0.000000000E+00      kFlt_PERF",
         "  2.000000000E+00      #0: VENT.Velocity.dP\n"
         "  3.000000000E+00      #0: VENT.Velocity.V\n"},
        {RESISTANCE_COEFFICIENTS, "  7.000000000E-01      kappa_VENT",
         "  1.500000000E+03      cFlt_PERF", "  1.000000000E+09      kFlt_PERF",
         "  0.000000000E+00      #0: VENT.Velocity.dP\n"
         "  0.000000000E+00      #0: VENT.Velocity.V\n"},
        {9, "  5.000000000E-01      kappa_VENT", "  0.000000000E+00      cFlt_PERF",
         "  5.000000000E-01      kFlt_PERF",
         "  5.000000000E-01      #0: VENT.Velocity.dP\n"
         "  5.000000000E-01      #0: VENT.Velocity.V\n"},
    };
    // The last case, 9, is a type without a meaning of its own: it is still written as it stands,
    // with 0.5 for the open ratio, kFlt and the velocity point, and 0 for cFlt.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        values.type = c.type;
        const std::string text = SolverLines(vent, nullptr, &m_document);
        EXPECT_EQ(LineOf(text, "kappa_VENT"), c.kappa);
        // The key "type" stands alone on its line; LineOf matches whole keys, so longer keys that
        // begin with type_ do not get in the way.
        EXPECT_EQ(LineOf(text, "type"), FormatString("%8d               type", c.type).GetString());
        EXPECT_EQ(LineOf(text, "cFlt_PERF"), c.cFlt);
        EXPECT_EQ(LineOf(text, "kFlt_PERF"), c.kFlt);
        EXPECT_NE(text.find(c.velocity), std::string::npos) << text;
    }
}

// A custom filter given by a flow curve is written as velocity: the flow rates over the
// component's face.
TEST_F(PropsSolverInputTest, CustomFilterCurveIsWrittenAsVelocity)
{
    ObjRefHolder<CCompObj> component(MakeNode<CCompObj>("Vent"));
    component->SetGeometry(CreateCompGeom(GEOM_RECT));
    // The face is 0.1 * 0.2 = 0.02, so the flow rates 0.02 and 0.04 become velocities 1 and 2. The
    // pressures 10 and 40 stay as they are.
    component->SetSize(TPoint3D{0.1, 0.2, 0.0});
    TSolverElement element;
    // The area has to come from the component, as the element's own box is left at its default.
    element.component = component.Get();

    CProps_PPR resistance;
    CProps_PPR::TValues& values = resistance.Values();
    values.type = RESISTANCE_CUSTOM_FILTER;
    // Selects the flow curve instead of the pair of pressure drop and velocity.
    values.customInput = 0;
    values.customFlowRate.SetDependenceFunc(MakeFunc({{10.0, 0.02}, {40.0, 0.04}}).Get());
    ASSERT_TRUE(values.customFlowRate.SetDependent(true));
    const std::string text = SolverLines(resistance, &element, &m_document);
    EXPECT_NE(text.find("       2               PERF.Velocity.numPoints\n"
                        "  1.000000000E+01      #0: PERF.Velocity.dP\n"
                        "  1.000000000E+00      #0: PERF.Velocity.V\n"
                        "  4.000000000E+01      #1: PERF.Velocity.dP\n"
                        "  2.000000000E+00      #1: PERF.Velocity.V\n"),
              std::string::npos)
        << text;
}

// The pin fin model is asked first: when it is on, the pin kind gives type 3 or 4 and the thermal
// type is not used. When it is off, the pin kind is ignored, as the third case shows, and the
// thermal type decides. An unknown thermal type, 5, writes no type line at all, which LineOf
// reports as an empty string.
TEST_F(PropsSolverInputTest, PorousVolumeTypeFromPinsThenThermalType)
{
    CProps_PVR volume;
    CProps_PVR::TValues& values = volume.Values();
    struct TCase
    {
        int pinModel, pinKind, thermal;
        const char* line;
    } const cases[] = {
        {1, 1, CProps_PVR::THERMAL_CONDUCTING, "       3               type_POROUS"},
        {1, 0, CProps_PVR::THERMAL_CONDUCTING, "       4               type_POROUS"},
        {0, 1, CProps_PVR::THERMAL_FIXED_TEMPERATURE, "       1               type_POROUS"},
        {0, 0, CProps_PVR::THERMAL_CONDUCTING, "       2               type_POROUS"},
        {0, 0, 5, ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pinModel << c.pinKind << c.thermal);
        values.pinFinModel = c.pinModel;
        values.pinFinKind = c.pinKind;
        values.thermalType = c.thermal;
        EXPECT_EQ(LineOf(SolverLines(volume, nullptr, &m_document), "type_POROUS"), c.line);
    }
}

// The volume's axes are its component's, turned into the model's by the placement: a quarter
// turn about z puts local x on model y and local y on model -x.
TEST_F(PropsSolverInputTest, PorousVolumeAxesFollowThePlacement)
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Model"));
    CCompObj* node = MakeNode<CCompObj>("Porous");
    // Axis 2 is z, turned by one quarter.
    node->GetTransform().RotateQuarterTurns(2, 1);
    root->AddChild(node);
    m_document.m_pModelRoot = root.Get();
    TSolverElement element;
    element.component = node;

    CProps_PVR volume;
    volume.Values().type = CProps_PVR::TYPE_LIBRARY_FILTER;
    volume.Values().libFlowAxis = 0;
    const std::string turned = SolverLines(volume, &element, &m_document);
    // Solver axes count from 1 where ours count from 0: the flow runs along local x, which the
    // turn puts on model y, and y is written as 2.
    EXPECT_EQ(LineOf(turned, "direction"), "       2               direction");
    // The sign gives the side and the number the axis, so -3 is the side facing -z. A turn about z
    // leaves that side where it was.
    EXPECT_EQ(LineOf(turned, "baseSide_POROUS"), "      -3               baseSide_POROUS");
    EXPECT_EQ(LineOf(turned, "lwDir_POROUS"), "       1               lwDir_POROUS");

    // Adds half a turn about x, which reverses z, so the base side changes from -3 to 3. The
    // element points to the same node, so the second call sees the new placement without further
    // setup.
    node->GetTransform().RotateQuarterTurns(0, 2);
    const std::string upsideDown = SolverLines(volume, &element, &m_document);
    EXPECT_EQ(LineOf(upsideDown, "baseSide_POROUS"), "       3               baseSide_POROUS");
}

TEST_F(PropsSolverInputTest, PlateInsidePorousVolumeTakesTheTableMaximum)
{
    CProps_PVR volume;
    CProps_PVR::TValues& values = volume.Values();
    values.conductivity[0] = 1.0;
    values.conductivity[1] = 2.0;
    values.conductivity[2] = 3.0;
    values.emissivity = 0.4;
    const TSolverElement element = PlateElement(0);
    // SolverLines cannot serve here, as it calls WriteSolverInput and this test needs the separate
    // plate call. Every call gets a new folder and file, so the second text holds nothing of the
    // first.
    const auto platesLines = [&]
    {
        TempFolder folder;
        const std::string path = folder / "plate.txt";
        CStdioFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        volume.WritePorousPlateSolverInput(file, &element, &m_document);
        // Needed before the read: unlike in SolverLines, the file object is still alive when the
        // text is read back.
        file.Close();
        return ReadTextFile(path);
    };
    std::string text = platesLines();
    // With the normal along x, the constants go out per axis: 1 under the plain key and 2 under
    // the y key.
    EXPECT_EQ(LineOf(text, "lam_PLATE"), "  1.000000000E+00      lam_PLATE");
    EXPECT_EQ(LineOf(text, "lam_PLATE_Y"), "  2.000000000E+00      lam_PLATE_Y");
    EXPECT_EQ(LineOf(text, "emiss2_PLATE"), "  4.000000000E-01      emiss2_PLATE");
    EXPECT_EQ(LineOf(text, "h_PLATE"), "  1.000000000E-03      h_PLATE");

    // Once a table is switched on, its largest value, 8 out of 5 and 8, replaces all three
    // constants, whichever axis a key stands for.
    values.conductivityTable.SetDependenceFunc(MakeFunc({{300.0, 5.0}, {400.0, 8.0}}).Get());
    ASSERT_TRUE(values.conductivityTable.SetDependent(true));
    text = platesLines();
    for (const char* key : {"lam_PLATE", "lam_PLATE_Y", "lam_PLATE_Z"})
        EXPECT_EQ(LineOf(text, key), std::string("  8.000000000E+00      ") + key);
}

// The toolkit may put the process into a locale with a decimal comma; the solver reads only
// points.
TEST_F(PropsSolverInputTest, NumbersKeepTheDecimalPointUnderAnyLocale)
{
    CProps_PLT plate;
    // Gives 6.85 above the default ambient. The fraction is not zero, though the separator would
    // show in any case: a comma locale would print 6,850000000E+00.
    plate.GetFixedTemperature().SetIndependentValue(300.0);
    const TSolverElement element = PlateElement(2);
    // Must stay in scope until the lines are written, as the check means something only while the
    // comma locale is in force.
    const CDecimalCommaLocale comma;
    // Without such a locale the numbers would have a point anyway, and the test would pass without
    // having tried anything; it is reported as skipped instead.
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    EXPECT_EQ(LineOf(SolverLines(plate, &element, &m_document), "#0: PLT.Temperature.T"),
              "  6.850000000E+00      #0: PLT.Temperature.T");
}
