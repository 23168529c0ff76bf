// The IDF builders: a board of ours loaded by the loader becomes a "Board" block and a
// "Components" group whose blocks take their library parts' footprints where the placements
// put them, on top or turned over below the board, with power and conductivity; round parts
// become cylinders, parts of several outlines empty groups, unplaced components nothing. The
// PCB builder makes two-resistor packages and cylinders on either face of a PCB object; the
// exact outline replaces the board block in both, and a cancelled outline stops the build.
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/IdfModelBuilder.h"

#include "external/velmar/CIdfFileReader.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/parametric/CImportObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_THV.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace idfbuilder
{
namespace
{
const char* const kBoard = ".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\nboard MM\n"
                           ".END_HEADER\n.BOARD_OUTLINE\n1.6\n0 0 0 0\n0 100 0 0\n0 100 50 0\n"
                           "0 0 50 0\n0 0 0 0\n.END_BOARD_OUTLINE\n.PLACEMENT\n"
                           "SO8 LM358 U1\n30 30 0 90 TOP PLACED\n"
                           "C0805 CAP C/1\n40 20 0.1 0 BOTTOM PLACED\n"
                           "ROUND ELKO C2\n70 10 0 0 TOP PLACED\n"
                           "TWO TWO X1\n10 10 0 0 TOP PLACED\n"
                           "SO8 LM358 U2\n60 30 0 0 TOP UNPLACED\n"
                           "FLAT FLAT F1\n5 5 0 0 TOP PLACED\n"
                           ".END_PLACEMENT\n";

const char* const kLibrary = ".HEADER\nLIBRARY_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\n.END_HEADER\n"
                             ".ELECTRICAL\nSO8 LM358 MM 1.75\n0 0 0 0\n0 5 0 0\n0 5 4 0\n"
                             "0 0 4 0\n0 0 0 0\nPROP THERM_COND 0.8\nPROP POWER_OPR 250\n"
                             ".END_ELECTRICAL\n"
                             ".ELECTRICAL\nC0805 CAP MM 0.8\n0 0 0 0\n0 2 0 0\n0 2 1.25 0\n"
                             "0 0 1.25 0\n0 0 0 0\n.END_ELECTRICAL\n"
                             ".ELECTRICAL\nROUND ELKO MM 8\n0 0 0 0\n0 6 0 180\n0 0 0 180\n"
                             ".END_ELECTRICAL\n"
                             ".ELECTRICAL\nTWO TWO MM 1\n0 0 0 0\n0 1 0 0\n0 1 1 0\n0 0 0 0\n"
                             ".END_ELECTRICAL\n"
                             ".ELECTRICAL\nFLAT FLAT MM 0\n0 0 0 0\n0 1 0 0\n0 1 1 0\n0 0 0 0\n"
                             ".END_ELECTRICAL\n";

/// A 100 x 50 mm board from (10, 20) mm with two vias and a pin hole.
const char* const kOffsetBoard = ".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\nb MM\n"
                                 ".END_HEADER\n.BOARD_OUTLINE\n1.6\n0 10 20 0\n0 110 20 0\n"
                                 "0 110 70 0\n0 10 70 0\n0 10 20 0\n.END_BOARD_OUTLINE\n"
                                 ".DRILLED_HOLES\n0.5 15 25 PTH BOARD VIA ECAD\n"
                                 "1 50 50 PTH U1 PIN ECAD\n0.4 30 40 PTH BOARD VIA ECAD\n"
                                 ".END_DRILLED_HOLES\n";

struct TLoaded
{
    TIdfBoard board;
    TIdfLibrary library;
    std::vector<TIdfChosenComponent> chosen;
};

TLoaded Load()
{
    TLoaded loaded{CIdfFileReader(kBoard, "b.emn", nullptr).ReadBoard(),
                   CIdfFileReader(kLibrary, "l.emp", nullptr).ReadLibrary(),
                   {}};
    std::map<std::string, const TIdfLibraryPart*> parts;
    for (const TIdfLibraryPart& part : loaded.library.parts)
        parts.emplace(part.partNumber + ";" + part.packageName, &part);
    // A second definition of a part: the first one is kept.
    static TIdfLibraryPart twoOutlines;
    twoOutlines = *parts["TWO;TWO"];
    twoOutlines.outlines.push_back(twoOutlines.outlines[0]);
    parts["TWO;TWO"] = &twoOutlines;
    for (const TIdfComponent& c : loaded.board.components)
        loaded.chosen.push_back({&c, parts.at(c.partNumber + ";" + c.packageName)});
    return loaded;
}

TBox3D PlacedBox(const CNodeObj& node)
{
    TBox3D box;
    node.GetTransform().TransformBox(TBox3D({0, 0, 0}, node.GetSize()), box);
    return box;
}

double HeatPower(const CModelProps& props)
{
    TObjRef<IDependentPropConst> power;
    EXPECT_TRUE(props.GetHeatPowerProp(power));
    return power ? power->GetIndependentValue() : -1.0;
}

void ExpectBox(const TBox3D& box, TPoint3D min, TPoint3D max)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(box.min[k], min[k], 1e-12) << "axis " << k;
        EXPECT_NEAR(box.max[k], max[k], 1e-12) << "axis " << k;
    }
}

TEST(IdfModelBuilder, GroupHoldsBoardAndPlacedComponents)
{
    const TLoaded loaded = Load();
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    BuildIdfGroupContent(*group, loaded.board, loaded.chosen, 0.0, 0.0);
    ASSERT_EQ(group->GetChildCount(), 2);
    const CNodeObj* board = group->GetChild(0);
    EXPECT_EQ(board->GetName(), "Board");
    ExpectBox(PlacedBox(*board), {0, 0, 0}, {0.1, 0.05, 0.0016});

    auto* components = dynamic_cast<CGroupObj*>(group->GetChild(1));
    ASSERT_NE(components, nullptr);
    EXPECT_EQ(components->GetName(), "Components");
    ASSERT_EQ(components->GetChildCount(), 4) << "unplaced and flat components are left out";
    EXPECT_EQ(components->GetChild(0)->GetName(), "U1 - LM358 (SO8)");
    EXPECT_EQ(components->GetChild(1)->GetName(), "C-1 - CAP (C0805)");
    EXPECT_EQ(components->GetChild(2)->GetName(), "C2 - ELKO (ROUND)");
    EXPECT_EQ(components->GetChild(3)->GetName(), "X1 - TWO (TWO)");

    // Turned a quarter about z on the top face.
    ExpectBox(PlacedBox(*components->GetChild(0)), {0.026, 0.030, 0.0016},
              {0.030, 0.035, 0.0016 + 0.00175});
    // Turned over below the board, the mounting offset away from it, mirrored in x.
    ExpectBox(PlacedBox(*components->GetChild(1)), {0.038, 0.020, -0.0001 - 0.0008},
              {0.040, 0.02125, -0.0001});
    // Two half circles: a cylinder of the circle's width in both directions.
    const auto* round = dynamic_cast<const CCompObj*>(components->GetChild(2));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetGeometry()->GetGeomCode(), GEOM_CYLINDER);
    EXPECT_NEAR(round->GetSize().x, 0.006, 1e-12);
    EXPECT_NEAR(round->GetSize().y, 0.006, 1e-12);
    // Its circle spans y from -3 to 3 mm about the placement's origin (70, 10) mm.
    ExpectBox(PlacedBox(*round), {0.070, 0.007, 0.0016}, {0.076, 0.013, 0.0016 + 0.008});
    // Several outlines: an empty group of the component's name.
    const auto* two = dynamic_cast<const CGroupObj*>(components->GetChild(3));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetChildCount(), 0);

    const auto* u1 = dynamic_cast<const CCompObj*>(components->GetChild(0));
    ASSERT_NE(u1, nullptr);
    TObjRef<IDependentPropConst> power;
    ASSERT_TRUE(static_cast<const CModelProps*>(u1->GetProps())->GetHeatPowerProp(power));
    EXPECT_DOUBLE_EQ(power->GetIndependentValue(), 0.25);
    const auto* solid = dynamic_cast<const CProps_SBL*>(u1->GetProps());
    ASSERT_NE(solid, nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(solid->GetConductivity(k), 0.8);
}

TEST(IdfModelBuilder, PrecisionRoundsFootprintAndPlace)
{
    TIdfOutline outline;
    outline.topHeight = 0.001;
    outline.loop.segments = {{EIdfSegmentKind::Line, {0, 0}, {0.0026, 0}, 0.0, {}, 0.0},
                             {EIdfSegmentKind::Line, {0.0026, 0}, {0.0026, 0.0034}, 0.0, {}, 0.0},
                             {EIdfSegmentKind::Line, {0.0026, 0.0034}, {0, 0.0034}, 0.0, {}, 0.0},
                             {EIdfSegmentKind::Line, {0, 0.0034}, {0, 0}, 0.0, {}, 0.0}};
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    CTransform at;
    at.SetTranslation({0.0104, 0.0206, 0.0016});
    CCompObj* block = CreateOutlineBlock(*group, "b", outline, at, 0.0, 0.001);
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR(block->GetSize().x, 0.003, 1e-12);
    EXPECT_NEAR(block->GetSize().y, 0.003, 1e-12);
    EXPECT_NEAR(block->GetSize().z, 0.001, 1e-12);
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.010, 1e-12);
    EXPECT_NEAR(block->GetTransform().GetTranslation().y, 0.021, 1e-12);
    EXPECT_NEAR(block->GetTransform().GetTranslation().z, 0.0016, 1e-12) << "z is not rounded";
}

TEST(IdfModelBuilder, PcbBoardTakesTheBoardSizeAndItsVias)
{
    CPcbBoardAccess access;
    TScopedRegistration<IPcbBoardAccess> registration(access);
    const TIdfBoard board = CIdfFileReader(kOffsetBoard, "b.emn", nullptr).ReadBoard();
    for (const bool vias : {true, false})
    {
        SCOPED_TRACE(vias);
        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        BuildIdfPcbBoard(*pcb, board, vias);
        CNewPcbBoardGrp* group = pcb->GetBoardGroup();
        EXPECT_NEAR(group->GetSize().x, 0.1, 1e-12);
        EXPECT_NEAR(group->GetSize().y, 0.05, 1e-12);
        EXPECT_NEAR(pcb->GetBoardThickness(), 0.0016, 1e-12);
        if (!vias)
        {
            EXPECT_EQ(group->m_nConductionMode, CNewPcbBoardGrp::kModeLayers);
            continue;
        }
        EXPECT_EQ(group->m_nConductionMode, CNewPcbBoardGrp::kModeLayersImportedVias);
        const std::vector<ImportedVia>& read = group->GetImportedVias();
        ASSERT_EQ(read.size(), 2u) << "only via holes";
        EXPECT_NEAR(read[0].x, 0.005, 1e-12);
        EXPECT_NEAR(read[0].y, 0.005, 1e-12);
        EXPECT_NEAR(read[0].diameter, 0.0005, 1e-12);
        EXPECT_NEAR(read[1].x, 0.020, 1e-12);
        EXPECT_EQ(group->GetViaProps()->GetViaCount(), 2);
    }
}

// The packages stand on the board's top face or hang from its bottom face over the turned
// footprint; round parts are cylinders; parts of several outlines, unplaced and flat
// components are left out; the components precision rounds places and footprints.
TEST(IdfModelBuilder, PcbHoldsPackagesAndCylindersOnBothFaces)
{
    CPcbBoardAccess access;
    TScopedRegistration<IPcbBoardAccess> registration(access);
    const TLoaded loaded = Load();
    const struct
    {
        double precision;
        TPoint3D u1Min, u1Max, c1Min, c1Max;
    } cases[] = {
        {0.0, {0.026, 0.030, 0.0016}, {0.030, 0.035, 0.0016 + 0.00175}, {0.038, 0.020, -0.0008},
         {0.040, 0.02125, 0.0}},
        {0.001, {0.026, 0.030, 0.0016}, {0.030, 0.035, 0.0016 + 0.00175}, {0.038, 0.020, -0.0008},
         {0.040, 0.021, 0.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.precision);
        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        TIdfImportOptions options;
        options.convertToPcb = true;
        options.componentsPrecision = c.precision;
        ASSERT_TRUE(BuildIdfPcb(*pcb, nullptr, loaded.board, loaded.chosen, options, {}));
        ASSERT_EQ(pcb->GetChildCount(), 4) << "board group, two packages and a cylinder";
        EXPECT_EQ(pcb->GetChild(0), pcb->GetBoardGroup());

        auto* u1 = dynamic_cast<CChipObj*>(pcb->GetChild(1));
        ASSERT_NE(u1, nullptr);
        EXPECT_EQ(u1->GetName(), "U1 - LM358 (SO8)");
        ExpectBox(PlacedBox(*u1), c.u1Min, c.u1Max);
        auto* layout = dynamic_cast<CChipObjLayout_RES*>(u1->GetChipLayout());
        ASSERT_NE(layout, nullptr);
        const CProps_RES* props = layout->GetResistorProps();
        ASSERT_NE(props, nullptr);
        EXPECT_DOUBLE_EQ(HeatPower(*props), 0.25);
        EXPECT_EQ(props->GetBodyConductivity(), 1.0) << "0.8 lies nearest the plastic row";
        EXPECT_EQ(props->GetResistanceJB(), CProps_RES::kDefaultResistance);
        EXPECT_EQ(props->GetResistanceJC(), CProps_RES::kDefaultResistance);
        EXPECT_EQ(props->GetModelType(), RESISTOR_MODEL_NETWORK);
        EXPECT_EQ(props->GetDensity(), CProps_RES::kDefaultDensity);

        // Turned over below the board; the mounting offset is not used on a PCB.
        auto* c1 = dynamic_cast<CChipObj*>(pcb->GetChild(2));
        ASSERT_NE(c1, nullptr);
        EXPECT_EQ(c1->GetName(), "C-1 - CAP (C0805)");
        ExpectBox(PlacedBox(*c1), c.c1Min, c.c1Max);

        const auto* round = dynamic_cast<const CCompObj*>(pcb->GetChild(3));
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->GetName(), "C2 - ELKO (ROUND)");
        EXPECT_EQ(round->GetGeometry()->GetGeomCode(), GEOM_CYLINDER);
        // The lower half arc reaches 3 mm below the part's origin at (70, 10) mm.
        ExpectBox(PlacedBox(*round), {0.070, 0.007, 0.0016}, {0.076, 0.013, 0.0016 + 0.008});
    }
}

// The exact outline takes the board block's place (in the PCB's board group, moved by the board
// box's corner like everything on it); without a body the block stays; a cancelled conversion
// stops the build before any component is made.
TEST(IdfModelBuilder, ExactOutlineReplacesTheBoardBlock)
{
    CPcbBoardAccess access;
    TScopedRegistration<IPcbBoardAccess> registration(access);
    const TIdfBoard board = CIdfFileReader(kOffsetBoard, "b.emn", nullptr).ReadBoard();
    TIdfImportOptions options;
    options.preciseOutline = true;
    options.drilledHoles = true;
    for (const EIdfOutlineResult result :
         {EIdfOutlineResult::Body, EIdfOutlineResult::NoBody, EIdfOutlineResult::Cancelled})
    {
        SCOPED_TRACE(static_cast<int>(result));
        std::string written;
        const IdfOutlineConversion convert =
            [&](const TBoardDatText& dat, ObjRefHolder<CImportObj>& body)
        {
            written = dat.text;
            EXPECT_EQ(dat.loopCount, 4) << "the outline and every hole";
            body = ObjRefHolder<CImportObj>(new CImportObj);
            body->SetName("Board outline");
            body->SetTransform(CTransform({0.01, 0.02, 0.0}, {}));
            return result;
        };
        const bool body = result == EIdfOutlineResult::Body;
        const bool built = result != EIdfOutlineResult::Cancelled;

        ObjRefHolder<CGroupObj> group(new CGroupObj);
        EXPECT_EQ(BuildIdfGroup(*group, board, {}, options, convert), built);
        EXPECT_EQ(written.rfind("0.001\r\n0.0016\r\n0\t5\r\n", 0), 0u);
        EXPECT_NE(written.find("-1\t3\r\n"), std::string::npos);
        if (built)
        {
            ASSERT_EQ(group->GetChildCount(), 2);
            EXPECT_EQ(group->GetChild(0)->GetName(), body ? "Board outline" : "Board");
            EXPECT_EQ(group->GetChild(1)->GetName(), "Components");
        }

        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        EXPECT_EQ(BuildIdfPcb(*pcb, nullptr, board, {}, options, convert), built);
        CNewPcbBoardGrp* boardGroup = pcb->GetBoardGroup();
        ASSERT_EQ(boardGroup->GetChildCount(), 1);
        const CNodeObj* block = boardGroup->GetChild(0);
        EXPECT_EQ(block->GetName() == "Board outline", body);
        if (body)
        {
            EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.0, 1e-12);
            EXPECT_NEAR(block->GetTransform().GetTranslation().y, 0.0, 1e-12);
        }
    }
}

TEST(IdfModelBuilder, NoOutlinesNoBoard)
{
    TIdfBoard board;
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    BuildIdfGroupContent(*group, board, {}, 0.001, 0.0);
    ASSERT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(group->GetChild(0)->GetName(), "Components");
}
} // namespace
} // namespace idfbuilder
