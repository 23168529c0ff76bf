// The board's effective values from its layers, per conduction mode, against the formulas
// worked out here; the PCB object's layer stack, board questions and resizing; the old board's
// conversion; and the archive forms of every stored schema of board group, old board and PCB
// object.
#include "objects/pcb/CNewPcbBoardGrp.h"

#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_THV.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Results are compared in this form only: kIn and kThrough are the in-plane and through-plane
// conductivities, which the board stores at indices 0 and 2.
struct TBoardValues
{
    double kIn;
    double kThrough;
    double density;
    double heatCapacity;
};

/// The layer average worked out independently: dielectric between the layers, each layer a
/// mix of copper and dielectric by its coverage.
TBoardValues LayerAverage(const std::vector<std::array<double, 5>>& layers, double h, double kd,
                          double rd, double cd)
{
    // Running sums over the layers: T is total thickness, R the resistance through the stack
    // (thickness over conductivity), and K, D and C the thickness-weighted conductivity, density
    // and heat capacity.
    double T = 0, R = 0, K = 0, D = 0, C = 0;
    for (const auto& l : layers) // thickness, coverage %, k, density, heat capacity
    {
        const double f = l[1] / 100.0;
        // Coverage blends copper into dielectric linearly. With kd 0.3, a layer of 20 % coverage
        // at 398.085 gets 0.8 * 0.3 + 0.2 * 398.085 = 79.857.
        const double ke = (1 - f) * kd + f * l[2];
        T += l[0];
        R += l[0] / ke;
        K += ke * l[0];
        D += ((1 - f) * rd + f * l[3]) * l[0];
        C += ((1 - f) * cd + f * l[4]) * l[0];
    }
    // An empty stack, or one thicker than the board, falls back to pure dielectric. Without the
    // second test the gap g would turn negative; T equal to h is still averaged, with a gap of 0.
    if (T == 0 || T > h)
        return {kd, kd, rd, cd};
    const double g = h - T;
    // In plane the layers conduct side by side, so conductivities are averaged by thickness;
    // through the board they conduct in series, so resistances add up. For h 2e-4, kd 0.5 and one
    // full layer of 1e-4 at 400, that gives 200.25 in plane but only about 0.9988 through.
    return {(kd * g + K) / h, h / (g / kd + R), (D + g * rd) / h, (C + g * cd) / h};
}

// Reads the properties held by the board's block rather than the group's own m_dBoardK, so a test
// sees whether a recomputation actually reached the block.
TBoardValues BlockValues(const CNewPcbObj& pcb)
{
    const CProps_SBL* props = pcb.GetBoardGroup()->GetBoardBlockProps();
    return {props->GetConductivity(0), props->GetConductivity(2),
            props->GetDensity().GetIndependentValue(),
            props->GetHeatCapacity().GetIndependentValue()};
}

// Tolerances are relative, 1e-9 of the expected value. The fabs keeps the tolerance positive for a
// negative conductivity, and an expected 0 would demand an exact match.
void ExpectValues(const TBoardValues& actual, const TBoardValues& expected)
{
    EXPECT_NEAR(actual.kIn, expected.kIn, 1e-9 * std::fabs(expected.kIn));
    EXPECT_NEAR(actual.kThrough, expected.kThrough, 1e-9 * std::fabs(expected.kThrough));
    EXPECT_NEAR(actual.density, expected.density, 1e-9 * expected.density);
    EXPECT_NEAR(actual.heatCapacity, expected.heatCapacity, 1e-9 * expected.heatCapacity);
}

class CNewPcbBoardTest : public ::testing::Test
{
protected:
    CPcbBoardPropsQuery m_query;
    // Built from m_query, so it must be declared after it: members are constructed in declaration
    // order and destroyed in reverse, which ends the registration while the query still exists.
    TScopedRegistration<IPcbBoardPropsQuery> m_registration{m_query};
};

// Both rows follow the column order LayerAverage reads: thickness, coverage in percent,
// conductivity, density, heat capacity. Signal, plane, plane, signal gives the same stack as a new
// CNewPcbObj.
const std::array<double, 5> kSignal{3.4e-5, 20, 398.085, 9000.784, 385.0217};
const std::array<double, 5> kPlane{1.7e-5, 90, 398.085, 9000.784, 385.0217};
} // namespace

TEST_F(CNewPcbBoardTest, DefaultBoardGivesTheWorkedValues)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    CNewPcbBoardGrp& board = *pcb->GetBoardGroup();
    // Assigning the mode is a plain field write that recomputes nothing, hence the explicit
    // UpdateBoardProperties before the block is read.
    board.m_nConductionMode = CNewPcbBoardGrp::kModeLayers;
    pcb->UpdateBoardProperties();
    // Worked for a 0.0016 board with 1.02e-4 of layers and dielectric 0.3: the layers contribute
    // 0.017612697 and the gap 0.001498 * 0.3 = 0.0004494, so in plane 0.018062097 / 0.0016 =
    // 11.28881.
    ExpectValues(BlockValues(*pcb), {11.288810625, 0.32036651555, 1415.496658, 866.3262244625});
    // The group's own array must agree with the block, since the two are stored separately.
    EXPECT_NEAR(board.m_dBoardK[0], 11.288810625, 1e-8);
    EXPECT_NEAR(board.m_dBoardK[2], 0.32036651555, 1e-10);
}

TEST_F(CNewPcbBoardTest, EffectiveValuesPerModeAndLayering)
{
    struct Case
    {
        const char* what;
        int mode;
        std::vector<std::array<double, 5>> layers;
        double thickness;
        double kd;
    };
    // At 0.002 this single layer exceeds the 0.0016 board, which drives LayerAverage into its
    // dielectric fallback.
    const std::array<double, 5> thick{0.002, 50, 398.085, 9000.784, 385.0217};
    const Case cases[] = {
        {"layers and imported vias: the layer average", 0, {kSignal, kPlane, kPlane, kSignal},
         0.0016, 0.3},
        {"layers only", 2, {kSignal, kPlane}, 0.0016, 0.3},
        {"no layers: the dielectric", 2, {}, 0.0016, 0.3},
        {"layers thicker than the board: the dielectric", 2, {thick}, 0.0016, 0.3},
        {"thin board, one full layer", 2, {{1e-4, 100, 400, 9000, 385}}, 2e-4, 0.5},
        {"a dielectric of 0 from a file: its own values, no division", 2, {kSignal}, 0.0016, 0.0},
        {"a negative dielectric likewise", 0, {kSignal, kPlane}, 0.0016, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        // A new object already has four layers; they must go, or every case would be computed on
        // top of the default stack.
        pcb->RemoveAllLayers();
        for (const auto& l : c.layers)
        {
            CNewPcbLayer* layer = pcb->AddLayer(nullptr);
            layer->m_dThickness = l[0];
            layer->m_dCoverage = l[1];
            layer->m_dConductivity = l[2];
            layer->m_dDensity = l[3];
            layer->m_dHeatCapacity = l[4];
        }
        CNewPcbBoardGrp& board = *pcb->GetBoardGroup();
        // The layer fields and the mode are set before SetSize and SetDielectricProps because
        // writing them triggers nothing. The block is then read without UpdateBoardProperties, so
        // the setters themselves must have refreshed it.
        board.m_nConductionMode = c.mode;
        board.SetSize(TPoint3D(0.2, 0.4, c.thickness));
        board.SetDielectricProps(c.kd, 1200.0, 880.0);
        const TBoardValues actual = BlockValues(*pcb);
        // LayerAverage divides by kd, so it serves only for a positive dielectric. For 0 or a
        // negative value the expectation is the dielectric's own values, whatever layers are
        // present.
        const TBoardValues expected =
            c.kd > 0 ? LayerAverage(c.layers, c.thickness, c.kd, 1200, 880)
                     : TBoardValues{c.kd, c.kd, 1200, 880};
        if (c.kd > 0)
            ExpectValues(actual, expected);
        else
        {
            // Compared exactly, because the dielectric values should be passed on without
            // arithmetic. The NaN check covers the group's array as well, where a 0 / 0 would show
            // up.
            EXPECT_EQ(actual.kIn, c.kd);
            EXPECT_EQ(actual.kThrough, c.kd);
            EXPECT_EQ(actual.density, 1200.0);
            EXPECT_FALSE(std::isnan(board.m_dBoardK[2]));
        }
    }
}

TEST_F(CNewPcbBoardTest, ViaArrayModeTakesTheViaPropsResult)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    CNewPcbBoardGrp& board = *pcb->GetBoardGroup();
    // These two assertions pin the defaults the test rests on: a new board starts in via mode with
    // 10000 vias, so no setup is needed before the update.
    ASSERT_EQ(board.m_nConductionMode, CNewPcbBoardGrp::kModeLayersVias);
    ASSERT_EQ(board.GetViaProps()->GetViaCount(), 10000);
    pcb->UpdateBoardProperties();
    const TBoardValues values = BlockValues(*pcb);
    // Exact equality is intended: the block must take over the via result itself, not a second
    // calculation of it.
    EXPECT_EQ(values.kIn, board.GetViaProps()->GetEffectiveConductivity(0));
    EXPECT_EQ(values.kThrough, board.GetViaProps()->GetEffectiveConductivity(2));
    // The vias raise the through-plane conductivity above the layers' own.
    EXPECT_GT(values.kThrough, 0.32036651555);
    // Density and heat capacity stay the layer averages.
    EXPECT_NEAR(values.density, 1415.496658, 1e-6);
    EXPECT_NEAR(values.heatCapacity, 866.3262244625, 1e-7);
}

TEST_F(CNewPcbBoardTest, ManualModeLeavesTheBlockAlone)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    CNewPcbBoardGrp& board = *pcb->GetBoardGroup();
    board.m_nConductionMode = CNewPcbBoardGrp::kModeManual;
    board.SetBoardProps(5.0, 2.0, 1900.0, 700.0);
    // Adding a layer and changing the dielectric are both inputs to the computed modes; in manual
    // mode the values given to SetBoardProps must survive them.
    pcb->AddLayer(nullptr);
    board.SetDielectricProps(0.9, 1100.0, 800.0);
    ExpectValues(BlockValues(*pcb), {5.0, 2.0, 1900.0, 700.0});
    EXPECT_EQ(pcb->GetThermalModelKind(), 0);
}

TEST_F(CNewPcbBoardTest, LayerStackAndBoardQuestions)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    ASSERT_EQ(pcb->GetLayerCount(), 4);
    // Each z is the sum of the thicknesses below: 0, then 3.4e-5, plus 1.7e-5 is 5.1e-5, plus
    // 1.7e-5 is 6.8e-5. The last layer's top is thus at 1.02e-4.
    const double z[4] = {0.0, 3.4e-5, 5.1e-5, 6.8e-5};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pcb->GetLayer(i)->m_dZ, z[i], 1e-18);
    EXPECT_EQ(pcb->GetChild(0), pcb->GetBoardGroup());
    // Indices just outside 0 to 3 give null on lookup and are ignored on removal, so the count
    // stays 4.
    EXPECT_EQ(pcb->GetLayer(-1), nullptr);
    EXPECT_EQ(pcb->GetLayer(4), nullptr);
    pcb->RemoveLayer(-1);
    pcb->RemoveLayer(4);
    EXPECT_EQ(pcb->GetLayerCount(), 4);
    // Unordered layers: a new one goes above the highest top, not after the last in the list.
    pcb->GetLayer(0)->m_dZ = 1e-3;
    CNewPcbLayer* added = pcb->AddLayer(nullptr);
    EXPECT_NEAR(added->m_dZ, 1e-3 + 3.4e-5, 1e-15);
    // Restacking closes the gap left by the layer moved to 1e-3 and returns the total thickness:
    // the default 1.02e-4 plus 3.4e-5 for the added layer.
    EXPECT_NEAR(pcb->RestackLayers(), 1.36e-4, 1e-15);

    EXPECT_NEAR(pcb->GetBoardThickness(), 0.0016, 1e-15);
    EXPECT_TRUE(pcb->LayersFitBoard());
    EXPECT_TRUE(pcb->IsBoardFlat());
    // The kind depends on the conduction mode: 1 for the default via mode here, 2 for mode 0
    // below, and 0 for manual mode in the test above.
    EXPECT_EQ(pcb->GetThermalModelKind(), 1);
    pcb->GetBoardGroup()->m_nConductionMode = 0;
    EXPECT_EQ(pcb->GetThermalModelKind(), 2);
    // Both in-plane sides are now smaller than the thickness of 0.0016, so the board no longer
    // counts as flat.
    pcb->GetBoardGroup()->SetSize(TPoint3D(0.001, 0.0005, 0.0016));
    EXPECT_FALSE(pcb->IsBoardFlat());
    // One layer of 0.002 alone exceeds the board's 0.0016.
    pcb->GetLayer(0)->m_dThickness = 0.002;
    EXPECT_FALSE(pcb->LayersFitBoard());
}

TEST_F(CNewPcbBoardTest, ArtworkCoverageFromTheBoardArea)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    CNewPcbLayer* layer = pcb->GetLayer(0);
    layer->m_nArtwork = 1;
    layer->m_dArtworkArea = 0.02; // a quarter of 0.2 x 0.4
    pcb->UpdateArtworkCoverage();
    EXPECT_NEAR(layer->m_dCoverage, 25.0, 1e-12);
    // Artwork larger than the board's 0.08 is limited to full coverage, and a negative layer takes
    // the complement: 100 - 100 = 0. Without the limit 1250 % would give -1150 %.
    layer->m_dArtworkArea = 1.0;
    layer->m_nNegative = 1;
    pcb->UpdateArtworkCoverage();
    EXPECT_EQ(layer->m_dCoverage, 0.0);
    EXPECT_EQ(pcb->GetLayer(1)->m_dCoverage, 90.0) << "uniform layers keep theirs";
    // A board without area changes nothing.
    layer->m_dCoverage = 33.0;
    // An area of 1e-18 counts as none; dividing by it would give an absurd coverage, so the 33 set
    // by hand has to stay.
    pcb->GetBoardGroup()->SetSize(TPoint3D(1e-9, 1e-9, 0.0016));
    pcb->UpdateArtworkCoverage();
    EXPECT_EQ(layer->m_dCoverage, 33.0);
}

TEST_F(CNewPcbBoardTest, SetSizeMovesMountedPartsWithTheBoardSurface)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    ObjRefHolder<CCompObj> chip = CreateComponent(0, 1);
    chip->SetSize(TPoint3D(0.01, 0.01, 0.002));
    // The chip sits at z 0.0016, exactly on the board's top surface, so thickening the board by
    // 0.001 must lift it to 0.0026.
    chip->SetTransform(CTransform(TPoint3D(0.05, 0.05, 0.0016), TAxesOrientation()));
    pcb->AddChild(chip.Get());
    const TPoint3D before = pcb->GetSize();
    // Too thin in plane, no thicker than the stack, or a change of at most 1e-6: nothing.
    for (const TPoint3D& refused :
         {TPoint3D(0.01, 0.4, 0.002), TPoint3D(0.2, 0.4, 1e-5), before + TPoint3D(0, 0, 5e-7)})
    {
        pcb->SetSize(refused);
        EXPECT_EQ(pcb->GetSize(), before);
    }
    pcb->SetSize(TPoint3D(before.x, before.y, before.z + 0.001));
    EXPECT_NEAR(pcb->GetBoardThickness(), 0.0026, 1e-12);
    EXPECT_NEAR(chip->GetTransform().GetTranslation().z, 0.0026, 1e-12);
}

TEST_F(CNewPcbBoardTest, EqualityCopyAndAssignment)
{
    const ObjRefHolder<CNewPcbObj> a(new CNewPcbObj);
    const ObjRefHolder<CNewPcbObj> b(new CNewPcbObj);
    EXPECT_TRUE(a->IsEqual(*b));
    // Both layers are switched to artwork, so that the entity added to one of them is the only
    // difference left when equality is checked.
    a->GetLayer(0)->m_nArtwork = 1;
    b->GetLayer(0)->m_nArtwork = 1;
    ASSERT_TRUE(a->GetLayer(0)->AddEntity(new CNewPcbLayerEntity_Line(0, 0, 1, 0, 1e-4F, 0)));
    EXPECT_TRUE(a->IsEqual(*b)) << "artwork is not compared";
    b->GetBoardGroup()->SetDielectricProps(0.5, 1200, 880);
    EXPECT_FALSE(a->IsEqual(*b));
    b->AssignFrom(*a);
    // The via props are not assigned: their results follow once the board recomputes.
    EXPECT_FALSE(a->IsEqual(*b));
    b->UpdateBoardProperties();
    EXPECT_TRUE(a->IsEqual(*b));
    // The assignment copied the artwork too, although IsEqual does not look at it; the count has
    // to be checked on its own.
    EXPECT_EQ(b->GetLayer(0)->GetEntityCount(), 1);
    const ObjRefHolder<CNodeObj> clone(a->Clone());
    EXPECT_TRUE(a->IsEqual(*clone->AsNewPcbObj()));
    // Different pointers show that the clone has its own entities instead of sharing those of the
    // original.
    EXPECT_NE(clone->AsNewPcbObj()->GetLayer(0)->GetEntity(0), a->GetLayer(0)->GetEntity(0));
    // Built without the `true` argument used elsewhere, this group has no block properties, and
    // IsEqual then answers false even for the object compared with itself.
    const CNewPcbBoardGrp empty;
    EXPECT_FALSE(empty.IsEqual(empty)) << "no board block props";
}

TEST_F(CNewPcbBoardTest, BoardShapeAndOldBoardValues)
{
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    CNewPcbBoardGrp& board = *pcb->GetBoardGroup();
    board.SetBoardShape(2);
    EXPECT_EQ(board.m_nBoardShape, 2);
    EXPECT_EQ(GeomCodeOf(board.GetChild(0)), 1) << "shape 2 only records";
    // Shape 1, unlike 2, replaces the block's geometry, code 1 becoming 3, while the thickness is
    // kept.
    board.SetBoardShape(1);
    EXPECT_EQ(GeomCodeOf(board.GetChild(0)), 3);
    EXPECT_NEAR(board.GetChild(0)->GetSize().z, 0.0016, 1e-12);

    CNewPcbBoard old;
    old.m_nConductionMode = 1;
    // The conversion replaces a density of 0 and a heat capacity of 2e10 by the defaults 1200 and
    // 880, but takes the plausible 500 as it is. Old mode 1 becomes mode 2.
    old.m_dDielectricDensity = 0.0;
    old.m_dBoardHeatCapacity = 2e10;
    old.m_dDielectricHeatCapacity = 500.0;
    CNewPcbBoardGrp fresh(true);
    fresh.CopyFromOldBoard(&old);
    EXPECT_EQ(fresh.m_nConductionMode, 2);
    EXPECT_EQ(fresh.m_dDielectricDensity, 1200.0);
    EXPECT_EQ(fresh.m_dBoardHeatCapacity, 880.0);
    EXPECT_EQ(fresh.m_dDielectricHeatCapacity, 500.0);
}

// ---- Archive forms --------------------------------------------------------------------------

namespace
{
// The cast is unchecked, so T must be the class that cls names. The holder is declared outside the
// lambda because the loaded object has to outlive the archive; callers check it for null.
template <class T> ObjRefHolder<T> LoadNode(const Bytes& bytes, const CRuntimeClass* cls)
{
    ObjRefHolder<T> result;
    LoadBytes(bytes, [&](CArchive& ar) { result = ObjRefHolder<T>(static_cast<T*>(ar.ReadObject(cls))); });
    return result;
}

/// An object's bytes written by hand: its class tag under `schema`, then `body`.
Bytes WrittenAs(const CObject& object, std::uint16_t schema,
                const std::function<void(CArchive&)>& body)
{
    Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            ar.WriteClass(object.GetRuntimeClass());
            // Registers the object in the archive's numbering as WriteObject would, so that
            // references written by the body get the numbers a reader expects.
            ar.MapObject(&object);
            body(ar);
        });
    // WriteClass has stored the current schema in bytes 2 and 3, low byte first. They are
    // overwritten afterwards, which works for schemas up to 255 and leaves the body untouched.
    bytes[2] = static_cast<std::uint8_t>(schema);
    bytes[3] = 0;
    return bytes;
}

// Each schema appends to the previous one, so the conditions are cumulative and their order is the
// file's order. The values differ from the defaults, which shows whether a field was read or
// merely left as constructed.
void WriteBoardFields(CArchive& ar, int schema, std::int32_t mode)
{
    ar << 0.4 << 2.0 << 2.5 << 0.7 << mode;
    ar << 1300.0 << 900.0 << 1500.0 << 950.0;
    if (schema >= 1)
    {
        CProps_THV via;
        via.SetViaCount(77);
        ar.WriteObject(&via);
    }
    if (schema >= 2)
        ar << std::int32_t(1) << 0.01 << 0.02 << 3e-4;
    if (schema >= 3)
        ar << std::int32_t(1);
}
} // namespace

TEST_F(CNewPcbBoardTest, BoardGroupEverySchema)
{
    for (int schema = 0; schema <= 3; ++schema)
    {
        SCOPED_TRACE(schema);
        CNewPcbBoardGrp written(true);
        const Bytes bytes = WrittenAs(written, static_cast<std::uint16_t>(schema),
                                      [&](CArchive& ar)
                                      {
                                          StoreBasePart(ar, RUNTIME_CLASS(CGroupObj),
                                                        [&] { written.CGroupObj::Serialize(ar); });
                                          WriteBoardFields(ar, schema, 1);
                                      });
        const auto read = LoadNode<CNewPcbBoardGrp>(bytes, RUNTIME_CLASS(CNewPcbBoardGrp));
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(read->GetChildCount(), 1);
        // Stored mode 1 is translated to 2 for schemas 0 and 1, and kept from schema 2 on.
        EXPECT_EQ(read->m_nConductionMode, schema < 2 ? 2 : 1);
        EXPECT_EQ(read->m_dDielectricK, 0.4);
        EXPECT_EQ(read->m_dBoardK[2], 0.7);
        EXPECT_EQ(read->m_dBoardHeatCapacity, 950.0);
        // Schema 0 holds no via properties, so the count remains the constructor's 10000; later
        // ones bring the 77 written above.
        EXPECT_EQ(read->GetViaProps()->GetViaCount(), schema >= 1 ? 77 : 10000);
        EXPECT_EQ(read->GetImportedVias().size(), schema >= 2 ? 1u : 0u);
        EXPECT_EQ(read->m_nBoardShape, schema >= 3 ? 1 : 0);
        EXPECT_FALSE(read->HasFlags(0x20));
        // Only schema 3 can come back byte for byte, because a group is stored under the current
        // schema, whichever one it was read from.
        if (schema == 3)
        {
            EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(read.Get()); }), bytes);
        }
    }
}

TEST_F(CNewPcbBoardTest, OldBoardEverySchemaAndItsConversion)
{
    for (int schema = 0; schema <= 3; ++schema)
    {
        SCOPED_TRACE(schema);
        CNewPcbBoard written;
        const Bytes board = WrittenAs(written, static_cast<std::uint16_t>(schema),
                                      [&](CArchive& ar)
                                      {
                                          StoreBasePart(ar, RUNTIME_CLASS(CCompObj),
                                                        [&] { written.CCompObj::Serialize(ar); });
                                          ar << 0.35 << 1.0 << 2.0 << 3.0;
                                          // Schema 0 stops after the conductivities, so the mode
                                          // stays 0, and the density stays 1200 until schema 2
                                          // adds it.
                                          if (schema >= 1)
                                              ar << std::int32_t(1);
                                          if (schema >= 2)
                                              ar << 0.0 << 2e10 << 1500.0 << 950.0;
                                      });
        const auto read = LoadNode<CNewPcbBoard>(board, RUNTIME_CLASS(CNewPcbBoard));
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(read->m_dDielectricK, 0.35);
        EXPECT_EQ(read->m_dBoardK[2], 3.0);
        // The old board's mode changes meaning later than the group's: a stored 1 is read as 2 for
        // schemas 1 and 2, and stays 1 only at schema 3.
        EXPECT_EQ(read->m_nConductionMode, schema == 0 ? 0 : schema <= 2 ? 2 : 1);
        EXPECT_EQ(read->m_dBoardDensity, schema >= 2 ? 1500.0 : 1200.0);
    }
}

TEST_F(CNewPcbBoardTest, PcbObjectEverySchema)
{
    // Schema 2 as this program writes it, read back and written again byte for byte.
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    pcb->GetLayer(2)->m_dZ = 0.5e-3; // off the stack: schema 2 keeps it, schema 1 restacks
    const Bytes current = StoreBytes([&](CArchive& ar) { ar.WriteObject(pcb.Get()); });
    const auto two = LoadNode<CNewPcbObj>(current, RUNTIME_CLASS(CNewPcbObj));
    ASSERT_NE(two.Get(), nullptr);
    EXPECT_EQ(two->GetBoardGroup(), two->GetChild(0));
    EXPECT_EQ(two->GetChildCount(), 1);
    EXPECT_EQ(two->GetLayer(2)->m_dZ, 0.5e-3);
    EXPECT_TRUE(two->IsEqual(*pcb));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(two.Get()); }), current);

    Bytes schemaOne = current;
    // Changing the one schema byte is enough, because the rest of the data reads the same way
    // under schema 1; only the handling of z differs.
    schemaOne[2] = 1;
    const auto one = LoadNode<CNewPcbObj>(schemaOne, RUNTIME_CLASS(CNewPcbObj));
    ASSERT_NE(one.Get(), nullptr);
    // Restacked, layer 2 returns to the sum of the two below it, 3.4e-5 + 1.7e-5, and the stored
    // 0.5e-3 is dropped.
    EXPECT_NEAR(one->GetLayer(2)->m_dZ, 5.1e-5, 1e-15);

    // Schema 0: the old board is a child, referred to again after the layers.
    const ObjRefHolder<CNewPcbObj> old(new CNewPcbObj);
    (void)old->RemoveChildAt(0);
    auto* oldBoard = new CNewPcbBoard;
    oldBoard->m_nConductionMode = 1;
    old->AddChild(oldBoard);
    const Bytes zero = WrittenAs(*old, 0,
                                 [&](CArchive& ar)
                                 {
                                     StoreBasePart(ar, RUNTIME_CLASS(CGroupObj),
                                                   [&] { old->CGroupObj::Serialize(ar); });
                                     // The layer count, followed by just one layer. Taking layer
                                     // 3, whose z is not 0, lets the test see the restacking move
                                     // it to 0.
                                     ar << std::int32_t(1);
                                     ar.WriteObject(old->GetLayer(3));
                                     // The board was already written among the children, so this
                                     // stores a reference to it, and the reader must arrive at the
                                     // same object instead of a second board.
                                     ar.WriteObject(oldBoard);
                                 });
    const auto read = LoadNode<CNewPcbObj>(zero, RUNTIME_CLASS(CNewPcbObj));
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetBoardGroup(), nullptr);
    EXPECT_TRUE(read->IsOldBoardPending());
    EXPECT_EQ(read->GetLayer(0)->m_dZ, 0.0) << "restacked";
    // Until the conversion there is no board group: the thickness is 0, and the layers still count
    // as fitting.
    EXPECT_EQ(read->GetBoardThickness(), 0.0);
    EXPECT_TRUE(read->LayersFitBoard());
    // Loading only notes the old board as pending; this call builds the group, makes it child 0
    // and removes the old board, so the child count stays 1.
    read->ConvertOldBoard();
    ASSERT_NE(read->GetBoardGroup(), nullptr);
    EXPECT_EQ(read->GetChild(0), read->GetBoardGroup());
    EXPECT_EQ(read->GetBoardGroup()->m_nConductionMode, 2);
    EXPECT_FALSE(read->IsOldBoardPending());
    EXPECT_EQ(read->GetChildCount(), 1) << "the old board left the tree";
}
