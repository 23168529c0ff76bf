// Tests of the objects-manager nodes that stand for things of a result: a component's values
// per time step (parts merged, power, a monitor point's values of the step asked for), boxes
// of components, probes and sections, the results table's name, lists and stored forms, and
// the streamline node's stored form.
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/IObjManSource.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/viewer/fields/GridTestSupport.h"

#include "viewer/reader/CPlotFileHeader.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CProbe.h"

#include "model/looks/CVisualProps.h"

#include "platform/window/CDocument.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A document of three time steps with two monitor points.
class TFakeDoc : public CDocument, public IObjManSource
{
public:
    int GetObjManCurrentStep() const override { return m_step; }
    // An index outside the list gives null, which is how BoxesAndPower makes a probe component
    // fall back to its parts' box. The pointer leads into the vector, so it holds only until
    // m_monitors is next changed.
    const CMonitorPoint* GetObjManMonitorPoint(int index) const override
    {
        return index >= 0 && index < static_cast<int>(m_monitors.size())
                   ? &m_monitors[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    void GetObjManDomainBox(TPoint3D& min, TPoint3D& max) const override
    {
        min = m_min;
        max = m_max;
    }
    const CDeviceParamTable* GetObjManCatalogue() const override { return &m_catalogue; }
    const CObjManGroup* GetObjManTables() const override { return &m_tables; }
    bool GetObjManClientSize(int& width, int& height) const override
    {
        width = 600;
        height = 400;
        return true;
    }

    // SetUp gives CPlotDocContext the same current step. Change both together, or the nodes and
    // the parts would disagree about the current step.
    int m_step = 1;
    std::vector<CMonitorPoint> m_monitors;
    TPoint3D m_min{0, 0, 0};
    // The three extents differ, so a box that mixes up its axes can't match the expected values.
    TPoint3D m_max{1, 2, 3};
    CDeviceParamTable m_catalogue;
    CObjManGroupTable m_tables;
};

class CObjManResultNodesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        // Every grid coordinate equals its index, so an index box can be read directly as a box in
        // space: kBoxB ends at indices 2, 2, 3 and therefore at the point (2, 2, 3).
        grid = MakeGrid({0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3});
        // A fatal failure in SetUp keeps the test body from running, so AddPart can dereference
        // grid without a check of its own.
        ASSERT_TRUE(grid);
        doc.m_catalogue.Build();
        context.m_catalogue = &doc.m_catalogue;
        context.m_currentStep = 1;
        CMonitorPoint monitor;
        monitor.m_name = "M1";
        monitor.m_position = {0.5, 1.5, 2.5};
        // Time, pressure, temperature, velocity per step.
        monitor.m_series = {{0, 10, 20, 1}, {1, 11, 21, 2}, {2, 12, 22, 3}};
        doc.m_monitors.push_back(monitor);
    }

    // A part of `type` over the index box with the maximum temperature 30 + 10 * step.
    CPlotComponent* AddPart(int type, const int box[6])
    {
        auto part = std::make_unique<CPlotComponent>();
        // AddPart returns a value, and the ASSERT macros work only in functions returning void, so
        // a failed Initialise is reported here and the function carries on.
        EXPECT_TRUE(part->Initialise(&context, type, 0, "part", box, *grid));
        part->SetTimeStepCount(3);
        // Steps 0, 1 and 2 get 30, 40 and 50, so a value read from the wrong step shows at once.
        for (int step = 0; step < 3; ++step)
        {
            part->BeginTimeStep(step, 4);
            part->AddDeviceParam(step, CDeviceParamTable::kMaxTemperature, 30.0 + 10.0 * step,
                                 true);
        }
        parts.push_back(std::move(part));
        // The fixture keeps ownership. The returned pointer survives later calls, because a
        // growing vector moves the unique_ptrs and not the components. Tests also reach the parts
        // as parts[0], parts[1] in the order of their AddPart calls.
        return parts.back().get();
    }

    static double Value(const CDeviceParamValues& values, int code)
    {
        double value = -1.0;
        // A code that isn't found reads as -999, a figure no test expects, so a missing value
        // fails the comparison and is told apart from a stored one.
        return values.FindValue(code, value) ? value : -999.0;
    }

    // Members are destroyed in reverse order, so the parts go before the context, document and
    // grid they were set up with. Keep parts last.
    std::unique_ptr<CGrid> grid;
    TFakeDoc doc;
    CPlotDocContext context;
    std::vector<std::unique_ptr<CPlotComponent>> parts;
};

// Each box holds a low and a high index per axis, in the order x, y, z. A spans 0 to 1 on every
// axis and B spans 1-2, 1-2 and 2-3, so together they cover (0,0,0)-(2,2,3).
constexpr int kBoxA[6] = {0, 1, 0, 1, 0, 1};
constexpr int kBoxB[6] = {1, 2, 1, 2, 2, 3};

// One probe component draws on three sources at once: the maximum temperature from its part,
// pressure, temperature and velocity from the monitor point's series, and the power set on the
// node itself.
TEST_F(CObjManResultNodesTest, ResultValuesFollowTheStepAskedFor)
{
    CObjManComp probe;
    probe.SetDocument(&doc);
    probe.SetKind(CObjManComp::kProbeKind);
    probe.SetIndex(0);
    probe.AddPlotComponent(AddPart(CPlotComponent::kSolidBlock, kBoxA));
    // The part holds no value under code 24, so the node's own power is expected there at each
    // step.
    probe.SetPower(5.0);

    struct TCase
    {
        int step;
        double maxTemperature, pressure, temperature, velocity;
    };
    // Step -1 is the document's current one (1).
    const TCase cases[] = {
        {0, 30, 10, 20, 1}, {1, 40, 11, 21, 2}, {2, 50, 12, 22, 3}, {-1, 40, 11, 21, 2}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.step);
        CDeviceParamValues values;
        // For step 1 the part gives 30 + 10 * 1 = 40 and the series row {1, 11, 21, 2} gives 11,
        // 21 and 2 under codes 56, 57 and 58. The row's first entry, the time, is not among the
        // values checked.
        probe.GetResultValues(values, c.step);
        EXPECT_EQ(Value(values, CDeviceParamTable::kMaxTemperature), c.maxTemperature);
        EXPECT_EQ(Value(values, 56), c.pressure);
        EXPECT_EQ(Value(values, 57), c.temperature);
        EXPECT_EQ(Value(values, 58), c.velocity);
        EXPECT_EQ(Value(values, 24), 5.0);
    }
    // A monitor point whose series ends before the step gives no probe values.
    doc.m_monitors[0].m_series.resize(1);
    CDeviceParamValues values;
    probe.GetResultValues(values, 2);
    // Step 2 would need a third row and only one is left. The part still has its own step 2, so
    // the maximum temperature of 50 must come through all the same.
    EXPECT_EQ(values.IndexOf(57), -1);
    EXPECT_EQ(Value(values, CDeviceParamTable::kMaxTemperature), 50.0);
}

TEST_F(CObjManResultNodesTest, ResultValuesMergeTheParts)
{
    CPlotComponent* block = AddPart(CPlotComponent::kSolidBlock, kBoxA);
    CPlotComponent* source = AddPart(17, kBoxB); // a heat source
    // AddPart already stored 30 for step 0, and this second call has to win over it for the case
    // of kind 3 to reach 90.
    source->AddDeviceParam(0, CDeviceParamTable::kMaxTemperature, 90.0, true);
    source->AddDeviceParam(0, 24, 7.0, true);
    block->AddDeviceParam(0, 24, 2.0, true);

    struct TCase
    {
        int kind;
        double maxTemperature;
    };
    // The heat source's part counts only on a 3-D heat source.
    const TCase cases[] = {{1, 30.0}, {3, 90.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Each turn builds a new node over the same two parts. The fixture owns them, so a node's
        // end must leave them alive for the next turn.
        CObjManComp node;
        node.SetDocument(&doc);
        node.SetKind(c.kind);
        node.AddPlotComponent(block);
        node.AddPlotComponent(source);
        // A null part is dropped, not stored, which is why GetParts counts 2 after three calls.
        node.AddPlotComponent(nullptr);
        // Both parts carry a value under code 24, so the node's own power must not take its place,
        // unlike in the probe test above, where no part gave one.
        node.SetPower(100.0);
        CDeviceParamValues values;
        node.GetResultValues(values, 0);
        EXPECT_EQ(Value(values, CDeviceParamTable::kMaxTemperature), c.maxTemperature);
        // A power the parts gave stays.
        EXPECT_NE(Value(values, 24), 100.0);
        EXPECT_EQ(node.GetParts().size(), 2u);
    }
}

TEST_F(CObjManResultNodesTest, BoxesAndPower)
{
    CObjManComp bare;
    bare.SetDocument(&doc);
    bare.SetPower(3.0);
    TPoint3D min;
    TPoint3D max;
    double power = 0.0;
    // A known power but no parts: neither power nor box.
    EXPECT_FALSE(bare.GetTotalPower(power));
    EXPECT_FALSE(bare.GetBoundingBox(min, max, false));
    // Indices past either end give null, so callers can probe without asking for the count first.
    EXPECT_EQ(bare.GetPlotComponent(0), nullptr);
    EXPECT_EQ(bare.GetPlotComponent(-1), nullptr);

    CObjManComp two;
    two.SetDocument(&doc);
    two.AddPlotComponent(AddPart(CPlotComponent::kSolidBlock, kBoxA));
    two.AddPlotComponent(AddPart(CPlotComponent::kSolidBlock, kBoxB));
    // The opposite half of the rule: parts without a known power give no total either. Only when
    // both are there does the call succeed.
    EXPECT_FALSE(two.GetTotalPower(power));
    two.SetPower(3.0);
    EXPECT_TRUE(two.GetTotalPower(power));
    EXPECT_EQ(power, 3.0);
    // With false as last argument the box is written afresh, whatever min and max held before;
    // true, used at the end of this test, widens the box passed in.
    ASSERT_TRUE(two.GetBoundingBox(min, max, false));
    EXPECT_EQ(min, (TPoint3D{0, 0, 0}));
    EXPECT_EQ(max, (TPoint3D{2, 2, 3}));
    EXPECT_EQ(two.GetPlotComponent(1), parts[1].get());

    // A probe component: a box of no size at its monitor point, whatever its parts say.
    CObjManComp probe;
    probe.SetDocument(&doc);
    probe.SetKind(CObjManComp::kProbeKind);
    probe.SetIndex(0);
    // This part's box is what the probe falls back on once its index matches no monitor point.
    probe.AddPlotComponent(parts[1].get());
    ASSERT_TRUE(probe.GetBoundingBox(min, max, false));
    EXPECT_EQ(min, (TPoint3D{0.5, 1.5, 2.5}));
    EXPECT_EQ(max, min);
    probe.SetIndex(1); // no such monitor point: the parts' box
    ASSERT_TRUE(probe.GetBoundingBox(min, max, false));
    EXPECT_EQ(max, (TPoint3D{2, 2, 3}));

    // A section of normal 1 (across y) at 0.3 in the domain (0,0,0)-(1,2,3).
    auto plane = std::make_unique<CPlotSection>();
    plane->SetNormal(1, false);
    plane->SetPosition(0.3, false);
    // The plane is set up first because the node takes it over here and the local pointer is empty
    // afterwards.
    CObjManSection section(std::move(plane));
    section.SetDocument(&doc);
    ASSERT_TRUE(section.GetBoundingBox(min, max, false));
    // Only y comes from the section's position. The x and z extents are those of the document's
    // domain box, so the node needs its document before it is asked.
    EXPECT_EQ(min, (TPoint3D{0, 0.3, 0}));
    EXPECT_EQ(max, (TPoint3D{1, 0.3, 3}));

    // A group adds its children's boxes; a probe node is its position.
    CObjManGroup group;
    auto probeNode = std::make_unique<CObjManProbe>(std::make_unique<CProbe>(TPoint3D{4, -1, 0}));
    group.InsertChild(std::move(probeNode));
    ASSERT_TRUE(group.GetBoundingBox(min, max, false));
    EXPECT_EQ(min, (TPoint3D{4, -1, 0}));
    CObjManNode::ResetBox(min, max);
    min = {0, 0, 0};
    max = {1, 1, 1};
    // The box (0,0,0)-(1,1,1) grows by the point (4,-1,0): x reaches up to 4, y down to -1, and z
    // stays as it was.
    ASSERT_TRUE(group.GetBoundingBox(min, max, true));
    EXPECT_EQ(min, (TPoint3D{0, -1, 0}));
    EXPECT_EQ(max, (TPoint3D{4, 1, 1}));
}

TEST_F(CObjManResultNodesTest, VariableRangeWidensByThePartsStatistics)
{
    CObjManComp node;
    node.AddPlotComponent(AddPart(CPlotComponent::kSolidBlock, kBoxA));
    node.AddPlotComponent(AddPart(CPlotComponent::kSolidBlock, kBoxB));
    // The address merely serves as a distinct, non-null value to file statistics under. Nothing on
    // this path may read through it, since the object behind it is a CObjManComp.
    CSVarDescriptor* variable = reinterpret_cast<CSVarDescriptor*>(&node); // a key only
    // The statistics are filled in place through the returned reference. The two references belong
    // to different parts, so the second reset leaves the first alone.
    CVariableStats& first = parts[0]->GetResults().ResetVariableStats(variable);
    first.minimum = 5;
    first.maximum = 9;
    CVariableStats& second = parts[1]->GetResults().ResetVariableStats(variable);
    second.minimum = -2;
    second.maximum = 7;
    double min = 0.0;
    double max = 1.0;
    // The range starts at 0 to 1 and widens by 5..9 and then -2..7. The lower end comes from the
    // second part and the upper from the first, so skipping either part fails the test.
    node.GetVariableRange(variable, min, max);
    EXPECT_EQ(min, -2.0);
    EXPECT_EQ(max, 9.0);
}

TEST(CObjManCompTest, ParseIdText)
{
    struct TCase
    {
        const char* text;
        int index;
    };
    // A text that is not a number leaves the index (7) and is still emptied.
    const TCase cases[] = {{"12", 12}, {" 3x", 3}, {"abc", 7}, {"", 7}, {"-4", -4}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CObjManComp node;
        node.SetIndex(7);
        node.SetIdText(c.text);
        node.ParseIdText();
        // Leading blanks are skipped and whatever follows the digits is ignored, so " 3x" gives 3.
        // A negative number is taken as it stands, though no monitor point answers to it.
        EXPECT_EQ(node.GetIndex(), c.index);
        EXPECT_TRUE(node.GetIdText().IsEmpty());
    }
}

namespace
{
/// A look that counts its deletions.
class CCountedLook : public CVisualProps
{
public:
    // The look keeps a reference to the caller's counter, so the counter must outlive it. The test
    // therefore declares its counters outside the block that holds the node.
    explicit CCountedLook(int& deletions) : m_deletions(deletions) {}
    ~CCountedLook() override { ++m_deletions; }

private:
    int& m_deletions;
};
} // namespace

TEST(CObjManCompTest, SetVisualPropsReplacesAndDeletesTheOldLook)
{
    int firstDeleted = 0;
    int secondDeleted = 0;
    {
        CObjManComp node;
        EXPECT_EQ(node.GetVisualProps(), nullptr);
        // The node takes ownership of the raw pointer, so the test never deletes a look itself.
        auto* first = new CCountedLook(firstDeleted);
        node.SetVisualProps(first);
        EXPECT_EQ(node.GetVisualProps(), first);
        // Setting the same look again keeps it.
        node.SetVisualProps(first);
        // Deleting the old look without comparing pointers would leave the node holding a
        // destroyed object here.
        EXPECT_EQ(firstDeleted, 0);
        auto* second = new CCountedLook(secondDeleted);
        node.SetVisualProps(second);
        EXPECT_EQ(firstDeleted, 1);
        EXPECT_EQ(node.GetVisualProps(), second);

        // The clone is a plain node: it neither copies nor shares the look.
        node.SetName("block");
        const std::unique_ptr<CObjManNode> copy = node.Clone();
        EXPECT_EQ(copy->GetName(), "block");
        // The clone has the base node type, so code that copies a component node can't expect its
        // parts, index or look in the copy.
        EXPECT_EQ(dynamic_cast<CObjManComp*>(copy.get()), nullptr);
        EXPECT_EQ(secondDeleted, 0);

        node.SetVisualProps(nullptr);
        EXPECT_EQ(secondDeleted, 1);
        EXPECT_EQ(node.GetVisualProps(), nullptr);
        // This look shares the first one's counter, so the count of 2 after the block is the
        // replaced look plus this one, deleted with the node.
        node.SetVisualProps(new CCountedLook(firstDeleted));
    }
    // The node's destructor lets its look go.
    EXPECT_EQ(firstDeleted, 2);
    // Still 1: the look removed by setting null isn't deleted a second time by the destructor.
    EXPECT_EQ(secondDeleted, 1);
}

TEST(CObjManTableTest, DefaultNamesVisitTheTablesOnceInOrder)
{
    struct TCase
    {
        std::vector<const char*> existing;
        const char* name;
    };
    const TCase cases[] = {
        {{}, "Table-1"},
        {{"Table-1", "Table-2"}, "Table-3"},
        {{"Table-2", "Table-1"}, "Table-2"},
        {{"Other", "Table-1"}, "Table-2"},
    };
    for (const TCase& c : cases)
    {
        CObjManGroupTable tables;
        for (const char* name : c.existing)
        {
            auto table = std::make_unique<CObjManTable>();
            table->SetName(name);
            tables.InsertChild(std::move(table));
        }
        // The expected names follow from one pass with a candidate number that starts at 1 and
        // rises when a table bears that name. For {"Table-2", "Table-1"} the first table doesn't
        // match 1 and the second raises it to 2, giving "Table-2" although that name exists.
        // Searching again for a free number would give "Table-3" and fail.
        EXPECT_EQ(CObjManTable(&tables).GetName(), c.name);
    }
    // Without a group to count in, a new table has no name.
    EXPECT_TRUE(CObjManTable().GetName().IsEmpty());
}

TEST(CObjManTableTest, ListsAndTheirEnds)
{
    CObjManTable table;
    EXPECT_EQ(table.GetFlags(), CObjManNode::kRenamable);
    EXPECT_EQ(table.GetImageIndex(), 73);
    ASSERT_EQ(table.GetParamCodeCount(), 1);
    EXPECT_EQ(table.GetParamCode(0), CObjManTable::kDefaultParamCode);
    // Codes outside the list read as 0, and paths outside it as an empty text.
    EXPECT_EQ(table.GetParamCode(1), 0);
    EXPECT_EQ(table.GetParamCode(-1), 0);
    table.AddObjectPath("/A/b");
    table.AddObjectPath("/A/B");
    table.AddObjectPath("/A/b");
    // Three calls leave two paths: the exact repeat is dropped, while "/A/b" and "/A/B" differ by
    // case and both stay, in the order added.
    ASSERT_EQ(table.GetObjectPathCount(), 2);
    EXPECT_EQ(table.GetObjectPath(1), "/A/B");
    EXPECT_TRUE(table.GetObjectPath(2).IsEmpty());
    table.SetGroupBy(CObjManTable::kByParameter);
    // The new list replaces the default code. Were it appended, index 1 would hold 3 and not the
    // 24 expected of the clone below.
    table.SetParamCodes({3, 24});
    table.SetName("T");
    const std::unique_ptr<CObjManNode> copy = table.Clone();
    const auto* cloned = dynamic_cast<const CObjManTable*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetName(), "T");
    EXPECT_EQ(cloned->GetObjectPathCount(), 2);
    EXPECT_EQ(cloned->GetParamCode(1), 24);
    EXPECT_EQ(cloned->GetGroupBy(), CObjManTable::kByParameter);
}

// The object read from the archive passes to the returned pointer. An archive exception goes
// through to the caller, where ArchiveFailure turns it into a cause to compare.
std::unique_ptr<CObjManNode> ReadResultNode(const Bytes& bytes)
{
    std::unique_ptr<CObjManNode> node;
    LoadBytes(bytes,
              [&](CArchive& ar) {
                  node.reset(static_cast<CObjManNode*>(ar.ReadObject(RUNTIME_CLASS(CObjManNode))));
              });
    return node;
}

TEST(CObjManTableTest, StoredForms)
{
    // Each list is stored as its count followed by its items: two paths, then the two codes 3 and
    // 24. Both schemas share this stretch after the flags and the name.
    const Bytes lists = Cat({Int(2), Text("/R/a"), Text("/R/b"), Int(2), Int(3), Int(24)});
    // Schema 0 ends after the codes and groups by object.
    const std::unique_ptr<CObjManNode> old =
        ReadResultNode(Cat({NewClass("CObjManTable", 0), Int(0), Text("Old"), lists}));
    const auto* table = dynamic_cast<const CObjManTable*>(old.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetName(), "Old");
    EXPECT_EQ(table->GetObjectPath(1), "/R/b");
    EXPECT_EQ(table->GetParamCode(1), 24);
    EXPECT_EQ(table->GetGroupBy(), CObjManTable::kByObject);

    // Schema 1 adds one integer after the codes, the grouping.
    const Bytes current = Cat(
        {NewClass("CObjManTable", 1), Int(CObjManNode::kRenamable), Text("New"), lists, Int(1)});
    const std::unique_ptr<CObjManNode> read = ReadResultNode(current);
    ASSERT_NE(dynamic_cast<const CObjManTable*>(read.get()), nullptr);
    EXPECT_EQ(static_cast<const CObjManTable*>(read.get())->GetGroupBy(), 1);
    // Written back byte for byte.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(read.get()); }), current);

    struct TBad
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Each entry breaks one thing. The newer schema is one above the current 1, the cut one
    // promises two paths and holds one, and the negative count must be refused as a count and not
    // run into the end of the data.
    const TBad bad[] = {
        {"newer schema", Cat({NewClass("CObjManTable", 2), Int(0), Text("N"), lists, Int(1)}),
         CArchiveException::badSchema},
        {"cut short", Cat({NewClass("CObjManTable", 1), Int(0), Text("N"), Int(2), Text("/R/a")}),
         CArchiveException::endOfFile},
        {"negative count", Cat({NewClass("CObjManTable", 1), Int(0), Text("N"), Int(-1)}),
         CArchiveException::badIndex},
    };
    for (const TBad& b : bad)
    {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(ArchiveFailure([&] { (void)ReadResultNode(b.bytes); }), b.cause);
    }
}

TEST(CObjManStreamtraceTest, StoredForms)
{
    CObjManStreamtrace line;
    line.SetName("L1");
    EXPECT_EQ(line.GetImageIndex(), 30);
    EXPECT_TRUE(line.HasFlags(CObjManNode::kRenamable | CObjManNode::kCheckable));
    CObjManGroupStreamtrace group;
    group.InsertChild(line.Clone());
    // The group writes its children as objects with their class, so the child comes back as a
    // CObjManStreamtrace and not as a plain node.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&group); });
    const std::unique_ptr<CObjManNode> read = ReadResultNode(bytes);
    auto* readGroup = dynamic_cast<CObjManGroupStreamtrace*>(read.get());
    ASSERT_NE(readGroup, nullptr);
    ASSERT_EQ(readGroup->GetChildCount(), 1);
    EXPECT_NE(dynamic_cast<CObjManStreamtrace*>(readGroup->GetChild(0)), nullptr);
    EXPECT_EQ(readGroup->GetChild(0)->GetName(), "L1");
    // Streamline nodes are stored with schema 0, so 1 already counts as too new here, while for
    // tables it is the current one.
    EXPECT_EQ(ArchiveFailure(
                  [&] {
                      (void)ReadResultNode(
                          Cat({NewClass("CObjManStreamtrace", 1), Int(0), Text("L"), Null()}));
                  }),
              CArchiveException::badSchema);
}

TEST(CObjManStreamtraceTest, TheNodeStoresItsStreamline)
{
    auto seeded = std::make_unique<CPlotStreamtrace>();
    // These values have exact binary forms, so they can be compared for equality after the round
    // trip.
    const double seed[3] = {1.5, -2.0, 0.25};
    seeded->SetSeedPoint(seed);
    seeded->SetGenerated(true);
    CObjManStreamtrace line(std::move(seeded));
    line.SetName("L2");
    ASSERT_NE(line.GetStreamtrace(), nullptr);
    // The streamline points back to its node. That link has to be made anew on reading, where it
    // must name the node just read and not the one written.
    EXPECT_EQ(line.GetStreamtrace()->GetNode(), &line);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&line); });
    const std::unique_ptr<CObjManNode> read = ReadResultNode(bytes);
    auto* readLine = dynamic_cast<CObjManStreamtrace*>(read.get());
    ASSERT_NE(readLine, nullptr);
    ASSERT_NE(readLine->GetStreamtrace(), nullptr);
    EXPECT_EQ(readLine->GetStreamtrace()->GetSeedPoint()[1], -2.0);
    EXPECT_TRUE(readLine->GetStreamtrace()->IsGenerated());
    EXPECT_EQ(readLine->GetStreamtrace()->GetNode(), readLine);
    // A copy starts at the same seed with a streamline of its own.
    const std::unique_ptr<CObjManNode> copy = line.Clone();
    auto* copyLine = dynamic_cast<CObjManStreamtrace*>(copy.get());
    ASSERT_NE(copyLine, nullptr);
    ASSERT_NE(copyLine->GetStreamtrace(), nullptr);
    // Copy and original each own their streamline; sharing one would have both nodes delete it.
    EXPECT_NE(copyLine->GetStreamtrace(), line.GetStreamtrace());
    EXPECT_EQ(copyLine->GetStreamtrace()->GetSeedPoint()[0], 1.5);
    // Another class where the streamline belongs is refused.
    CObjManStreamtrace other;
    const Bytes probe = StoreBytes(
        [&](CArchive& ar)
        {
            // The qualified call writes the base node's part alone, leaving out the streamline
            // that the class's own Serialize would add. A CProbe then goes where the streamline
            // belongs.
            other.CObjManNode::Serialize(ar);
            CProbe stray;
            ar.WriteObject(&stray);
        });
    // Only the refusal is fixed here, not its cause. The class header is put in front at this
    // point because the bytes above hold just the object's body.
    EXPECT_NE(ArchiveFailure(
                  [&] {
                      (void)ReadResultNode(Cat({NewClass("CObjManStreamtrace", 0), probe}));
                  }),
              CArchiveException::none);
}

} // namespace
