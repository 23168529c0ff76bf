// Tests of the plot-file reader on files of the shared writer: what a small file reads back,
// the header's refusals, a file cut short, the encodings of the file's records, and the code
// of each kind of damage.
#include "viewer/reader/PlotFileReader.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileTestSupport.h"

#include "viewer/reader/IPlotLoadProgress.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace plotfile_test;

namespace
{

// Feeds encoded plot files to the reader and inspects what is left in `data` and which message
// boxes appeared. A test builds a model, encodes it, often patches or cuts the bytes, and then
// loads them through Open, which shows messages, or through ReadBytes, which yields the error
// code. One `data` serves all loads of a test, so a later load must also replace or clear what an
// earlier one left.
class PlotFileReaderTest : public ::testing::Test
{
protected:
    // The tests compare message texts literally, so the string table must be chosen before the
    // first load.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    void SetUp() override
    {
        folder = temp.Path();
        // The units are filled before any load because model parameters look up their unit kinds
        // by name in this table.
        units.SetDefaults();
        data.m_units = &units;
    }

    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned. Opening truncates, so a repeated call with the default name
    // replaces the previous file.
    std::string WriteFile(const std::string& bytes, const char* name = "run.plt")
    {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    /// Opens the bytes as a file the way the viewer does; the message boxes it showed are in
    /// `ui`.
    bool Open(const std::string& bytes)
    {
        // Clearing the recorded boxes first makes Messages report this load alone, which the loops
        // over several damaged files rely on.
        ui.Reset();
        return OpenPlotFile(data, WriteFile(bytes));
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CScriptedUiService::TBox& box : ui.GetBoxes())
            texts.push_back(box.text.str());
        return texts;
    }

    // The order of these members matters, since they are destroyed in reverse. `data` holds a
    // pointer to `units`, and `registration` refers to `ui`, so each must be declared after what
    // it refers to. The folder comes first and therefore outlives the loaded data.
    TempFolder temp{"plotfile"};
    std::filesystem::path folder;
    CUnitsTable units;
    CPlotFileData data;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
};

// Comparing the whole list with this one entry checks both the text and that exactly one box was
// shown.
const std::vector<std::string> kInvalidFile = {"Invalid Quenvale file format"};

} // namespace

// Checks each part of the loaded data on an undamaged file, as the baseline for the tests that
// change one thing in the same model.
TEST_F(PlotFileReaderTest, SmallFileReadsBack)
{
    ASSERT_TRUE(Open(CPlotFileWriter::Encode(SmallModel())));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(data.GetFileVersion(), 14);
    ASSERT_EQ(data.m_scalars.size(), 1u);
    const CSVarDescriptor& t = *data.m_scalars[0];
    EXPECT_EQ(t.m_name, "T");
    EXPECT_EQ(t.m_title, "Temperature");
    EXPECT_EQ(t.m_unitKind, 19);
    EXPECT_EQ(t.m_flags, 7u);
    EXPECT_TRUE(data.m_vectors.empty());
    ASSERT_TRUE(data.m_rootGrid);
    const CGrid& grid = *data.m_rootGrid;
    EXPECT_EQ(grid.GetLineCount(0), 3);
    EXPECT_EQ(grid.GetLineCount(1), 3);
    EXPECT_EQ(grid.GetLineCount(2), 4);
    EXPECT_EQ(grid.GetAxis(0)[1], 0.5);
    EXPECT_TRUE(data.m_components.empty());
    ASSERT_EQ(data.GetTimeStepCount(), 1);
    EXPECT_EQ(data.GetTimeStep(0)->m_time, 0.5);
    // A step index outside 0 to count - 1, on either side, gives null instead of failing.
    EXPECT_EQ(data.GetTimeStep(1), nullptr);
    EXPECT_EQ(data.GetTimeStep(-1), nullptr);
    EXPECT_EQ(data.m_currentStep, 0);
    ASSERT_TRUE(data.m_fields);
    // A field block is looked up by the addresses of its variable and its grid, so the descriptor
    // must be the one held in `data`, not an equal copy.
    const CScalarFieldBlock* block = data.m_fields->FindBlock(&t, &grid);
    ASSERT_TRUE(block);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(block->At(i, j, k), 300 + i + 10 * j + 100 * k);
    // The model has an empty report, and for that no report file is created.
    EXPECT_EQ(data.m_reportFile, nullptr);
}

// Values run along x first, then y, then z. With three x lines, index 5 is 2 + 3 * 1, which is
// node (2, 1, 0). Its neighbour (1, 1, 0) keeps 300 + 1 + 10 = 311, so the replacement touches one
// value only.
TEST_F(PlotFileReaderTest, ValuesThatAreNotNumbersBecomeZero)
{
    TPlotFileModel model = SmallModel();
    model.steps[0].fields[0].blocks[0].values[5] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(Open(CPlotFileWriter::Encode(model)));
    const CScalarFieldBlock* block =
        data.m_fields->FindBlock(data.m_scalars[0].get(), data.m_rootGrid.get());
    EXPECT_EQ(block->At(2, 1, 0), 0.0);
    EXPECT_EQ(block->At(1, 1, 0), 311.0);
}

// Damage to the header or to the only step's values refuses the whole file with one message and
// leaves no variable, grid or field behind, even though the header and grids were readable in the
// last two cases.
TEST_F(PlotFileReaderTest, DamagedHeaderOrValuesLoadNothing)
{
    const std::string good = CPlotFileWriter::Encode(SmallModel());
    // The values of the one field, then the monitor-point count.
    const std::size_t fieldStart = good.size() - 4 - 36 * 4;
    struct TCase
    {
        const char* name;
        std::string bytes;
    };
    // The byte-order mark and the version are patched as a pair so that the match is the header's.
    // Version 15 is just past the newest accepted, 14, and 0 just before the oldest, 1. The last
    // two cuts differ on purpose: 17 bytes end inside the fifth float, while 12 bytes end exactly
    // after a row of three floats, where no single number is torn.
    const TCase cases[] = {
        {"newer version", Patch(good, Int(0x04030201) + Int(14), Int(0x04030201) + Int(15))},
        {"version 0", Patch(good, Int(0x04030201) + Int(14), Int(0x04030201) + Int(0))},
        {"wrong magic", "Quenvalf" + good.substr(8)},
        {"magic cut short", good.substr(0, 5)},
        {"other byte order", Patch(good, Int(0x04030201), Int(0x01020304))},
        {"cut inside the values", good.substr(0, fieldStart + 17)},
        {"cut at the end of a row", good.substr(0, fieldStart + 12)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Open(c.bytes));
        EXPECT_EQ(Messages(), kInvalidFile);
        EXPECT_EQ(data.GetTimeStepCount(), 0);
        EXPECT_TRUE(data.m_scalars.empty());
        EXPECT_FALSE(data.m_rootGrid);
        EXPECT_FALSE(data.m_fields);
    }
}

// When the file ends before the first step is complete, there is no earlier step to fall back on,
// so the load fails instead of giving an empty result.
TEST_F(PlotFileReaderTest, FileCutInTheFirstStepLoadsNothingAndSaysSo)
{
    const std::string good = CPlotFileWriter::Encode(SmallModel());
    // The step count; step 0: time, parameter count, field count, variable, block count,
    // grid, values, monitor-point count.
    const std::size_t stepStart = good.size() - 7 * 4 - 36 * 4 - 4;
    // With seven integers and floats of four bytes from the step count to the grid id, the cuts
    // fall two bytes before the step count, inside it, inside the time and inside the parameter
    // count.
    for (const std::size_t cut : {stepStart - 2, stepStart + 2, stepStart + 6, stepStart + 10})
    {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(Open(good.substr(0, cut)));
        EXPECT_EQ(Messages(), kInvalidFile);
        EXPECT_EQ(data.GetTimeStepCount(), 0);
    }
}

// Where the file ends decides the outcome: an end in a later step's time counts as the end of the
// steps, but an end inside that step's values is an error that discards the earlier steps too.
TEST_F(PlotFileReaderTest, FileCutInALaterStepKeepsTheStepsBeforeIt)
{
    TPlotFileModel model = SmallModel();
    for (int s = 1; s < 3; ++s)
    {
        TPlotStep step = model.steps[0];
        step.time = 0.5f + static_cast<float>(s);
        // Each step gets its own base, 300, 1300 and 2300, so that the value at node (0, 0, 0)
        // tells which step's field is loaded.
        step.fields[0].blocks[0].values = NodeValues(3, 3, 4, 300.0f + 1000.0f * s);
        model.steps.push_back(step);
    }
    const std::string good = CPlotFileWriter::Encode(model);
    // A step takes six leading numbers, 36 values and the monitor-point count: 24 + 144 + 4 = 172
    // bytes. The step count is not among them, as it stands once before the first step.
    const std::size_t stepBytes = 6 * 4 + 36 * 4 + 4;
    const std::size_t third = good.size() - stepBytes;
    // A cut in the third step's time: two steps, step 0 current with its own values.
    ASSERT_TRUE(Open(good.substr(0, third + 2)));
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(data.GetTimeStepCount(), 2);
    EXPECT_EQ(data.GetTimeStep(1)->m_time, 1.5);
    EXPECT_EQ(data.m_currentStep, 0);
    ASSERT_TRUE(data.m_fields);
    EXPECT_EQ(data.m_fields->FindBlock(data.m_scalars[0].get(), data.m_rootGrid.get())->At(0, 0, 0),
              300);
    // A cut inside its values: error 1, nothing loaded.
    EXPECT_FALSE(Open(good.substr(0, good.size() - 7)));
    EXPECT_EQ(Messages(), kInvalidFile);
    EXPECT_EQ(data.GetTimeStepCount(), 0);
}

// A string read with the wrong padding would shift everything after it. Lengths 0 to 8 meet each
// remainder modulo four at least twice, and the second string of each variable is one character
// longer, so neighbouring strings need different padding.
TEST_F(PlotFileReaderTest, PaddedStringsOfEveryLength)
{
    TPlotFileModel model = SmallModel();
    const std::vector<std::string> names = {"",      "a",      "ab",      "abc",     "abcd",
                                            "abcde", "abcdef", "abcdefg", "abcdefgh"};
    for (const std::string& name : names)
        model.variables.push_back({name, name + "!", 3, 0, 3, {0, 0, 0}});
    model.title = "run";
    ASSERT_TRUE(Open(CPlotFileWriter::Encode(model)));
    ASSERT_EQ(data.m_scalars.size(), names.size() + 1);
    // The offset of one skips the variable T that the small model already has. These names are not
    // known to the reader, so their titles equal the names.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(data.m_scalars[i + 1]->m_title, names[i]);
    // The flags follow the last variable's strings, so a correct 3 here shows that the reading was
    // still in step after all the padding.
    EXPECT_EQ(data.m_scalars.back()->m_flags, 3u);
}

// In memory the name is UTF-8, with two bytes for the degree sign, while on disk it takes one. The
// stored length must count the bytes on disk: 2, not 3.
TEST_F(PlotFileReaderTest, TextsAreWindows1252OnDisk)
{
    TPlotFileModel model = SmallModel();
    model.variables.push_back({"\xc2\xb0"
                               "C",
                               "",
                               3,
                               0,
                               3,
                               {0, 0, 0}}); // a degree sign
    const std::string bytes = CPlotFileWriter::Encode(model);
    // The literal is split because a hex escape takes as many hex digits as follow, and the letter
    // C would otherwise become part of it.
    EXPECT_NE(bytes.find(Int(2) + "\xb0"
                                  "C"),
              std::string::npos);
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(data.m_scalars[1]->m_name, "\xc2\xb0"
                                         "C");
}

// A zero or negative length means an empty reserved block, and reading goes on right after the
// length. A positive length is skipped, unless it exceeds the bytes left.
TEST_F(PlotFileReaderTest, ReservedBlockOfEachSign)
{
    TPlotFileModel model = SmallModel();
    model.reserved = "RSVD";
    const std::string bytes = CPlotFileWriter::Encode(model);
    const std::string marked = Int(4) + "RSVD";
    for (const std::int32_t count : {-4, -3, -1, 0})
    {
        SCOPED_TRACE(count);
        // The four bytes of content are removed together with the old length, so a reader that
        // skipped bytes for a negative length would lose its place.
        EXPECT_TRUE(Open(Patch(bytes, marked, Int(count))));
    }
    EXPECT_TRUE(Open(bytes));
    // A length of 1 GiB with only the original four bytes behind it must end as a short read.
    EXPECT_EQ(ReadBytes(data, Patch(bytes, marked, Int(1 << 30) + "RSVD")), kPltShortRead);
}

// V_x is a known name and is renamed to Vx with a title of its own. A file variable already called
// Vx is not known: it keeps its name, which may then occur twice, and has unit kind -1. For an
// unknown name with a comma, the part before the comma becomes the name and the full text the
// title.
TEST_F(PlotFileReaderTest, KnownAndUnknownVariableNames)
{
    TPlotFileModel model = SmallModel();
    for (const char* name : {"V_x", "V_y", "V_z", "Vx", "h, W/m2K"})
        model.variables.push_back({name, "", 1, 0, 3, {0, 0, 0}});
    // Vector components are numbered from 1 in the file. T is 1, so 2, 3 and 4 mean the scalars at
    // indices 1, 2 and 3 in `m_scalars`.
    model.variables.push_back({"V", "", 1, 1, 3, {2, 3, 4}});
    model.variables.push_back({"W", "", 1, 1, 3, {4, 3, 2}});
    ASSERT_TRUE(Open(CPlotFileWriter::Encode(model)));
    ASSERT_EQ(data.m_scalars.size(), 6u);
    EXPECT_EQ(data.m_scalars[1]->m_name, "Vx");
    EXPECT_EQ(data.m_scalars[1]->m_title, "Velocity (x)");
    EXPECT_EQ(data.m_scalars[4]->m_name, "Vx");
    EXPECT_EQ(data.m_scalars[4]->m_unitKind, -1);
    EXPECT_EQ(data.m_scalars[5]->m_name, "h");
    EXPECT_EQ(data.m_scalars[5]->m_title, "h, W/m2K");
    ASSERT_EQ(data.m_vectors.size(), 2u);
    const CVVarDescriptor& v = *data.m_vectors[0];
    EXPECT_EQ(v.m_title, "Velocity");
    EXPECT_EQ(v.m_fluxNames[1], "Volumetric Flow Rate");
    EXPECT_EQ(v.m_components[0], data.m_scalars[1].get());
    EXPECT_EQ(v.m_components[2], data.m_scalars[3].get());
    const CVVarDescriptor& w = *data.m_vectors[1];
    EXPECT_EQ(w.m_fluxNames[0], "Flux W");
    // W lists its components in reverse as 4, 3, 2, so its first is the scalar at index 3. This
    // shows that the order in the file is kept.
    EXPECT_EQ(w.m_components[0], data.m_scalars[3].get());
}

// Both children are kept in the tree, but the id 7 then refers to the second one only.
TEST_F(PlotFileReaderTest, TwoGridsOfOneIdTheLaterTakesTheId)
{
    TPlotFileModel model = SmallModel();
    TPlotGrid child;
    child.parentId = 1;
    child.id = 7;
    child.axes = {std::vector<float>{0.0f, 0.25f, 0.5f}, std::vector<float>{0.0f, 1.0f},
                  std::vector<float>{0.0f, 1.0f}};
    model.grids.push_back(child);
    child.axes[0] = {0.5f, 0.75f, 1.0f};
    model.grids.push_back(child);
    TPlotComponentRecord block;
    block.gridId = 7;
    block.name = "block";
    block.box = {1, 2, 1, 2, 1, 2};
    model.components.push_back(block);
    // The first grid of id 7 can no longer be named: its field blocks are missing.
    model.steps[0].fields[0].blocks.push_back({7, NodeValues(3, 2, 2, 0)});
    // The one block for id 7 goes to the second child. The first child is left without a block,
    // and a field must cover each grid, so the file is refused.
    EXPECT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), kPltBadField);
    // Without any fields the file is valid, and the component's grid can be checked. No field
    // container is made in that case.
    model.steps[0].fields.clear();
    ASSERT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), 0);
    ASSERT_EQ(data.m_rootGrid->GetChildren().GetCount(), 2);
    ASSERT_EQ(data.m_components.size(), 1u);
    EXPECT_EQ(data.m_components[0]->GetGrid(), data.m_rootGrid->GetChildren()[1]);
    EXPECT_FALSE(data.m_fields);
}

// The type numbers in the file differ from those in memory and pass through a mapping. The file
// types 22, 99 and -1 become type 0, and the load still succeeds.
TEST_F(PlotFileReaderTest, ComponentFileTypes)
{
    const std::pair<int, int> types[] = {{0, 6},   {3, 9},  {8, 2},  {14, 15},
                                         {21, 22}, {22, 0}, {99, 0}, {-1, 0}};
    TPlotFileModel model = SmallModel();
    for (const auto& [fileType, type] : types)
    {
        TPlotComponentRecord record;
        record.fileType = fileType;
        // Naming each component after its file type shows that the components keep the file's
        // order and that each type stays with its own record.
        record.name = std::to_string(fileType);
        record.gridId = 1;
        model.components.push_back(record);
    }
    ASSERT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), 0);
    ASSERT_EQ(data.m_components.size(), std::size(types));
    for (std::size_t c = 0; c < std::size(types); ++c)
    {
        SCOPED_TRACE(types[c].first);
        EXPECT_EQ(data.m_components[c]->GetType(), types[c].second);
        EXPECT_EQ(data.m_components[c]->GetName(), std::to_string(types[c].first));
    }
}

// The parameter kinds 0 to 3 become scalar, integer, vector and string objects. A named unit that
// the units table lacks makes the reader drop the parameter, while an empty unit is accepted.
TEST_F(PlotFileReaderTest, ModelParameters)
{
    TPlotFileModel model = SmallModel();
    TPlotModelParam unknown = Param("gone", "Furlongs per Fortnight", 0);
    unknown.real = 2.5f;
    TPlotModelParam power = Param("power", "Power", 0);
    power.real = 12.5f;
    TPlotModelParam count = Param("count", "", 1);
    count.integer = 42;
    TPlotModelParam gravity = Param("gravity", "Acceleration", 2);
    gravity.vector = {0.0f, -9.75f, 0.0f};
    TPlotModelParam text = Param("solver", "", 3);
    text.text = "steady";
    model.steps[0].params = {unknown, power, count, gravity, text};
    ASSERT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), 0);
    // Five parameters are written and four kept. The dropped one stands first, so the others come
    // out right only if its value was still read past.
    ASSERT_EQ(data.m_modelParams.size(), 4u);
    const auto* p = dynamic_cast<const CScalarModelParam*>(data.m_modelParams[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_name, "power");
    EXPECT_EQ(p->m_unitKind, 14);
    EXPECT_EQ(p->m_value, 12.5);
    const auto* count_ = dynamic_cast<const CIntModelParam*>(data.m_modelParams[1].get());
    ASSERT_NE(count_, nullptr);
    EXPECT_EQ(count_->m_value, 42);
    EXPECT_EQ(count_->m_unitKind, -1);
    const auto* vector = dynamic_cast<const CVectorModelParam*>(data.m_modelParams[2].get());
    ASSERT_NE(vector, nullptr);
    // The sample values, such as -9.75 and 12.5, have exact float forms, so they can be compared
    // for equality after widening to double.
    EXPECT_EQ(vector->m_value[1], -9.75);
    EXPECT_EQ(vector->m_unitKind, 0);
    const auto* solver = dynamic_cast<const CStringModelParam*>(data.m_modelParams[3].get());
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->m_value, "steady");
}

// Each case applies one change to a fresh small model and names the code the reader must return.
// The `change` functions capture nothing, as they are stored as plain function pointers.
TEST_F(PlotFileReaderTest, ErrorCodes)
{
    struct TCase
    {
        const char* name;
        int code;
        void (*change)(TPlotFileModel&);
    };
    const TCase cases[] = {
        {"variable kind 2", kPltBadVariable, [](TPlotFileModel& m) { m.variables[0].kind = 2; }},
        {"vector of two components", kPltBadVariable,
         [](TPlotFileModel& m) {
             m.variables.push_back({"V", "", 1, 1, 2, {1, 1, 1}});
         }},
        {"vector naming a scalar read after it", kPltBadVariable,
         [](TPlotFileModel& m)
         {
             // Only T comes before this vector, so component 2 does not name a scalar that has
             // already been read. A vector can refer backwards only.
             m.variables.push_back({"V", "", 1, 1, 3, {1, 1, 2}});
             m.variables.push_back({"p", "", 1, 0, 3, {0, 0, 0}});
         }},
        {"vector component 0", kPltBadVariable,
         [](TPlotFileModel& m) {
             m.variables.push_back({"V", "", 1, 1, 3, {0, 1, 1}});
         }},
        {"no grids", kPltBadGrid, [](TPlotFileModel& m) { m.grids.clear(); }},
        {"one line on an axis", kPltBadGrid,
         [](TPlotFileModel& m) { m.grids[0].axes[1] = {1.0f}; }},
        {"lines not increasing", kPltBadGrid,
         [](TPlotFileModel& m) {
             // The repeated 1.0 shows that lines must increase strictly: equal neighbours are
             // refused too.
             m.grids[0].axes[0] = {0.0f, 1.0f, 1.0f};
         }},
        {"unknown parent", kPltBadGrid,
         [](TPlotFileModel& m)
         {
             TPlotGrid child = m.grids[0];
             child.id = 2;
             child.parentId = 9;
             m.grids.push_back(child);
         }},
        {"child inside one parent cell", kPltBadGrid,
         [](TPlotFileModel& m)
         {
             // The child's x range of 0.1 to 0.2 ends before the parent's second line at 0.5, so
             // no full parent cell is spanned in x. Being wide enough in y and z does not help.
             TPlotGrid child;
             child.id = 2;
             child.parentId = 1;
             child.axes = {std::vector<float>{0.1f, 0.2f}, std::vector<float>{0.0f, 2.0f},
                           std::vector<float>{0.0f, 3.0f}};
             m.grids.push_back(child);
         }},
        {"component in an unknown grid", kPltBadComponent,
         [](TPlotFileModel& m) { m.components.push_back(Component(0, 5)); }},
        {"negative device-parameter count", kPltBadComponent,
         [](TPlotFileModel& m)
         {
             m.components.push_back(Component(0, 1));
             m.components[0].deviceParamCount = -1;
         }},
        {"negative surface-variable count", kPltBadComponent,
         [](TPlotFileModel& m)
         {
             m.components.push_back(Component(0, 1));
             m.components[0].surfaceVariableCount = -1;
         }},
        {"box beyond the grid", kPltBadComponent,
         [](TPlotFileModel& m)
         {
             m.components.push_back(Component(0, 1));
             m.components[0].box = {1, 4, 1, 2, 1, 2};
         }},
        {"tetrahedron without orientation", kPltBadComponent,
         [](TPlotFileModel& m) { m.components.push_back(Component(11, 1)); }},
        {"no time steps", kPltNoTimeSteps, [](TPlotFileModel& m) { m.steps.clear(); }},
        {"field of variable 0", kPltBadField,
         [](TPlotFileModel& m) { m.steps[0].fields[0].variableIndex = 0; }},
        {"field of variable 2 of 1", kPltBadField,
         [](TPlotFileModel& m) { m.steps[0].fields[0].variableIndex = 2; }},
        {"two fields of one variable", kPltBadField,
         [](TPlotFileModel& m) { m.steps[0].fields.push_back(m.steps[0].fields[0]); }},
        {"block of an unknown grid", kPltBadField,
         [](TPlotFileModel& m) { m.steps[0].fields[0].blocks[0].gridId = 3; }},
        {"two blocks of one grid", kPltBadField,
         [](TPlotFileModel& m)
         { m.steps[0].fields[0].blocks.push_back(m.steps[0].fields[0].blocks[0]); }},
        {"field without blocks", kPltBadField,
         [](TPlotFileModel& m) { m.steps[0].fields[0].blocks.clear(); }},
        {"surface values of a variable without them", kPltBadSurfaceValues,
         [](TPlotFileModel& m)
         {
             // Flags of 3 instead of the model's 7 clear the bit of value 4, without which a
             // variable may not have surface values.
             m.variables[0].flags = 3;
             m.components.push_back(Component(0, 1));
             m.components[0].surfaceVariableCount = 1;
             m.steps[0].surfaceValues = {{{1, std::vector<float>(52, 1.0f)}}};
         }},
        {"surface values of variable 0", kPltBadSurfaceValues,
         [](TPlotFileModel& m)
         {
             m.components.push_back(Component(0, 1));
             m.components[0].surfaceVariableCount = 1;
             m.steps[0].surfaceValues = {{{0, std::vector<float>(52, 1.0f)}}};
         }},
        {"surface values twice", kPltBadSurfaceValues,
         [](TPlotFileModel& m)
         {
             // The first record must be read in full before the second can be seen as a repeat, so
             // its length has to fit the box. A box of 2 by 3 by 4 lines has 2 * (2*3 + 3*4 + 2*4)
             // = 52 face nodes, which is the number of values given.
             m.components.push_back(Component(0, 1));
             m.components[0].box = {1, 2, 1, 3, 1, 4};
             m.components[0].surfaceVariableCount = 2;
             m.steps[0].surfaceValues = {
                 {{1, std::vector<float>(52, 1.0f)}, {1, std::vector<float>(52, 1.0f)}}};
         }},
        {"component-data block cut short", kPltBadComponentData,
         [](TPlotFileModel& m)
         {
             m.componentData = "zuv";
             m.steps.clear();
             m.version = 6; // nothing after the block but the step count
         }},
        {"model parameter of kind 4", kPltBadModelParam,
         [](TPlotFileModel& m) { m.steps[0].params.push_back(Param("x", "", 4)); }},
        {"mesh longer than the file", kPltShortRead,
         [](TPlotFileModel& m)
         {
             m.components.push_back(Component(20, 1, "s"));
             // A triangle takes twelve floats, or 48 bytes, so the mesh is 48000 bytes long. Most
             // of it is cut off after encoding, further down.
             m.components[0].triangles.assign(12 * 1000, 0.0f);
             m.steps.clear();
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The model is rebuilt for each case so that the changes do not add up.
        TPlotFileModel model = SmallModel();
        c.change(model);
        std::string bytes = CPlotFileWriter::Encode(model);
        // These two kinds of damage cannot be written through the model, because the lengths in
        // the encoded file match its contents. The file is therefore shortened afterwards.
        if (c.code == kPltBadComponentData)
            bytes.resize(bytes.size() - 6); // the step count and half the block
        if (c.code == kPltShortRead)
            bytes.resize(bytes.size() - 1000 * 48 + 100);
        EXPECT_EQ(ReadBytes(data, bytes), c.code);
    }
}

// A count or length from the file is compared with the bytes left before it is used for reading.
// Negative values and values near 2^31 must give an error code, except for the step count, which
// may promise more than the file holds.
TEST_F(PlotFileReaderTest, CountsBeyondTheBytesLeftAreRefusedBeforeUse)
{
    TPlotFileModel model = SmallModel();
    // The name and the unusual numbers 0x5EED, 0x0D0D and 0x1234 serve as landmarks: they let a
    // patch find one particular count among the encoded bytes.
    model.variables[0].name = "NAME";
    TPlotComponentRecord record = Component(0x5EED, 1);
    record.deviceParamCount = 0x0D0D;
    model.components.push_back(record);
    // The records its count announces (read past: the component has no node).
    model.steps[0].deviceParams = {std::vector<TPlotDeviceRecord>(0x0D0D, {3, 1.0f})};
    model.componentData = std::string(0x1234, 'z');
    const std::string bytes = CPlotFileWriter::Encode(model);
    struct TCase
    {
        const char* name;
        std::string from, to;
        int code;
    };
    const std::int32_t huge = 0x7FFFFFF0;
    // The string lengths test two separate limits. 0x100001 is one byte over 1 MiB, while 0xFFFF0
    // is 16 bytes under it and is refused only because the file is shorter. The pattern 0x3F000000
    // is the float 0.5, which is both the second x line and the time of the step, and so anchors
    // the patches of the line count and the step count.
    const TCase cases[] = {
        {"string of length -1", Int(4) + "NAME", Int(-1) + "NAME", kPltShortRead},
        {"string of length -4", Int(4) + "NAME", Int(-4) + "NAME", kPltShortRead},
        {"string longer than 1 MiB", Int(4) + "NAME", Int(0x100001) + "NAME", kPltShortRead},
        {"string longer than the file", Int(4) + "NAME", Int(0xFFFF0) + "NAME", kPltShortRead},
        {"variable count", Int(1) + Int(4) + "NAME", Int(huge) + Int(4) + "NAME", kPltShortRead},
        {"axis line count", Int(3) + Int(0) + Int(0x3F000000), Int(huge) + Int(0) + Int(0x3F000000),
         kPltShortRead},
        {"component count", Int(1) + Int(0x5EED), Int(huge) + Int(0x5EED), kPltShortRead},
        {"negative component count", Int(1) + Int(0x5EED), Int(-1) + Int(0x5EED), kPltBadComponent},
        {"negative device count", Int(0x0D0D), Int(-2), kPltBadComponent},
        {"component-data length", Int(0x1234), Int(huge), kPltBadComponentData},
        {"negative component-data length", Int(0x1234), Int(-1), kPltBadComponentData},
        {"negative report length", "zzzz" + Int(0) + Int(1), "zzzz" + Int(-1) + Int(1),
         kPltShortRead},
        {"step count beyond the file", Int(1) + Int(0x3F000000), Int(huge) + Int(0x3F000000), 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(data, Patch(bytes, c.from, c.to)), c.code);
    }
    // The step count beyond the file: the one step there is.
    EXPECT_EQ(data.GetTimeStepCount(), 1);
}

// A reader that reserved room for the announced records would run out of memory here instead of
// returning the error code.
TEST_F(PlotFileReaderTest, RecordCountsReserveNoMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit in the limit";
#endif
    // Counts of records per step of 2^31 on a small file: within 2 GiB of address space the
    // reader must still come to the file's own error (the first record names variable 0).
    TPlotFileModel model = SmallModel();
    TPlotComponentRecord record = Component(0, 1);
    // Both counts are positive and just below 2^31, so they pass the check for negative numbers,
    // and only the way the reader allocates is tested.
    record.surfaceVariableCount = 0x7FFFFFF0;
    record.deviceParamCount = 0x7FFFFFF0;
    model.components.push_back(record);
    const std::string bytes = CPlotFileWriter::Encode(model);
    // This runs in the child process of the death test, so neither the memory limit nor the exit
    // affects the other tests. The result travels back as the exit code: 0 for the expected error,
    // 1 for anything else, and a failed allocation that ends the process does not give 0 either.
    const auto readWithLimit = [&]
    {
        const rlimit limit{rlim_t{2} << 30, rlim_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        std::exit(ReadBytes(data, bytes) == kPltBadSurfaceValues ? 0 : 1);
    };
    EXPECT_EXIT(readWithLimit(), ::testing::ExitedWithCode(0), "");
}

// The step count may exceed the file, so it must not size anything. Per-step lists have to grow as
// steps are actually read.
TEST_F(PlotFileReaderTest, StepCountReservesNoListsPerComponent)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit in the limit";
#endif
    // 4000 components and a step count of 2^31 on a file of one step of 10^5 values: per-step
    // lists made for the count (or for the steps the rest of the file could hold) would not
    // fit in 2 GiB.
    TPlotFileModel model = SmallModel();
    // 50 lines on each axis give 125000 values, or 500000 bytes. A step without parameters, fields
    // or monitor points takes 16 bytes, so the rest of this file could pass for about 31000 steps,
    // and with 4000 components that would be some 125 million lists.
    for (std::vector<float>& axis : model.grids[0].axes)
    {
        axis.clear();
        for (int i = 0; i < 50; ++i)
            axis.push_back(static_cast<float>(i));
    }
    model.steps[0].fields[0].blocks[0].values = NodeValues(50, 50, 50, 0);
    model.components.assign(4000, Component(0, 1));
    // The time 1.25 has the bit pattern 0x3FA00000, which together with the count 1 before it
    // marks the step count for the patch.
    model.steps[0].time = 1.25f;
    const std::string bytes = Patch(CPlotFileWriter::Encode(model), Int(1) + Int(0x3FA00000),
                                    Int(0x7FFFFFF0) + Int(0x3FA00000));
    const auto readWithLimit = [&]
    {
        const rlimit limit{rlim_t{2} << 30, rlim_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        // Success needs both the code 0 and the single real step, since a load that merely
        // survived the limit could have kept the wrong number of steps.
        std::exit(ReadBytes(data, bytes) == 0 && data.GetTimeStepCount() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(readWithLimit(), ::testing::ExitedWithCode(0), "");
}

// A cancelled load returns false like a failed one, but shows no message box, because the user
// asked for it.
TEST_F(PlotFileReaderTest, CancelEndsTheLoadWithoutAMessage)
{
    struct CCancelAt : IPlotLoadProgress
    {
        void SetText(const CString& t) override { text = t; }
        // The call numbered `cancelAt` is the first to return false: with 1 the load is stopped at
        // its first report, with 3 at its third.
        bool SetPercent(int) override { return ++calls < cancelAt; }
        CString text;
        int calls = 0;
        int cancelAt = 0;
    } progress;
    data.m_progress = &progress;
    const std::string bytes = CPlotFileWriter::Encode(SmallModel());
    for (const int cancelAt : {1, 2, 3})
    {
        SCOPED_TRACE(cancelAt);
        progress.calls = 0;
        progress.cancelAt = cancelAt;
        EXPECT_FALSE(Open(bytes));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(progress.text, "Loading Plot File ...");
    }
    // A limit that is not reached lets the same file load completely. At least three reports must
    // occur, which proves that each of the three cancelled loads above was stopped by its own
    // call.
    progress.cancelAt = 1000;
    progress.calls = 0;
    EXPECT_TRUE(Open(bytes));
    EXPECT_GE(progress.calls, 3);
}

// The report is kept in an open temporary file whose name is already removed, so it disappears
// when the handle is closed.
TEST_F(PlotFileReaderTest, ReportGoesToAFileDeletedOnClose)
{
    TPlotFileModel model = SmallModel();
    model.report = std::string(3000, 'r') + "<end>";
    ASSERT_TRUE(Open(CPlotFileWriter::Encode(model)));
    ASSERT_TRUE(data.m_reportFile);
    // The buffer is larger than the 3005 characters of the report, so the read ends at the end of
    // the file and any surplus content would show. No seek comes first: the reader must leave the
    // file positioned at its start.
    std::string text(4000, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), data.m_reportFile));
    EXPECT_EQ(text, model.report);
    // On Linux this link names the file behind an open descriptor and appends "(deleted)" once its
    // directory entry is gone.
    const std::string link = "/proc/self/fd/" + std::to_string(::fileno(data.m_reportFile));
    const std::string target = std::filesystem::read_symlink(link).string();
    EXPECT_NE(target.find("~report"), std::string::npos) << target;
    EXPECT_NE(target.find("(deleted)"), std::string::npos) << target;
    // A report cut short is the archive's end of file: one message, nothing loaded.
    const std::string bytes = CPlotFileWriter::Encode(model);
    const std::size_t end = bytes.find("<end>");
    // The cut keeps two characters of the end mark, so the report's stored length is larger than
    // what follows it.
    EXPECT_FALSE(Open(bytes.substr(0, end + 2)));
    EXPECT_EQ(Messages(), kInvalidFile);
}

TEST_F(PlotFileReaderTest, DeviceParametersOfComponentsWithoutANodeAreReadPast)
{
    // Without a component tree no component is on a node: their records are not kept, but
    // what follows them (the monitor points, the next step) must still be read in step.
    for (const int version : {2, 3, 14})
    {
        SCOPED_TRACE(version);
        TPlotFileModel model = SmallModel();
        model.version = version;
        TPlotComponentRecord fan = Component(4, 1, "fan");
        fan.deviceParamCount = 2;
        TPlotComponentRecord wall = Component(6, 1, "wall");
        wall.deviceParamCount = 1;
        model.components = {fan, wall};
        // The fan has two records and the wall one, as their counts announce. Unequal numbers
        // reveal a reader that skips the same amount for each component.
        model.steps[0].deviceParams = {{{3, 301.5f}, {4, 2.0f}}, {{3, 302.5f}}};
        model.steps[0].monitorPoints = {{"probe", {0.1f, 0.2f, 0.3f}, {1.0f, 2.0f, 3.0f}}};
        TPlotStep second = model.steps[0];
        second.time = 1.5f;
        second.fields[0].blocks[0].values = NodeValues(3, 3, 4, 1300.0f);
        model.steps.push_back(second);
        ASSERT_TRUE(Open(CPlotFileWriter::Encode(model)));
        EXPECT_TRUE(Messages().empty());
        ASSERT_EQ(data.GetTimeStepCount(), 2);
        // The second step's time is the first number after everything skipped in step 0, so a
        // wrong skip length would show here.
        EXPECT_EQ(data.GetTimeStep(1)->m_time, 1.5);
        for (int step = 0; step < 2; ++step)
            for (const std::unique_ptr<CPlotComponent>& component : data.m_components)
                EXPECT_EQ(component->GetDeviceParams(step)->GetCount(), 0);
        // Monitor points are checked from version 13 on. The series has one row per step, and
        // index 3 of a row holds the third value of the file's point, 3.0.
        if (version >= 13)
        {
            ASSERT_EQ(data.m_monitorPoints.size(), 1u);
            EXPECT_EQ(data.m_monitorPoints[0].m_name, "probe");
            ASSERT_EQ(data.m_monitorPoints[0].m_series.size(), 2u);
            EXPECT_EQ(data.m_monitorPoints[0].m_series[1][3], 3.0f);
        }
    }
}

// The same model is encoded for each version and must load whether or not that version stores all
// of its parts.
TEST_F(PlotFileReaderTest, OlderVersions)
{
    // Version 4: no grid ids, no model parameters, no report; version 6 adds the parameters.
    for (const int version : {1, 2, 3, 4, 6, 7, 8, 12, 13})
    {
        SCOPED_TRACE(version);
        TPlotFileModel model = SmallModel();
        model.version = version;
        model.steps[0].params.push_back(Param("p", "", 0));
        model.components.push_back(Component(4, 1, "fan"));
        ASSERT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), 0);
        EXPECT_EQ(data.GetFileVersion(), version);
        // Parameters are expected from version 5 on. Of the versions listed, 1 to 4 give none, and
        // 6 and later give the one added above.
        EXPECT_EQ(data.m_modelParams.size(), version >= 5 ? 1u : 0u);
        EXPECT_EQ(data.m_components[0]->GetType(), 4);
        ASSERT_TRUE(data.m_fields);
        // Node (2, 2, 3) is the last of the 36 values, so 300 + 2 + 20 + 300 = 622 comes out only
        // if the whole field was read from the right place.
        EXPECT_EQ(
            data.m_fields->FindBlock(data.m_scalars[0].get(), data.m_rootGrid.get())->At(2, 2, 3),
            300 + 2 + 20 + 300);
    }
}
