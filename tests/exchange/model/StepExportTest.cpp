// The STEP export's side of the converter library: a recording stand-in for the library's
// entries shows the calls, their order and their values for every geometry kind, multi-piece
// parts, parametric objects and the enclosure's sides; without the library nothing is called.
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/StepExport.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "common/looks/IColorLookupTable.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"

#include "platform/CSharedLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

// A named namespace: the folder's tests are compiled in batches.
namespace steptest
{
// Unit codes for the export job. The code goes unchanged to the library's unit entry and also sets
// the scale of the coordinates: an edge at 0.2 m arrives as 200 with code 0 and as 0.2 with code
// 2.
constexpr int kStepMillimetres = 0;
constexpr int kStepMetres = 2;

/// One call the library received.
struct TCall
{
    // The defaults let a recorder pass only what its entry receives. Code and axis start at -1
    // because 0 is a real value for both: millimetres as a unit, local x as an axis.
    TCall(std::string e, int p = 0, int f = 0, int c = -1, std::string n = {}, int col = 0,
          std::array<double, 16> values = {}, int a = -1)
        : entry(std::move(e)), piece(p), inParametric(f), code(c), name(std::move(n)),
          colour(col), d(values), axis(a)
    {
    }
    std::string entry;
    // 1 for a solid sent between PartBegin and PartEnd, 0 for one that stands alone, even inside a
    // parametric group.
    int piece = 0;
    int inParametric = 0;
    // The geometry code of a Process call or the unit of a Unit call; -1 for the other entries.
    int code = -1;
    std::string name;
    int colour = 0;
    // The library's d1 to d16 at indices 0 to 15, so d16 is d[15]. A box has its low corner in 0
    // to 2 and its high corner in 3 to 5.
    std::array<double, 16> d{};
    int axis = -1;
};

// Global because the entries are plain function pointers with no context argument to carry a
// recorder. The fixture's constructor empties it, so calls of one test don't reach the next.
std::vector<TCall> g_calls;

void RecordBegin(const char* project)
{
    g_calls.push_back({"Begin", 0, 0, -1, project});
}
// The signature has to match the library entry exactly, since its address is stored in the entry
// table. The name is copied into the record, so the caller's buffer need not outlive the call.
void RecordProcess(int piece, int inParametric, int code, const char* name, int colour,
                   double d1, double d2, double d3, double d4, double d5, double d6, double d7,
                   double d8, double d9, double d10, double d11, double d12, double d13,
                   double d14, double d15, double d16, int axis)
{
    g_calls.push_back({"Process", piece, inParametric, code, name, colour,
                       {d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16},
                       axis});
}
void RecordPartBegin()
{
    g_calls.push_back({"PartBegin"});
}
void RecordPartEnd(int inParametric, const char* name, int colour)
{
    g_calls.push_back({"PartEnd", 0, inParametric, -1, name, colour});
}
void RecordParamBegin()
{
    g_calls.push_back({"ParamBegin"});
}
void RecordParamEnd(const char* name, int colour)
{
    g_calls.push_back({"ParamEnd", 0, 0, -1, name, colour});
}
// Joins the four strings with '|' into the name field, so a single comparison checks both their
// values and their order.
void RecordEnd(const char* path, const char* author, const char* company, const char* file)
{
    g_calls.push_back({"End", 0, 0, -1, std::string(path) + "|" + author + "|" + company + "|" + file});
}
void RecordUnit(int unit)
{
    g_calls.push_back({"Unit", 0, 0, unit});
}

// Fills the seven required entries. Only the unit entry may stay null, which stands for a library
// that does not offer it.
TStepExportEntries Recorder(bool withUnit)
{
    TStepExportEntries entries;
    entries.begin = &RecordBegin;
    entries.processObject = &RecordProcess;
    entries.partBegin = &RecordPartBegin;
    entries.partEnd = &RecordPartEnd;
    entries.paramBegin = &RecordParamBegin;
    entries.paramEnd = &RecordParamEnd;
    entries.end = &RecordEnd;
    entries.setUnit = withUnit ? &RecordUnit : nullptr;
    return entries;
}

// Takes the expected colour from the registered table instead of a fixed number, so the tests
// follow a change of the table. The cast matches the int the library receives.
int KindColour(int kind)
{
    return static_cast<int>(TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(kind)));
}

// A part to add: its low corner and its extents from there, in metres. For example, at 0.1 with
// size 0.2 spans 0.1 to 0.3.
struct TPart
{
    const char* name;
    int kind;
    int geom;
    TPoint3D at;
    TPoint3D size;
};

// Tests work in a fixed order: add parts to the package's interior, rebuild the records from the
// tree, change records if the case needs it, then export and read g_calls. Parts added after the
// rebuild would have no record, and there is no record to change before it.
class StepExportTest : public ::testing::Test
{
protected:
    // The enclosure is a cube of 1 m, large enough to hold the parts of all the tests.
    StepExportTest() : m_package(new CPackageObj)
    {
        m_package->Build({1.0, 1.0, 1.0});
        m_units.SetDefaults();
        g_calls.clear();
    }

    // The parent's reference keeps the component alive once the local holder is gone, so the
    // returned pointer is valid as long as the component stays in the tree. Failure is reported
    // with EXPECT and a null return, because ASSERT cannot be used in a function that returns a
    // value.
    CCompObj* Add(CGroupObj& parent, const TPart& part)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(part.kind, part.geom);
        EXPECT_TRUE(component);
        if (!component)
            return nullptr;
        component->SetName(part.name);
        component->GetGeometry()->SetSize(part.size);
        component->SetTransform(CTransform(part.at, {}));
        parent.AddChild(component.Get());
        return component.Get();
    }
    void SetThickness(CCompObj& component, double value)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the thickness
        // unchanged.
        TObjRef<IScalarProp> thickness;
        ASSERT_TRUE(component.GetProps()->GetThicknessProp(thickness));
        thickness->Set(value);
    }
    // Finds the first record whose component has this name and skips records without a component.
    // A miss marks the test as failed and returns null, so callers must check before using the
    // result.
    CPreprocObj* Record(const char* name)
    {
        for (const auto& object : m_data.GetObjects())
            if (object->GetComponent() && object->GetComponent()->GetName() == name)
                return object.Get();
        ADD_FAILURE() << name;
        return nullptr;
    }
    void Export(int unit, bool withUnit = true)
    {
        TStepExportJob job{"/tmp/out.step", unit, "Ann", "Acme", "Rack", ".hcc"};
        ExportStep(m_data, job, m_units, Recorder(withUnit));
    }
    // Reduces the calls to their entry names. Comparing this list with ASSERT_EQ also fixes the
    // number of calls, which makes the indexing of g_calls afterwards valid.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const TCall& call : g_calls)
            entries.push_back(call.entry);
        return entries;
    }

    // Declared before m_data and therefore destroyed after it: the tree outlives the records that
    // refer to its components.
    ObjRefHolder<CPackageObj> m_package;
    CPreprocModelData m_data;
    CUnitsTable m_units;
};
TEST_F(StepExportTest, OneBoxIsBeginOneSolidEnd)
{
    Add(*m_package->GetInterior(), {"Block", PROPS_SBL, GEOM_BOX, {0.1, 0.2, 0.3}, {0.1, 0.2, 0.05}});
    m_data.Rebuild(m_package.Get());
    Export(kStepMillimetres);
    ASSERT_EQ(Entries(), (std::vector<std::string>{"Unit", "Begin", "Process", "End"}));
    EXPECT_EQ(g_calls[0].code, kStepMillimetres);
    EXPECT_EQ(g_calls[1].name, "Rack");
    const TCall& box = g_calls[2];
    EXPECT_EQ(box.piece, 0);
    EXPECT_EQ(box.inParametric, 0);
    EXPECT_EQ(box.code, GEOM_BOX);
    EXPECT_EQ(box.colour, KindColour(PROPS_SBL));
    EXPECT_EQ(box.axis, 2);
    // Position and position plus size, times 1000: along y 0.2 m and 0.2 + 0.2 m give 200 and 400,
    // along z 0.3 m and 0.3 + 0.05 m give 300 and 350.
    const std::array<double, 6> corners = {100, 200, 300, 200, 400, 350};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(box.d[i], corners[i], 1e-9) << i;
    // A box uses six of the sixteen values; the rest must be exactly zero, not leftovers.
    for (std::size_t i = 6; i < 16; ++i)
        EXPECT_EQ(box.d[i], 0.0) << i;
    // The name also carries the levels above the component, so the test searches in it rather than
    // comparing the whole.
    EXPECT_NE(box.name.find("Block"), std::string::npos);
    EXPECT_EQ(box.name.find('/'), std::string::npos) << "levels joined by '-'";
    EXPECT_EQ(g_calls[3].name, "/tmp/out.step|Ann|Acme|Rack.hcc");
}

TEST_F(StepExportTest, UnitEntryIsOptional)
{
    Add(*m_package->GetInterior(), {"Block", PROPS_SBL, GEOM_BOX, {0.1, 0.2, 0.3}, {0.1, 0.2, 0.05}});
    m_data.Rebuild(m_package.Get());
    Export(kStepMetres, false);
    ASSERT_EQ(Entries(), (std::vector<std::string>{"Begin", "Process", "End"}));
    // The values are in the chosen unit all the same.
    EXPECT_NEAR(g_calls[1].d[3], 0.2, 1e-12);
}

TEST_F(StepExportTest, PiecesBecomeOnePart)
{
    // Spans 0.1 to 0.3 m along x, which the pieces below cut down to 0.1 to 0.15 and 0.25 to 0.3.
    CCompObj* block =
        Add(*m_package->GetInterior(), {"Block", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.2, 0.1, 0.1}});
    m_data.Rebuild(m_package.Get());
    CPreprocObj* record = Record("Block");
    ASSERT_TRUE(record && block);
    // The box as a cutout through its middle leaves it.
    TBox3D left = record->m_box;
    TBox3D right = record->m_box;
    left.max.x = 0.15;
    right.min.x = 0.25;
    // Pieces are in metres like the record's box. They are replaced after the rebuild, which would
    // otherwise have set them from the component.
    record->m_pieces = {{left, 0}, {right, 0}};
    Export(kStepMillimetres);
    ASSERT_EQ(Entries(), (std::vector<std::string>{"Unit", "Begin", "PartBegin", "Process",
                                                   "Process", "PartEnd", "End"}));
    EXPECT_EQ(g_calls[3].piece, 1);
    EXPECT_EQ(g_calls[4].piece, 1);
    EXPECT_NEAR(g_calls[3].d[3], 150, 1e-9);
    EXPECT_NEAR(g_calls[4].d[0], 250, 1e-9);
    // The closing call repeats the name its solids were sent with.
    EXPECT_EQ(g_calls[5].name, g_calls[3].name);
    EXPECT_EQ(g_calls[5].colour, KindColour(PROPS_SBL));
    EXPECT_EQ(g_calls[5].inParametric, 0);
}

TEST_F(StepExportTest, ParametricMembersFollowTheRest)
{
    CGroupObj& interior = *m_package->GetInterior();
    ObjRefHolder<CParametricObj> array(new CParametricObj);
    array->SetName("Fan Array");
    interior.AddChild(array.Get());
    // The only member of the fan kind, so the colour at ParamEnd shows which member it was taken
    // from.
    Add(*array, {"Fan1", PROPS_FAN, GEOM_BOX, {0.1, 0.5, 0.1}, {0.05, 0.05, 0.05}});
    Add(*array, {"Fan2", PROPS_SBL, GEOM_BOX, {0.2, 0.5, 0.1}, {0.05, 0.05, 0.05}});
    Add(*array, {"Fan3", PROPS_SBL, GEOM_BOX, {0.3, 0.5, 0.1}, {0.05, 0.05, 0.05}});
    // Added last but expected first: parts outside a parametric object are sent before the groups.
    Add(interior, {"After", PROPS_SBL, GEOM_BOX, {0.6, 0.6, 0.6}, {0.1, 0.1, 0.1}});
    m_data.Rebuild(m_package.Get());
    Export(kStepMillimetres);
    ASSERT_EQ(Entries(), (std::vector<std::string>{"Unit", "Begin", "Process", "ParamBegin",
                                                   "Process", "Process", "Process", "ParamEnd",
                                                   "End"}));
    EXPECT_NE(g_calls[2].name.find("After"), std::string::npos);
    EXPECT_EQ(g_calls[2].inParametric, 0);
    for (int i = 4; i <= 6; ++i)
    {
        EXPECT_EQ(g_calls[static_cast<std::size_t>(i)].inParametric, 1) << i;
        EXPECT_EQ(g_calls[static_cast<std::size_t>(i)].piece, 0) << i;
    }
    EXPECT_NE(g_calls[4].name.find("Fan1"), std::string::npos);
    EXPECT_NE(g_calls[7].name.find("Fan Array"), std::string::npos);
    // The group is closed under its own name, without a member's level.
    EXPECT_EQ(g_calls[7].name.find("Fan1"), std::string::npos);
    EXPECT_EQ(g_calls[7].colour, KindColour(PROPS_FAN)) << "the first member's colour";
}

TEST_F(StepExportTest, FlatShapesGetDepth)
{
    CGroupObj& interior = *m_package->GetInterior();
    CCompObj* plate = Add(interior, {"Plate", PROPS_PLT, GEOM_RECT, {0.1, 0.1, 0.2}, {0.1, 0.05, 0.0}});
    ASSERT_TRUE(plate);
    SetThickness(*plate, 0.0016);
    Add(interior, {"Sheet", PROPS_SBL, GEOM_RECT, {0.5, 0.1, 0.2}, {0.1, 0.05, 0.0}});
    m_data.Rebuild(m_package.Get());
    Export(kStepMillimetres);
    ASSERT_EQ(Entries(),
              (std::vector<std::string>{"Unit", "Begin", "Process", "Process", "End"}));
    // 1.6 mm of the props set on the flat axis; 1e-6 m where the set has no thickness.
    EXPECT_EQ(g_calls[2].code, GEOM_RECT);
    // Only the difference of the two z values is checked, so the test does not fix to which side
    // of the plane the depth goes.
    EXPECT_NEAR(g_calls[2].d[5] - g_calls[2].d[2], 1.6, 1e-9);
    EXPECT_NEAR(g_calls[2].d[3] - g_calls[2].d[0], 100, 1e-9);
    EXPECT_NEAR(g_calls[3].d[5] - g_calls[3].d[2], 1e-3, 1e-12);
}

TEST_F(StepExportTest, EachKindPassesItsValues)
{
    CGroupObj& interior = *m_package->GetInterior();
    CCompObj* baffle =
        Add(interior, {"Baffle", PROPS_PLT, GEOM_BAFFLE, {0.1, 0.1, 0.1}, {0.1, 0.05, 0.05}});
    ASSERT_TRUE(baffle);
    SetThickness(*baffle, 0.002);
    Add(interior, {"Wedge", PROPS_SBL, GEOM_PRISM, {0.3, 0.1, 0.1}, {0.1, 0.2, 0.3}});
    Add(interior, {"Corner", PROPS_SBL, GEOM_TETRAHEDRON, {0.5, 0.1, 0.1}, {0.1, 0.1, 0.1}});
    Add(interior, {"Spire", PROPS_SBL, GEOM_PYRAMID, {0.7, 0.1, 0.1}, {0.1, 0.1, 0.1}});
    Add(interior, {"Rod", PROPS_SBL, GEOM_CYLINDER, {0.1, 0.5, 0.1}, {0.1, 0.06, 0.2}});
    Add(interior, {"Ramp", PROPS_SBL, GEOM_IBLOCK, {0.3, 0.5, 0.1}, {0.1, 0.1, 0.1}});
    Add(interior, {"Dome", PROPS_SBL, GEOM_CAP, {0.5, 0.5, 0.1}, {0.1, 0.1, 0.05}});
    m_data.Rebuild(m_package.Get());
    Export(kStepMillimetres);
    std::vector<TCall> solids;
    // Keeps only the solids, so index i below matches the i-th part added, whatever framing calls
    // surround them.
    for (const TCall& call : g_calls)
        if (call.entry == "Process")
            solids.push_back(call);
    ASSERT_EQ(solids.size(), 7u);
    // What a kind must pass. A negative d16 means that no exact value is expected.
    struct TExpect
    {
        int code;
        int axis;
        double d16;
    };
    const TExpect expected[] = {
        {GEOM_BAFFLE, 1, 1.0},       // half the plate's 2 mm
        {GEOM_PRISM, 0, 100.0},      // the box's extent along local x
        {GEOM_TETRAHEDRON, 0, 0.0},  //
        {GEOM_PYRAMID, 0, 0.0},      //
        {GEOM_CYLINDER, 2, 0.0},     //
        {GEOM_IBLOCK, 2, -1.0},      // the slab's thickness (checked below)
        {GEOM_CAP, 2, 0.0},          //
    };
    for (std::size_t i = 0; i < solids.size(); ++i)
    {
        SCOPED_TRACE(solids[i].name);
        EXPECT_EQ(solids[i].code, expected[i].code);
        EXPECT_EQ(solids[i].axis, expected[i].axis);
        if (expected[i].d16 >= 0.0)
        {
            EXPECT_NEAR(solids[i].d[15], expected[i].d16, 1e-9);
        }
        EXPECT_EQ(solids[i].piece, 0);
    }
    // The baffle's corners go round the plate: (0,0,0), (x,0,0), (x,y,z), (0,y,z), placed.
    const std::array<double, 12> baffleCorners = {100, 100, 100, 200, 100, 100,
                                                  200, 150, 150, 100, 150, 150};
    // The baffle starts at 100 on all axes and measures 100 x 50 x 50 mm, so its third corner
    // (x,y,z) is 200, 150, 150.
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(solids[0].d[i], baffleCorners[i], 1e-9) << i;
    // The prism's end triangle lies on its low end along x.
    for (std::size_t i = 0; i < 9; i += 3)
        EXPECT_NEAR(solids[1].d[i], 300, 1e-9);
    // Box-like kinds pass the component's box.
    const std::array<double, 6> rodBox = {100, 500, 100, 200, 560, 300};
    // The rod's y size of 0.06 m takes the box from 500 to 560, its z size of 0.2 m from 100 to
    // 300.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(solids[4].d[i], rodBox[i], 1e-9) << i;
    EXPECT_GT(solids[5].d[15], 0.0) << "the slab rises along z";
    // The tetrahedron's and pyramid's vertices are all given.
    EXPECT_NE(solids[2].d[9] + solids[2].d[10] + solids[2].d[11], 0.0);
    // The fifth vertex takes indices 12 to 14. The part lies at positive coordinates, so a sum of
    // zero would mean that the vertex was not filled in.
    EXPECT_NE(solids[3].d[12] + solids[3].d[13] + solids[3].d[14], 0.0);
}

TEST_F(StepExportTest, SidesCutoutsAndEmptyBoxesAreLeftOut)
{
    CGroupObj& interior = *m_package->GetInterior();
    Add(interior, {"Vent", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}});
    Add(interior, {"Hole", PROPS_CUT, GEOM_CUTOUT_BOX, {0.5, 0.5, 0.5}, {0.1, 0.1, 0.1}});
    Add(interior, {"Gone", PROPS_SBL, GEOM_BOX, {0.7, 0.7, 0.7}, {0.1, 0.1, 0.1}});
    m_data.Rebuild(m_package.Get());
    if (CPreprocObj* vent = Record("Vent"))
        vent->sideIndex = 0;
    // Three separate reasons to skip a part: Vent belongs to a side, Hole is a cutout, and Gone
    // has no piece left. The first and last are set on the records, hence after the rebuild.
    if (CPreprocObj* gone = Record("Gone"))
        gone->m_pieces.clear();
    Export(kStepMillimetres);
    for (const TCall& call : g_calls)
        EXPECT_NE(call.entry, "Process") << call.name;
}

TEST_F(StepExportTest, NothingWithoutTheLibraryOrAnEntry)
{
    Add(*m_package->GetInterior(), {"Block", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}});
    m_data.Rebuild(m_package.Get());
    TStepExportEntries missing = Recorder(true);
    // One missing required entry must stop the export before its first call, so not even Begin is
    // recorded; a null unit entry, by contrast, is tolerated.
    missing.paramEnd = nullptr;
    ExportStep(m_data, {"/tmp/out.step", 0, "", "", "Rack", ".hcc"}, m_units, missing);
    EXPECT_TRUE(g_calls.empty());

    // A library that is not there: no entries, no export and the board result stays 0.
    CSharedLibrary absent("/nonexistent/libTarrow.so");
    TStepExportEntries entries;
    EXPECT_FALSE(FindStepExportEntries(&absent, entries));
    EXPECT_FALSE(FindStepExportEntries(nullptr, entries));
    CTarrowConverter converter;
    // With a library that did not load, the queries answer false and both conversions return their
    // failure value, 0 for a board and kTarrowFailed for a STEP file.
    converter.SetLibrary(&absent);
    EXPECT_FALSE(converter.CanExport());
    EXPECT_EQ(converter.ConvertBoard("/nonexistent/board.dat", "/nonexistent/out.stl", nullptr), 0);
    EXPECT_FALSE(converter.CanConvertStep());
    EXPECT_EQ(converter.ConvertStep("/nonexistent/a.step", "/nonexistent/a.stl", nullptr, nullptr,
                                    nullptr),
              kTarrowFailed);
}
} // namespace steptest
