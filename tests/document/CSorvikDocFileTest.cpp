// The project file with every part of a project present (room settings, model-check settings,
// monitor data, PCB component types) and bodies of older versions: each read threshold takes
// exactly the fields its version wrote.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/CDocProperties.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"

#include "check/CModelErrorSettings.h"
#include "objects/datacenter/CRoomSettings.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "model/props/CProps_CPL.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ModuleVersion.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/TRegistry.h"
#include "platform/Version.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The parts' classes must be in the program for the document to make them by name.
const CRuntimeClass* const kPartClasses[] = {
    RUNTIME_CLASS(CRoomSettings), RUNTIME_CLASS(CModelErrorSettings), RUNTIME_CLASS(CMonitorData),
    RUNTIME_CLASS(CPcbCompsContainer), RUNTIME_CLASS(CIterationLogSteady)};

// Counts how often a tree's preprocessed data is let go, which the document does by rebuilding
// with a null root. Rebuilds with a real root are not counted.
class CountingPreproc : public IPreprocModelData
{
public:
    // Static because the document owns the instances and there is one for each tree; the total is
    // shared, so a test sets it to zero before the step it measures.
    static inline int resets = 0;
    void Rebuild(CNodeObj* root) override
    {
        if (!root)
            ++resets;
    }
    void Update() override {}
    int CountConflicts() override { return 0; }
};

// Opened as binary so that no byte is translated on the way. A file that cannot be opened comes
// back as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The major number fills the top 8 bits, the minor the next 8 and the build the low 16, so packed
// versions compare as plain integers. Subtracting 1 gives the last version before: V(13, 6, 0) - 1
// is 13.5.65535.
constexpr std::uint32_t V(unsigned major, unsigned minor, unsigned build)
{
    return MakePackedVersion(major, minor, build);
}

// Besides saving through the document, the tests write bodies of chosen versions by hand. The
// writer and the reader have to agree on each threshold, since the fields follow one another and
// one too many or too few shifts the reading of what comes after.
class CSorvikDocFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If a part's class could not be found by name, later tests would fail in ways that hide
        // the cause, so this is checked before each of them.
        for (const CRuntimeClass* cls : kPartClasses)
            ASSERT_NE(CRuntimeClass::FromName(cls->m_lpszClassName), nullptr);
        m_folder = m_testFolder.Path();
    }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    /// A file of header version `file` and body version `body` holding the objects of
    /// `source`, with the fields the body's version wrote.
    void WriteOldFile(const std::string& path, CSorvikDoc& source, std::uint32_t file,
                      std::uint32_t body)
    {
        CFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&out, CArchive::store);
        // Twenty characters with the closing space and without a terminating zero.
        ar.Write("Sorvik Project File ", 20);
        char field[32] = {};
        std::snprintf(field, sizeof field, "%2.2u.%2.2u.%4.4u\x1A", file >> 24, (file >> 16) & 0xFF,
                      file & 0xFFFF);
        // The field is always 12 bytes. 16.9.0 gives 16.09.0000, the end mark and one zero; a
        // five-digit build such as 13.05.65535 fills all 12 with its end mark and leaves no zero.
        ar.Write(field, 12);
        // This threshold looks at the header's version, as do the next two; those from the PCB
        // types on look at the body's. The comparison is strict, so 7.0.36 is the first with the
        // string.
        if (file > V(7, 0, 35))
            ar.WriteString("(Kesl 0.00.0000, Quenvale , Solver )");
        if (file >= V(5, 70, 3))
        {
            // The number is the length of the characters that follow it, and four strings come
            // after them.
            ar << std::int32_t(3);
            ar.Write("PCX", 3);
            for (const char* text : {"a", "b", "c", "d"})
                ar << text;
        }
        // For a header of 4.0.99 or below nothing is written here, so the caller has to pass the
        // same value for both versions.
        if (file > V(4, 0, 99))
            ar << body;
        if (body >= V(3, 20, 43))
            ar.WriteObject(source.GetPcbComps());
        ar.WriteObject(source.GetComponentsRoot());
        ar.WriteObject(source.GetPackageRoot());
        if (body < V(3, 51, 70))
            ar.WriteObject(nullptr); // early grid data
        // From here to the solver settings the order is the same in all the bodies written; what
        // varies is the grid data before or after.
        ar.WriteObject(source.GetGlobalSettingsObject());
        ar.WriteObject(source.GetProjectSettings());
        ar.WriteObject(source.GetSolverSettings());
        // A closed range: 3.51.70 is the first body with these two slots and 4.50.179 the last. An
        // absent object is still written as null, because the reader expects its place to be
        // taken.
        if (body >= V(3, 51, 70) && body <= V(4, 50, 179))
        {
            ar.WriteObject(nullptr); // intermediate grid data
            ar.WriteObject(nullptr);
        }
        ar << std::int32_t(0);
        ar.WriteObject(source.GetShownRoot());
        ar.WriteObject(nullptr);
        ar.WriteObject(source.GetCurrentObject());
        if (body >= V(3, 1, 40))
            ar.WriteObject(source.GetRefPoints());
        ar.WriteObject(source.GetHistory());
        source.GetUnitsTable().SerializeSelection(ar);
        ar.WriteObject(source.GetMonitorData());
        ar.WriteObject(source.GetDocProperties());
        if (body >= V(9, 5, 0))
            ar.WriteObject(source.GetRoomSettings());
        if (body >= V(5, 0, 400))
            ar.WriteObject(source.GetModelErrors());
        // Strictly above, so 5.10.450 is the first body with these two slots.
        if (body > V(5, 10, 449))
        {
            ar.WriteObject(nullptr);
            ar.WriteObject(nullptr);
        }
        if (body > V(7, 0, 16))
            ar.WriteObject(nullptr);
        if (body > V(5, 76, 199))
        {
            ar << std::uint8_t(0) << std::uint8_t(0);
            // Nested because the number follows the two bytes and was added later, from 16.3.0 on;
            // older bodies stop after the bytes.
            if (body >= V(16, 3, 0))
                ar << std::int32_t(0);
        }
        // Closed while the file below is still open, so that the buffered bytes reach it.
        ar.Close();
    }

    TempFolder m_testFolder{"sorvik-docfile"};
    fs::path m_folder;
};

// Three files are written, each but the first from the load of the one before. The second and
// third are compared, not the first, because loading drops the run history that the first one
// holds.
TEST_F(CSorvikDocFileTest, EveryPartRoundTripsByteForByte)
{
    const std::string first = PathOf("parts1.hcc");
    const std::string second = PathOf("parts2.hcc");
    {
        CQuietDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_NE(doc.GetRoomSettings(), nullptr);
        ASSERT_NE(doc.GetModelErrors(), nullptr);
        ASSERT_NE(doc.GetMonitorData(), nullptr);
        auto* room = dynamic_cast<CRoomSettings*>(doc.GetRoomSettings());
        // Values away from those of a new project, so that settings lost on the way would show.
        // The drop ceiling is also what the room check answers to.
        room->DropCeiling = 1;
        room->CeilingHeight = 3.0;
        auto* monitor = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
        auto log = std::make_unique<CIterationLogSteady>();
        // The log has a record, so a count of zero after the load means the history was dropped
        // and not that there was none.
        log->records.push_back({});
        monitor->AppendLog(std::move(log));
        monitor->AddProbes({}, {});
        ASSERT_TRUE(doc.DoSave(first.c_str()));
    }
    CQuietDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(first.c_str()));
    EXPECT_TRUE(doc.messages.empty());
    EXPECT_NE(doc.GetPcbComps(), nullptr);
    const auto* room = dynamic_cast<CRoomSettings*>(doc.GetRoomSettings());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->CeilingHeight, 3.0);
    EXPECT_TRUE(doc.IsRoomModel());
    // The settings are attached to the document that loaded them.
    EXPECT_EQ(room->GetDocument(), static_cast<ISettingsDocument*>(&doc));
    // The history of the runs does not survive the load.
    const auto* monitor = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetLogCount(), 0);
    ASSERT_TRUE(doc.DoSave(second.c_str()));
    CQuietDoc again;
    ASSERT_TRUE(again.OpenDocumentFile(second.c_str()));
    const std::string third = PathOf("parts3.hcc");
    ASSERT_TRUE(again.DoSave(third.c_str()));
    // Equal bytes mean that a loaded project saves the same content again, with nothing lost,
    // added or reordered.
    EXPECT_EQ(ReadAll(second), ReadAll(third));
}

TEST_F(CSorvikDocFileTest, OlderBodiesReadTheFieldsOfTheirVersion)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    dynamic_cast<CRoomSettings*>(source.GetRoomSettings())->DropCeiling = 1;
    // A marker: 77 is read back where the body holds the settings, and 50, the value of fresh
    // ones, where it does not.
    dynamic_cast<CModelErrorSettings*>(source.GetModelErrors())->fFanVelocityLimit = 77.0;
    struct Case
    {
        // Header and body versions are kept apart because they may differ, as in the first row
        // with 21.0.100 over 20.0.0.
        std::uint32_t file;
        std::uint32_t body;
        bool hasRoom;
        bool hasErrors;
    };
    // The rows sit on both sides of the thresholds: 9.5.0 has room settings and 9.4.99 has not,
    // and 5.0.400 has the check settings while 5.0.399 has not. The row with body 3.51.70 under a
    // 4.50.180 header is the lower end of the intermediate grid range.
    const Case cases[] = {
        {V(21, 0, 100), V(20, 0, 0), true, true},    {V(16, 3, 0), V(16, 3, 0), true, true},
        {V(16, 2, 0), V(16, 2, 0), true, true},      {V(9, 5, 0), V(9, 5, 0), true, true},
        {V(9, 4, 99), V(9, 4, 99), false, true},     {V(7, 0, 36), V(7, 0, 17), false, true},
        {V(7, 0, 35), V(7, 0, 16), false, true},     {V(5, 76, 200), V(5, 76, 200), false, true},
        {V(5, 76, 199), V(5, 76, 199), false, true}, {V(5, 70, 3), V(5, 10, 450), false, true},
        {V(5, 70, 2), V(5, 10, 449), false, true},   {V(5, 0, 400), V(5, 0, 400), false, true},
        {V(5, 0, 399), V(5, 0, 399), false, false},  {V(4, 50, 179), V(4, 50, 179), false, false},
        {V(4, 50, 180), V(3, 51, 70), false, false}, {V(4, 1, 0), V(3, 51, 69), false, false},
        {V(4, 0, 99), V(4, 0, 99), false, false},    {V(3, 20, 43), V(3, 20, 43), false, false},
        {V(3, 20, 42), V(3, 20, 42), false, false},  {V(3, 1, 39), V(3, 1, 39), false, false},
    };
    const std::string path = PathOf("old.hcc");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(FormatVersion(test.body).str());
        // A header of 4.0.99 or below carries no body version: the header's stands for it.
        const std::uint32_t body = test.file > V(4, 0, 99) ? test.body : test.file;
        WriteOldFile(path, source, test.file, body);
        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        EXPECT_EQ(doc.GetFileVersion(), test.file);
        EXPECT_EQ(doc.GetDocVersion(), body);
        ASSERT_NE(doc.GetPackageRoot(), nullptr);
        ASSERT_NE(doc.GetRefPoints(), nullptr);
        // Parts the body does not hold must still exist after the load, with the values of a new
        // project.
        ASSERT_NE(doc.GetRoomSettings(), nullptr);
        ASSERT_NE(doc.GetModelErrors(), nullptr);
        EXPECT_EQ(doc.IsRoomModel(), test.hasRoom);
        EXPECT_EQ(dynamic_cast<CModelErrorSettings*>(doc.GetModelErrors())->fFanVelocityLimit,
                  test.hasErrors ? 77.0 : 50.0);
        // Bodies before the PCB component types get an empty one; later ones read the one
        // they stored (a new project has one from the start).
        EXPECT_NE(doc.GetPcbComps(), nullptr);
        EXPECT_TRUE(doc.messages.empty());
    }
}

// Two conditions decide: the body is below 16.10 and the file name ends in .hcc. The third row has
// the old version with another ending and keeps its floor.
TEST_F(CSorvikDocFileTest, RaisedFloorOfOldProjectFilesIsCleared)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    dynamic_cast<CRoomSettings*>(source.GetRoomSettings())->RaisedFloor = 1;
    struct Case
    {
        const char* name;
        std::uint32_t file;
        bool cleared;
    };
    for (const Case& test :
         {Case{"old.hcc", V(16, 9, 0), true}, Case{"new.hcc", V(16, 10, 0), false},
          Case{"old.bin", V(16, 9, 0), false}})
    {
        SCOPED_TRACE(test.name);
        const std::string path = PathOf(test.name);
        WriteOldFile(path, source, test.file, test.file);
        CQuietDoc doc;
        ASSERT_EQ(doc.ReadFromFile(path.c_str()), 1);
        EXPECT_EQ(dynamic_cast<CRoomSettings*>(doc.GetRoomSettings())->RaisedFloor,
                  test.cleared ? 0 : 1);
    }
}

TEST_F(CSorvikDocFileTest, CutoutsOfBodiesBeforeSixteenTenGetTheCutoutShape)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    ObjRefHolder<CCompObj> cutout = CreateComponent(12, GEOM_BOX);
    source.GetComponentsRoot()->AddChild(cutout.Get());
    // The same source is written under both versions, so the difference in shape can come from the
    // load alone.
    for (const std::uint32_t body : {V(16, 9, 0), V(16, 10, 0)})
    {
        const std::string path = PathOf("cut.hcc");
        WriteOldFile(path, source, body, body);
        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        ASSERT_EQ(doc.GetComponentsRoot()->GetChildCount(), 1);
        const auto* read = doc.GetComponentsRoot()->GetChild(0)->AsCompObj();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetGeometry()->GetGeomCode(),
                  body < V(16, 10, 0) ? GEOM_CUTOUT_BOX : GEOM_BOX);
    }
}

// The updates have rising limits, 13.6 for the resistor, 14.1 for pressures, 14.2 for fans and
// 16.1 for blocks, and a body gets those whose limit it is below. The rows take each limit at its
// value and one build below it.
TEST_F(CSorvikDocFileTest, ModelUpdatersRunForBodiesBelowTheirVersions)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    const double reference = source.GetGlobalSettingsObject()->fPressure;
    CContainerObj* components = source.GetComponentsRoot();

    ObjRefHolder<CCompObj> resistor = CreateComponent(PROPS_RES, GEOM_BOX);
    // With the conductivity of 2 below, thickness over conductivity times area is 0.002 / (2 x
    // 0.02 x 0.01) = 5. Half of it, 2.5, is the resistance expected once the body model has become
    // a network.
    resistor->GetGeometry()->SetSize({0.02, 0.01, 0.002});
    auto& body = dynamic_cast<CProps_RES&>(*resistor->GetProps());
    body.SetModelType(RESISTOR_MODEL_BODY);
    body.SetBodyConductivity(2.0);
    ObjRefHolder<CCompObj> vent = CreateComponent(PROPS_EVT, GEOM_RECT);
    dynamic_cast<CProps_EVT&>(*vent->GetProps())
        .Values()
        .gaugePressure.SetIndependentValue(reference + 50.0);
    ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_FAN, GEOM_RECT);
    auto& fanSet = dynamic_cast<CProps_FANx&>(*fan->GetProps());
    // A unit vector, as 0.75 + 0.25 = 1, whose part along z is 0.5. The update is expected to
    // scale the pressure value by that part, from 0.04 to 0.02.
    fanSet.Values().m_flowDirection = TPoint3D{std::sqrt(0.75), 0.0, 0.5};
    fanSet.Values().m_flowDp.SetIndependentValue(0.04);
    // Both fans hold one set, which the file keeps shared.
    ObjRefHolder<CCompObj> twin = CreateComponentWithProps(&fanSet, GEOM_RECT, false);
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
    dynamic_cast<CProps_SBL&>(*block->GetProps()).SetType(SOLID_COLD_PLATE);
    // The order fixes the child indexes used for reading: 0 the resistor, 1 the vent, 2 and 3 the
    // two fans, 4 the block.
    for (CCompObj* component : {resistor.Get(), vent.Get(), fan.Get(), twin.Get(), block.Get()})
        components->AddChild(component);
    // The enclosure's side gets the same pressure as the vent, so the update has to reach the
    // sides' own properties and not just the components.
    CESideObj* side = source.GetPackageRoot()->GetEnclosure()->GetSide(1);
    dynamic_cast<CProps_EVT&>(*side->FindSideProps(PROPS_EVT))
        .Values()
        .gaugePressure.SetIndependentValue(reference + 50.0);

    const struct
    {
        const char* name;
        // Zero stands for a file saved by the program itself instead of by the old-body writer.
        std::uint32_t body;
        bool resistor, pressures, fans, blocks;
    } cases[] = {
        {"below 13.6", V(13, 6, 0) - 1, true, true, true, true},
        {"at 13.6", V(13, 6, 0), false, true, true, true},
        {"below 14.1", V(14, 1, 0) - 1, false, true, true, true},
        {"at 14.1", V(14, 1, 0), false, false, true, true},
        {"below 14.2", V(14, 2, 0) - 1, false, false, true, true},
        {"at 14.2", V(14, 2, 0), false, false, false, true},
        {"below 16.1", V(16, 1, 0) - 1, false, false, false, true},
        {"at 16.1", V(16, 1, 0), false, false, false, false},
        // Written by this program: none of them runs.
        {"current", 0, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("updaters.hcc");
        if (c.body)
            WriteOldFile(path, source, c.body, c.body);
        else
            ASSERT_EQ(source.WriteToFile(path.c_str()), 1);
        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        ASSERT_EQ(doc.GetComponentsRoot()->GetChildCount(), 5);
        auto propsAt = [&](int index)
        { return doc.GetComponentsRoot()->GetChild(index)->AsCompObj()->GetProps(); };

        const auto& readResistor = dynamic_cast<const CProps_RES&>(*propsAt(0));
        EXPECT_EQ(readResistor.GetModelType(),
                  c.resistor ? RESISTOR_MODEL_NETWORK : RESISTOR_MODEL_BODY);
        EXPECT_DOUBLE_EQ(readResistor.GetResistanceJB(), c.resistor ? 2.5 : 5.0);

        // Old bodies hold the pressure as an absolute value, so the update subtracts the reference
        // and leaves 50; later bodies keep the stored number as it is.
        const double gauge = c.pressures ? 50.0 : reference + 50.0;
        EXPECT_EQ(dynamic_cast<const CProps_EVT&>(*propsAt(1))
                      .Values()
                      .gaugePressure.GetIndependentValue(),
                  gauge);
        const CESideObj* readSide = doc.GetPackageRoot()->GetEnclosure()->GetSide(1);
        EXPECT_EQ(dynamic_cast<const CProps_EVT&>(*readSide->FindSideProps(PROPS_EVT))
                      .Values()
                      .gaugePressure.GetIndependentValue(),
                  gauge);

        // The two fans share one set, so it must be updated once: doing it for each fan would
        // halve the value twice and give 0.01.
        for (const int index : {2, 3})
            EXPECT_EQ(dynamic_cast<const CProps_FANx&>(*propsAt(index))
                          .Values()
                          .m_flowDp.GetIndependentValue(),
                      c.fans ? 0.02 : 0.04);

        // The block was set to the cold plate type, which the update turns into a kind of its own.
        EXPECT_EQ(propsAt(4)->GetTypeCode(), c.blocks ? PROPS_CPL : PROPS_SBL);
    }
}

TEST_F(CSorvikDocFileTest, HeatPowersBoundByNameFindTheirProbesBelowElevenFour)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_SBL, GEOM_BOX);
    probe->SetName("Chip");
    source.GetPackageRoot()->GetInterior()->AddChild(probe.Get());
    // The path runs from the package root, and the lookup after the load starts from that root
    // too.
    const CString path = GetNodePath(probe.Get(), source.GetPackageRoot(), false);
    ObjRefHolder<CCompObj> heater = CreateComponent(PROPS_HS3, GEOM_BOX);
    // A constant no other value of the file has, to find the power's bytes by.
    constexpr double kMarker = 12345.678;
    dynamic_cast<CProps_HSx&>(*heater->GetProps()).GetTemperaturePower().SetValue(kMarker);
    source.GetComponentsRoot()->AddChild(heater.Get());

    // The oldest files named the bound probes: the power's current form (form byte, flag,
    // constant, no table, two null nodes) becomes the oldest (flag, constant, no table, two
    // names).
    std::string current("\x02\x00", 2);
    // The length is given because the string holds a zero byte, at which a plain literal would
    // end.
    std::string oldest("\x00", 1);
    char constant[8];
    // The bytes are taken in the machine's order, which must be the archive's as well for the
    // search below to find them.
    std::memcpy(constant, &kMarker, sizeof constant);
    // Six zero bytes: two for the missing table and two for each null node. The oldest form keeps
    // the first two and has names in place of the nodes.
    current.append(constant, 8).append(6, '\0');
    oldest.append(constant, 8).append(2, '\0');
    // A name is written as a one-byte length and its characters, so the path has to stay short;
    // the empty second name is a single zero byte.
    oldest += char(path.GetLength());
    oldest += path.str();
    oldest += char(0);
    for (const std::uint32_t body : {V(11, 4, 0) - 1, V(11, 4, 0)})
    {
        SCOPED_TRACE(body);
        const std::string file = PathOf("bound.hcc");
        WriteOldFile(file, source, body, body);
        std::string bytes = ReadAll(file);
        const std::size_t at = bytes.find(current);
        ASSERT_NE(at, std::string::npos);
        // The pattern must occur exactly once, or the replacement could hit bytes that belong to
        // another value.
        ASSERT_EQ(bytes.find(current, at + 1), std::string::npos);
        bytes.replace(at, current.size(), oldest);
        // The temporary stream is destroyed at the end of the statement, which writes out and
        // closes the file before the document opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(file.c_str()));
        const auto& read = dynamic_cast<const CProps_HSx&>(
            *doc.GetComponentsRoot()->GetChild(0)->AsCompObj()->GetProps());
        // The names are read and stay pending in both bodies; finding the node they stand for is a
        // separate step that runs below 11.4 alone.
        ASSERT_TRUE(read.GetTemperaturePower().AreNamesPending());
        EXPECT_EQ(read.GetTemperaturePower().GetBoundNodeName(0), path);
        CNodeObj* found = FindNodeByPath(doc.GetPackageRoot(), path);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(read.GetTemperaturePower().GetBoundNode(0), body < V(11, 4, 0) ? found : nullptr);
        // The second name is empty, so it binds to nothing in either version.
        EXPECT_EQ(read.GetTemperaturePower().GetBoundNode(1), nullptr);
    }
}

TEST_F(CSorvikDocFileTest, ProjectsOfVersionTwoAndOlderAreRefused)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    const std::string path = PathOf("ancient.hcc");
    WriteOldFile(path, source, V(2, 99, 0), V(2, 99, 0));
    CQuietDoc doc;
    EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
    // The refusal leaves the document as it was, without a model, instead of half filled.
    EXPECT_EQ(doc.GetPackageRoot(), nullptr);
}

TEST_F(CSorvikDocFileTest, LoadsAndNewProjectsResetThePreprocessedData)
{
    struct CCountingFactory : IPreprocModelDataFactory
    {
        std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override
        {
            return std::make_unique<CountingPreproc>();
        }
    } factory;
    // Registered before the document is made, because the document already has both preprocessors
    // before any project exists. The inner block ends first, so the document is gone when the
    // registration is withdrawn.
    const TScopedRegistration<const IPreprocModelDataFactory> registration(factory);
    {
        CQuietDoc doc;
        ASSERT_NE(doc.GetPackagePreproc(), nullptr);
        ASSERT_NE(doc.GetComponentsPreproc(), nullptr);
        CountingPreproc::resets = 0;
        ASSERT_TRUE(doc.NewDocument());
        // Both trees when the contents go and again by the after-load steps.
        EXPECT_EQ(CountingPreproc::resets, 4);
        const std::string path = PathOf("p.hcc");
        ASSERT_TRUE(doc.DoSave(path.c_str()));
        CountingPreproc::resets = 0;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        // Two more: the scratch document that reads the file whole first lets its own go.
        EXPECT_EQ(CountingPreproc::resets, 6);
    }
}
} // namespace
