// The IDF 3.0 export: the board and library files of a PCB of ours against hand-built text,
// the unit by the display unit, one pair of files per PCB object with clashing names kept
// apart, write failures reported, and the files read back through the loader and the
// placement rules of the import giving the same board, places, powers and conductivities, also
// when the PCB builder of the import makes a PCB object of them again.
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/IdfExport.h"
#include "exchange/model/IdfModelBuilder.h"

#include "external/velmar/CIdfFileReader.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "check/CPreprocModelData.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace idfexport
{
namespace
{
// Positions in the units table: 9 picks the quantity whose selected unit steers the export, and
// the three constants below are entries of its unit list as SetSelectedIndex takes them.
constexpr int kLengthQuantity = 9;
constexpr int kUnitMetre = 2;
constexpr int kUnitThou = 8;
constexpr int kUnitMil = 9;

// One resistor-model part in SI units: metres for place and size, watts for power. The place is
// where the corner of the untransformed box lands, so a turn swings the box around that point. The
// tables fill it by position, so a new field must not shift the existing order.
struct TPart
{
    const char* name;
    TPoint3D at;
    TAxesOrientation turn;
    TPoint3D size;
    double conductivity;
    double power;
    double jb;
    double jc;
};

// The three parts cover the cases of the placement section: plain on the top face, turned a
// quarter about z, and turned over about x. C7 sits at z = 0, so its half turn hangs it from -1 to
// 0 mm, below the board. The conductivities have to be exact rows of the import's package
// materials, because the round trips compare them with EXPECT_EQ; 0.8, for example, would come
// back as 1.
const TPart kParts[] = {
    {"U1 power", {0.02, 0.01, 0.0016}, {}, {0.004, 0.003, 0.001}, 25.0, 0.5, 10, 5},
    {"R", {0.05, 0.02, 0.0016}, TAxesOrientation::QuarterTurn(2, 1), {0.002, 0.001, 0.0005},
     1.0, 0.01, 20, 8},
    {"C7", {0.06, 0.03, 0.0}, TAxesOrientation::QuarterTurn(0, 2), {0.003, 0.002, 0.001}, 0.3,
     0.25, 30, 12},
};

class IdfExportTest : public ::testing::Test
{
protected:
    // Fixes the time stamp, so that the headers can be compared as text. std::tm counts years from
    // 1900 and months from 0: 126 and 1 mean February 2026, which the files show as
    // 5/2/2026.9:7:3, day first and without leading zeros.
    IdfExportTest()
    {
        m_units.SetDefaults();
        m_when.tm_year = 126;
        m_when.tm_mon = 1;
        m_when.tm_mday = 5;
        m_when.tm_hour = 9;
        m_when.tm_min = 7;
        m_when.tm_sec = 3;
    }

    /// A PCB of 100 x 50 x 1.6 mm with the three resistor-model parts, a disabled one and a
    /// plain block.
    static ObjRefHolder<CNewPcbObj> MakePcb(const char* name)
    {
        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        pcb->SetName(name);
        pcb->GetBoardGroup()->SetSize({0.1, 0.05, 0.0016});
        for (const TPart& part : kParts)
            Add(*pcb, part, PROPS_RES);
        // The disabled part uses the same resistor model as the exported ones, so its absence from
        // the expected text depends on the flag alone.
        Add(*pcb, {"D1", {0.01, 0.01, 0.0016}, {}, {0.001, 0.001, 0.001}, 1, 1, 1, 1},
            PROPS_RES)
            ->ModifyFlags(NODE_DISABLED, 0);
        // An enabled part without the resistor model. The expected text has no entry for it, so
        // the properties kind decides as well as the flag.
        Add(*pcb, {"Block", {0.01, 0.04, 0.0016}, {}, {0.001, 0.001, 0.001}, 1, 1, 1, 1},
            PROPS_SBL);
        return pcb;
    }

    // Builds a box component and hands it to the parent. The returned pointer is not owned: the
    // local holder lets go at the return, and the parent keeps the component alive from then on.
    static CCompObj* Add(CGroupObj& parent, const TPart& part, int propsCode)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(propsCode, GEOM_BOX);
        EXPECT_TRUE(component);
        component->SetName(part.name);
        component->GetGeometry()->SetSize(part.size);
        // The turn acts first and the shift second. R, 2 x 1 mm at (50, 20) mm with a quarter
        // turn, therefore covers x from 49 to 50 and y from 20 to 22 mm.
        component->SetTransform(CTransform(part.at, part.turn));
        // Only resistor properties take the thermal values. For the plain block the cast gives
        // null, and the numbers in its TPart are ignored.
        if (auto* res = dynamic_cast<CProps_RES*>(component->GetProps()))
        {
            res->SetBodyConductivity(part.conductivity);
            res->SetResistanceJB(part.jb);
            res->SetResistanceJC(part.jc);
            TObjRef<IDependentProp> power;
            EXPECT_TRUE(res->GetHeatPowerProp(power));
            power->SetIndependentValue(part.power);
        }
        parent.AddChild(component.Get());
        return component.Get();
    }

    // Must stay above m_registration, which is constructed from it and, as members are destroyed
    // in reverse order, goes away before it.
    CPcbBoardAccess m_access;
    TScopedRegistration<IPcbBoardAccess> m_registration{m_access};
    CUnitsTable m_units;
    std::tm m_when{};
    TempFolder m_folder{"idf-export"};
};

// The outline repeats its first point to close the loop. Part names are numbered in export order,
// and the same COMPONENTn pair heads the entry in the library file; the component's own name
// appears only as the third word, with the blank of "U1 power" not kept. Part 2 is BOTTOM with
// angle 0, as its half turn about x is expressed by the face and by its library outline.
const char* const kBoardMm = ".HEADER\n"
                             "BOARD_FILE 3.0 \"Sorvik\" 5/2/2026.9:7:3 1\n"
                             "Main_board MM\n"
                             ".END_HEADER\n"
                             ".BOARD_OUTLINE ECAD\n"
                             "1.6\n"
                             "0 0 0 0.000\n"
                             "0 100 0 0.000\n"
                             "0 100 50 0.000\n"
                             "0 0 50 0.000\n"
                             "0 0 0 0.000\n"
                             ".END_BOARD_OUTLINE\n"
                             ".PLACEMENT\n"
                             "COMPONENT0 COMPONENT0 U1_\n"
                             "20 10 0 0 TOP PLACED\n"
                             "COMPONENT1 COMPONENT1 R\n"
                             "50 20 0 90 TOP PLACED\n"
                             "COMPONENT2 COMPONENT2 C7\n"
                             "60 30 0 0 BOTTOM PLACED\n"
                             ".END_PLACEMENT\n";

// Powers are in milliwatts: 0.5 W becomes POWER_MAX 500. The outline of the bottom part runs to
// negative x and y because the placement mirrors x below the board: at (60, 30) mm, x from -3 to 0
// lands on 60 to 63 and y from -2 to 0 on 28 to 30, just where C7 lies.
const char* const kLibraryMm = ".HEADER\n"
                               "LIBRARY_FILE 3.0 \"Sorvik\" 5/2/2026.9:7:3 1\n"
                               ".END_HEADER\n"
                               ".ELECTRICAL\n"
                               "COMPONENT0 COMPONENT0 MM 1\n"
                               "0 0 0 0.000\n0 4 0 0.000\n0 4 3 0.000\n0 0 3 0.000\n0 0 0 0.000\n"
                               "PROP THERM_COND 25\nPROP POWER_MAX 500\n"
                               "PROP THETA_JB 10\nPROP THETA_JC 5\n"
                               ".END_ELECTRICAL\n"
                               ".ELECTRICAL\n"
                               "COMPONENT1 COMPONENT1 MM 0.5\n"
                               "0 0 0 0.000\n0 2 0 0.000\n0 2 1 0.000\n0 0 1 0.000\n0 0 0 0.000\n"
                               "PROP THERM_COND 1\nPROP POWER_MAX 10\n"
                               "PROP THETA_JB 20\nPROP THETA_JC 8\n"
                               ".END_ELECTRICAL\n"
                               ".ELECTRICAL\n"
                               "COMPONENT2 COMPONENT2 MM 1\n"
                               "0 0 0 0.000\n0 -3 0 0.000\n0 -3 -2 0.000\n0 0 -2 0.000\n"
                               "0 0 0 0.000\n"
                               "PROP THERM_COND 0.3\nPROP POWER_MAX 250\n"
                               "PROP THETA_JB 30\nPROP THETA_JC 12\n"
                               ".END_ELECTRICAL\n";

TEST_F(IdfExportTest, BoardAndLibraryFilesMatchHandBuiltText)
{
    const ObjRefHolder<CNewPcbObj> pcb = MakePcb("Main board");
    // The expected text has 1.6 as board height, so a wrong thickness in the set-up shows here and
    // not as a text difference.
    ASSERT_DOUBLE_EQ(pcb->GetBoardThickness(), 0.0016);
    // With metres selected the files are still in millimetres.
    m_units.GetQuantity(kLengthQuantity)->SetSelectedIndex(kUnitMetre);
    ASSERT_TRUE(WriteIdfFile(*pcb, m_folder / "b.brd", m_folder / "b.lib", m_units, m_when));
    EXPECT_EQ(ReadTextFile(m_folder / "b.brd"), kBoardMm);
    EXPECT_EQ(ReadTextFile(m_folder / "b.lib"), kLibraryMm);
}

TEST_F(IdfExportTest, UnitFollowsTheDisplayUnit)
{
    // Of these four units only index 8 gives THOU, at 1 / 2.54e-5 = 39370.08 per metre. Index 9 is
    // expected to fall back to millimetres like the metric ones.
    const struct
    {
        int unit;
        const char* name;
        double perMetre;
    } cases[] = {{0, "MM", 1000.0}, {kUnitMetre, "MM", 1000.0}, {kUnitThou, "THOU", 1 / 2.54e-5},
                 {kUnitMil, "MM", 1000.0}};
    const ObjRefHolder<CNewPcbObj> pcb = MakePcb("Main board");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_units.GetQuantity(kLengthQuantity)->SetSelectedIndex(c.unit));
        const TIdfExportUnit unit = GetIdfExportUnit(m_units);
        EXPECT_EQ(unit.name, c.name);
        // The tolerance is relative, since the factors range from 1000 to about 39370.
        EXPECT_NEAR(unit.perMetre, c.perMetre, 1e-9 * c.perMetre);
        ASSERT_TRUE(WriteIdfFile(*pcb, m_folder / "b.brd", m_folder / "b.lib", m_units, m_when));
        const TIdfBoard board = CIdfFileReader::LoadBoardFile(m_folder / "b.brd", nullptr);
        // Loaded values are in metres whatever the unit of the file. In thou, 1.6 mm is written as
        // 62.9921 instead of 62.992126, which is off by about 7e-10 m and just within the
        // tolerance.
        EXPECT_NEAR(board.outlines[0].topHeight, 0.0016, 1e-9);
        // "%g" keeps six digits: 1968.5 thou for 50 mm.
        EXPECT_NEAR(board.components[1].position.x, 0.05, 2e-7);
    }
}

// Exported, then read back by the loader and placed by the import's rules: the same board,
// the same footprints, powers and thermal values.
TEST_F(IdfExportTest, RoundTripThroughTheLoaderKeepsBoardPlacesAndPowers)
{
    const ObjRefHolder<CNewPcbObj> pcb = MakePcb("Main board");
    // The unit stays at the table's default. The 1e-9 tolerances below would be too tight for
    // THOU, where six digits already cost about 1e-7 m at 50 mm.
    ASSERT_TRUE(WriteIdfFile(*pcb, m_folder / "b.brd", m_folder / "b.lib", m_units, m_when));
    const TIdfBoard board = CIdfFileReader::LoadBoardFile(m_folder / "b.brd", nullptr);
    const TIdfLibrary library = CIdfFileReader::LoadLibraryFile(m_folder / "b.lib", nullptr);
    const TBox3D boardBox = GetBoardBox(board);
    const TPoint3D boardSize = boardBox.GetSize();
    EXPECT_NEAR(boardSize.x, 0.1, 1e-9);
    EXPECT_NEAR(boardSize.y, 0.05, 1e-9);
    EXPECT_NEAR(boardSize.z, 0.0016, 1e-9);
    // Three entries from five components: D1 and Block are left out. The loop below relies on this
    // count and on the files keeping the order of kParts.
    ASSERT_EQ(board.components.size(), std::size(kParts));
    ASSERT_EQ(library.parts.size(), std::size(kParts));

    // PlaceOnPcb gives places relative to the board's corner, while the parts are placed in the
    // PCB object. The translation of the board group bridges the two.
    CTransform boardPlacement;
    ASSERT_TRUE(GetRelativeTransform(boardPlacement, pcb->GetBoardGroup(), pcb.Get()));
    for (size_t i = 0; i < std::size(kParts); ++i)
    {
        const TPart& part = kParts[i];
        SCOPED_TRACE(part.name);
        const TIdfComponent& component = board.components[i];
        const TIdfLibraryPart& libraryPart = library.parts[i];
        // Part number and package name together are the key that ties a placement to its library
        // part.
        ASSERT_EQ(component.partNumber + ";" + component.packageName,
                  libraryPart.partNumber + ";" + libraryPart.packageName);
        // For the bottom part this box starts at (-3, -2) mm and not at zero, so the placement
        // needs the box itself besides its size.
        const TBox3D footprint = GetLibraryPartBox(libraryPart);
        const TIdfPcbPlacement placed =
            PlaceOnPcb(component, boardBox.min, footprint, footprint.GetSize());
        ASSERT_TRUE(placed.placed);
        TBox3D expected;
        // TransformBox gives the axis-aligned box around the turned part, so R is expected as 1 x
        // 2 mm although its own size is 2 x 1 mm.
        CTransform(part.at, part.turn).TransformBox(TBox3D({0, 0, 0}, part.size), expected);
        EXPECT_NEAR(placed.x, expected.min.x - boardPlacement.GetTranslation().x, 1e-9);
        EXPECT_NEAR(placed.y, expected.min.y - boardPlacement.GetTranslation().y, 1e-9);
        EXPECT_NEAR(placed.sizeX, expected.GetSize().x, 1e-9);
        EXPECT_NEAR(placed.sizeY, expected.GetSize().y, 1e-9);
        EXPECT_NEAR(placed.sizeZ, part.size.z, 1e-9);
        // The loader holds power in microwatts: 0.5 W is written as 500 and read as 500000.
        EXPECT_NEAR(libraryPart.power / 1e6, part.power, 1e-9);
        EXPECT_EQ(libraryPart.outlines[0].conductivity, part.conductivity);
        // The import replaces a conductivity by the nearest package material, so this guards the
        // choice of values in kParts: each must map to itself.
        EXPECT_EQ(NearestPackageMaterial(part.conductivity).conductivity, part.conductivity);
        EXPECT_EQ(libraryPart.outlines[0].thetaJB, part.jb);
        EXPECT_EQ(libraryPart.outlines[0].thetaJC, part.jc);
    }
}

// Exported, read back and built into a new PCB object by the import: packages over the same
// areas of the board on the same faces, with the same powers, conductivities and resistances.
TEST_F(IdfExportTest, RoundTripThroughThePcbBuilder)
{
    const ObjRefHolder<CNewPcbObj> pcb = MakePcb("Main board");
    // A bottom part turned a quarter as well.
    const TPart turned{"Q9",
                       {0.07, 0.035, 0.0},
                       TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(2, 1),
                                                 TAxesOrientation::QuarterTurn(0, 2)),
                       {0.005, 0.002, 0.0015},
                       25.0,
                       2.0,
                       3,
                       4};
    // Added after the disabled part and the plain block, it still becomes the fourth exported
    // component, right behind the three of kParts.
    Add(*pcb, turned, PROPS_RES);
    // Expected parts in export order, so that index i matches the i-th component of the file. The
    // pointers refer to kParts and to the local part above, which both outlive the vector.
    std::vector<const TPart*> parts;
    for (const TPart& part : kParts)
        parts.push_back(&part);
    parts.push_back(&turned);

    ASSERT_TRUE(WriteIdfFile(*pcb, m_folder / "b.brd", m_folder / "b.lib", m_units, m_when));
    const TIdfBoard board = CIdfFileReader::LoadBoardFile(m_folder / "b.brd", nullptr);
    const TIdfLibrary library = CIdfFileReader::LoadLibraryFile(m_folder / "b.lib", nullptr);
    ASSERT_EQ(board.components.size(), parts.size());
    // Pairs each placement with its library part by part number and package name. The entries
    // point into board and library, so both must stay alive and unchanged until the build is done.
    std::vector<TIdfChosenComponent> chosen;
    for (const TIdfComponent& component : board.components)
        for (const TIdfLibraryPart& part : library.parts)
            if (part.partNumber == component.partNumber &&
                part.packageName == component.packageName)
                chosen.push_back({&component, &part});
    // A placement without a library part would make the list shorter, and a repeated library key
    // would make it longer.
    ASSERT_EQ(chosen.size(), parts.size());

    ObjRefHolder<CNewPcbObj> built(new CNewPcbObj);
    TIdfImportOptions options;
    options.convertToPcb = true;
    // The last argument is the conversion for an exact board outline. It stays empty, as this test
    // does not ask for one.
    ASSERT_TRUE(BuildIdfPcb(*built, nullptr, board, chosen, options, {}));
    EXPECT_NEAR(built->GetBoardGroup()->GetSize().x, 0.1, 1e-9);
    EXPECT_NEAR(built->GetBoardGroup()->GetSize().y, 0.05, 1e-9);
    EXPECT_NEAR(built->GetBoardThickness(), 0.0016, 1e-9);
    // Child 0 is the board group, hence one child more than there are parts and the shift by one
    // in the loop below.
    ASSERT_EQ(built->GetChildCount(), static_cast<int>(parts.size()) + 1);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const TPart& part = *parts[i];
        SCOPED_TRACE(part.name);
        const auto* package = dynamic_cast<const CChipObj*>(built->GetChild(static_cast<int>(i) + 1));
        ASSERT_NE(package, nullptr);
        TBox3D expected;
        CTransform(part.at, part.turn).TransformBox(TBox3D({0, 0, 0}, part.size), expected);
        TBox3D placed;
        package->GetTransform().TransformBox(TBox3D({0, 0, 0}, package->GetSize()), placed);
        // Comparing all three axes also checks the face: U1 has to span z from 1.6 to 2.6 mm and
        // C7 from -1 to 0 mm.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(placed.min[k], expected.min[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(placed.max[k], expected.max[k], 1e-9) << "axis " << k;
        }
        const auto* layout = dynamic_cast<const CChipObjLayout_RES*>(package->GetChipLayout());
        ASSERT_NE(layout, nullptr);
        const CProps_RES* props = layout->GetResistorProps();
        ASSERT_NE(props, nullptr);
        TObjRef<IDependentPropConst> power;
        ASSERT_TRUE(props->GetHeatPowerProp(power));
        // Power has been scaled on its way through the file and gets a tolerance; the conductivity
        // is a material row and the resistances are whole numbers, so these are compared exactly.
        EXPECT_NEAR(power->GetIndependentValue(), part.power, 1e-9);
        EXPECT_EQ(props->GetBodyConductivity(), part.conductivity);
        EXPECT_EQ(props->GetResistanceJB(), part.jb);
        EXPECT_EQ(props->GetResistanceJC(), part.jc);
    }
}

TEST_F(IdfExportTest, EachPcbOnceWithDistinctCleanNames)
{
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    // Two equal names force a numbered file name, and the third holds characters that cannot stand
    // in a file name on Windows; each of them becomes an underscore.
    const char* const names[] = {"Main board", "Main board", "a/b\\c:d"};
    for (const char* name : names)
        package->GetInterior()->AddChild(MakePcb(name).Get());
    CPreprocModelData model;
    // The model is rebuilt only after the PCB objects are in the tree, as the export takes them
    // from the model and not from the package.
    model.Rebuild(package.Get());

    const TIdfExportResult result = ExportIdf(model, m_folder.Path().string(), m_units, m_when);
    EXPECT_TRUE(result.failed.empty());
    ASSERT_EQ(result.written.size(), 3u);
    for (const char* stem : {"Main board", "Main board (2)", "a_b_c_d"})
    {
        EXPECT_TRUE(std::filesystem::exists(m_folder / (std::string(stem) + ".brd"))) << stem;
        EXPECT_TRUE(std::filesystem::exists(m_folder / (std::string(stem) + ".lib"))) << stem;
    }
    // Only the clash is reported as a renaming. Replacing characters in "a/b\c:d" is not.
    ASSERT_EQ(result.renamed.size(), 1u);
    EXPECT_EQ(result.renamed[0], "Main board -> Main board (2)");
    // Three PCB objects with a board and a library file each make six; anything left over from
    // writing would raise the count.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++files;
    EXPECT_EQ(files, 6u) << "no temporary file is left";

    // The export does not create a missing folder. Failures are counted per PCB object and not per
    // file: three, although six files could not be written.
    const TIdfExportResult refused =
        ExportIdf(model, (m_folder / "missing"), m_units, m_when);
    EXPECT_EQ(refused.failed.size(), 3u);
    EXPECT_TRUE(refused.written.empty());

    // A package without any PCB object gives nothing to write, even with a target folder that does
    // not exist.
    CPreprocModelData empty;
    ObjRefHolder<CPackageObj> bare(new CPackageObj);
    bare->Build({1.0, 1.0, 1.0});
    empty.Rebuild(bare.Get());
    EXPECT_TRUE(ExportIdf(empty, m_folder / "none", m_units, m_when).written.empty());
}
} // namespace
} // namespace idfexport
