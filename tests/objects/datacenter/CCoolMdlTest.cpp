// The equipment base: size rules against the minimum object size, equality over every field,
// the colour taken from a repainted part, the flow-source parts the builders make, the type
// names, and the stored forms of the layout and the object.
#include "objects/datacenter/CCoolMdl.h"

#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/objects/datacenter/EquipmentTestSupport.h"
#include "tests/platform/ArchiveBytes.h"

#include "common/looks/ITexture.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CProps_FSR.h"

#include "foundation/ObjRefCounterImpl.h"
#include "foundation/TObjRef.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
/// A texture known by its name alone.
class CNamedTexture : public ObjRefCounterImpl<ITexture>
{
public:
    void GetFullName(CString& fullName) const override { fullName = "Standard/Metal"; }
};

/// An equipment layout that counts its builds.
class CCountingLayout : public CCoolMdlLayout
{
public:
    // The copy constructor copies the count as well, so a clone starts from the builds its source
    // had reached.
    CObjLayout* Clone() const override { return new CCountingLayout(*this); }
    // Makes no parts; it only raises the count, so a test can tell one rebuild from none or from
    // several.
    void Build(CParametricObj* /*owner*/) override { ++builds; }
    int builds = 0;
};

// The members are built in declaration order and destroyed in reverse. The source is given the
// document's address and the registration is given the source, so this order must stay: the
// registration has to go before the source, and the source before the document.
class CCoolMdlTest : public ::testing::Test
{
protected:
    CFakeModelDocument document;
    CFakeDocumentSource source{&document};
    TScopedRegistration<IActiveDocumentSource> registration{source};
};

// The look is made with new by the callers and not deleted by them; its lifetime is left to the
// part. A test that reads its raw look pointer later must keep the part alive until then.
ObjRefHolder<CCompObj> PaintedPart(CVisualProps* look)
{
    ObjRefHolder<CCompObj> part(new CCompObj);
    part->SetVisualProps(look);
    return part;
}
} // namespace

TEST_F(CCoolMdlTest, SetSizeKeepsAxesBelowTheMinimum)
{
    // With the limit at 1e-6, the 1e-9 passed to SetSize below is too small, while 0.5 and 2.0 are
    // large enough.
    document.m_minObjectSize = 1e-6;
    // The raw pointer is kept so that the build count can be read after the object has taken the
    // layout. It is good only while the object lives.
    auto* layout = new CCountingLayout;
    layout->Width = 1.0;
    layout->Height = 1.0;
    layout->Depth = 1.0;
    ObjRefHolder<CCoolMdl> object(new CCoolMdl(layout));
    // Each axis is judged by itself. X and Z are taken over as 0.5 and 2.0, while the 1e-9 on Y is
    // dropped and the old height of 1.0 stays; the call as a whole is not refused.
    object->SetSize(TPoint3D(0.5, 1e-9, 2.0));
    EXPECT_EQ(object->GetSize(), TPoint3D(0.5, 1.0, 2.0));
    // Two axes changed in that one call, yet the layout is built once, not once per axis.
    EXPECT_EQ(layout->builds, 1);
    // The zero size passed here would fail the limit if it were looked at. The answer is true
    // because the layout itself holds 0.5, 1.0 and 2.0.
    EXPECT_TRUE(object->IsSizeValid(TPoint3D()));
    // The argument is not consulted: a layout below the minimum on any axis is not valid.
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        // Copying into the base type leaves the build counter behind and gives a plain equipment
        // layout. It is made afresh on each pass, so just one axis is too small at a time.
        CCoolMdlLayout copy(*layout);
        // The order width, height, depth matches the axes 0, 1, 2 that SetSize and GetSize use for
        // X, Y and Z.
        double* fields[3] = {&copy.Width, &copy.Height, &copy.Depth};
        *fields[axis] = 1e-7;
        // The local copy dies at the end of the pass, so the object is given a clone from the
        // heap. Clone returns the general layout type, hence the cast back.
        ObjRefHolder<CCoolMdl> small(new CCoolMdl(static_cast<CCoolMdlLayout*>(copy.Clone())));
        EXPECT_FALSE(small->IsSizeValid(TPoint3D(1, 1, 1)));
    }
}

TEST_F(CCoolMdlTest, NewObjectsAndCasts)
{
    ObjRefHolder<CCoolMdl> object(new CCoolMdl);
    // The default constructor supplies a layout of its own, so callers can use GetCoolLayout
    // without setting one first.
    EXPECT_NE(object->GetCoolLayout(), nullptr);
    EXPECT_FALSE(object->HasFlags(0x20));
    // Equipment is a parametric object that holds parts; it is not a part itself. Code that walks
    // a tree must expect null from AsCompObj here.
    EXPECT_EQ(object->AsCompObj(), nullptr);
    EXPECT_EQ(object->AsParametricObj(), object.Get());
    EXPECT_EQ(object->GetPlacementMode(), CCoolMdl::PLACE_ANYWHERE);
    // The base class has no dialog of its own: both edit calls come back with "nothing done" even
    // when they are given null arguments.
    EXPECT_FALSE(object->EditPropertiesModal(nullptr, nullptr, false));
    EXPECT_EQ(object->EditProperties(nullptr, nullptr), 0);
    // A plain equipment layout makes no parts, so rebuilding it leaves the object without
    // children.
    object->Regenerate();
    EXPECT_EQ(object->GetChildCount(), 0);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(object->GetCoolLayout()->IsSizeAxisEditable(axis));
}

TEST_F(CCoolMdlTest, EqualityOverEveryField)
{
    // Each entry changes a single field to a value unlike its default; a value equal to the
    // default would make the check below fail. The last entry puts a NaN in the flow rate, which
    // compares unequal to any number. A field added to the layout needs an entry here too.
    const std::vector<std::pair<const char*, std::function<void(CCoolMdlLayout&)>>> changes = {
        {"Depth", [](CCoolMdlLayout& l) { l.Depth = 1; }},
        {"Height", [](CCoolMdlLayout& l) { l.Height = 1; }},
        {"Width", [](CCoolMdlLayout& l) { l.Width = 1; }},
        {"UseOperatingPoint", [](CCoolMdlLayout& l) { l.UseOperatingPoint = true; }},
        {"TurnedOff", [](CCoolMdlLayout& l) { l.TurnedOff = true; }},
        {"SupplyRisePer5K", [](CCoolMdlLayout& l) { l.SupplyRisePer5K = 1; }},
        {"ReturnTemp", [](CCoolMdlLayout& l) { l.ReturnTemp = 1; }},
        {"SupplyTemp", [](CCoolMdlLayout& l) { l.SupplyTemp = 1; }},
        {"ReturnTemp1", [](CCoolMdlLayout& l) { l.ReturnTemp1 = 1; }},
        {"ReturnTemp2", [](CCoolMdlLayout& l) { l.ReturnTemp2 = 1; }},
        {"SensibleHeat1", [](CCoolMdlLayout& l) { l.SensibleHeat1 = 1; }},
        {"SensibleHeat2", [](CCoolMdlLayout& l) { l.SensibleHeat2 = 1; }},
        {"FlowRate", [](CCoolMdlLayout& l) { l.FlowRate = 1; }},
        {"ConstantSupply", [](CCoolMdlLayout& l) { l.ConstantSupply = true; }},
        {"ConstantSupplyTemp", [](CCoolMdlLayout& l) { l.ConstantSupplyTemp = 1; }},
        {"ThermostaticControl", [](CCoolMdlLayout& l) { l.ThermostaticControl = true; }},
        {"ThermostatTemp", [](CCoolMdlLayout& l) { l.ThermostatTemp = 1; }},
        {"Color", [](CCoolMdlLayout& l) { l.Color = 1; }},
        {"NaN", [](CCoolMdlLayout& l) { l.FlowRate = std::nan(""); }},
    };
    const CCoolMdlLayout base;
    // An unchanged copy must be equal first, or the differences found below would prove nothing
    // about the one field changed.
    EXPECT_TRUE(base.IsEqual(CCoolMdlLayout(base)));
    for (const auto& [field, change] : changes)
    {
        SCOPED_TRACE(field);
        CCoolMdlLayout other(base);
        change(other);
        // Equality is asked from both sides, so a comparison that reads a field from one operand
        // only would show up.
        EXPECT_FALSE(other.IsEqual(base));
        EXPECT_FALSE(base.IsEqual(other));
        EXPECT_TRUE(base.IsDifferent(other));
    }
    CCoolMdlLayout nan;
    nan.Depth = std::nan("");
    // A NaN is unequal to itself, so this layout differs even from itself. A shortcut in IsEqual
    // for two equal addresses would break this.
    EXPECT_FALSE(nan.IsEqual(nan));
    // A layout that is not equipment is simply unequal; the comparison must cope with it and not
    // assume the type.
    EXPECT_FALSE(base.IsEqual(CObjLayout()));
    // A rack layout with the same base fields is equal as equipment.
    CRackLayout rack;
    // The copy keeps only the equipment part of the rack. Comparing it with the whole rack shows
    // that IsEqual accepts a derived layout and leaves the rack's own data out.
    CCoolMdlLayout rackBase(rack);
    EXPECT_TRUE(rackBase.IsEqual(rack));
}

TEST_F(CCoolMdlTest, TakesTheColourOfAPlainPartOnly)
{
    const TObjRef<ITexture> texture(new CNamedTexture);
    auto* plain = new CVisualProps;
    plain->SetColor(0x112233);
    auto* textured = new CVisualPropsSolid;
    textured->SetTexture(texture.Get(), 0);
    auto* perFace = new CVisualPropsFaced;
    // One face with a colour of its own is enough to leave the look without a single colour, so
    // the layout ends up with the default.
    perFace->SetFaceColor(0, 0, 0x445566);
    auto* uniform = new CVisualPropsFaced;
    // Setting the colour of the whole look gives its faces one common colour, which can be taken
    // just as from a plain look.
    uniform->SetColor(0x778899);
    struct Case
    {
        const char* title;
        ObjRefHolder<CCompObj> part;
        COLORREF color;
    };
    const std::vector<Case> cases = {
        {"plain", PaintedPart(plain), 0x112233},
        {"textured", PaintedPart(textured), CCoolMdlLayout::kDefaultColor},
        {"faces painted separately", PaintedPart(perFace), CCoolMdlLayout::kDefaultColor},
        {"faced look in one colour", PaintedPart(uniform), 0x778899},
        {"no part", ObjRefHolder<CCompObj>(), CCoolMdlLayout::kDefaultColor},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        // A new layout for each case, so a colour taken in the case before cannot pass for this
        // one's result.
        CCoolMdlLayout layout;
        layout.TakeColorFromChild(test.part.Get());
        EXPECT_EQ(layout.Color, test.color);
    }
}

TEST_F(CCoolMdlTest, PaintsUntexturedFacesOfTheShell)
{
    const TObjRef<ITexture> texture(new CNamedTexture);
    auto* look = new CVisualPropsFaced;
    // Of the six faces only axis 2, side 1 gets a texture; the loops below look for exactly that
    // one.
    look->SetFaceTexture(2, 1, texture.Get(), 0);
    ObjRefHolder<CCoolMdl> object(new CCoolMdl);
    // The temporary holder is gone after this line. The object must keep the part, and with it the
    // look that is read below.
    object->AddChild(PaintedPart(look).Get());
    object->GetCoolLayout()->Color = 0x0000FF;
    object->GetCoolLayout()->PaintUntexturedFaces(object.Get());
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(testing::Message() << axis << side);
            const bool front = axis == 2 && side == 1;
            // Painting must neither remove the texture nor give its face the new colour. For the
            // other five faces the comparison with the colour has to be true, for this one false.
            EXPECT_EQ(look->IsFaceTextured(axis, side), front);
            EXPECT_EQ(look->GetFaceColor(axis, side) == 0x0000FFu, !front);
        }
}

TEST_F(CCoolMdlTest, CreateFlowSourceMakesOneOpening)
{
    struct Case
    {
        const char* title;
        double flow;
        double angle;
        double supply;
        double thermostat;
        int axis;
        int turns;
        std::uint32_t flags;
    };
    // A negative flow asks for a sink, axis -1 for no turn, and a temperature of 0 for "not
    // given". The three cases go from none of the optional data to all the temperatures.
    const std::vector<Case> cases = {
        {"sink without temperatures", -0.3, 0.0, 0.0, 0.0, -1, 0, 0},
        {"tilted source with supply data", 0.5, 0.3, 290.0, 0.0, 1, 2, 0x100000},
        {"with a thermostat", 0.5, 0.0, 290.0, 300.0, 0, 1, 0x250000},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        ObjRefHolder<CCoolMdl> object(new CCoolMdl);
        Array<GUID> inlets;
        inlets.Add(GUID{1, 2, 3, {4}});
        // Starts as zeros and is filled in by the call, which hands back the id of the new part.
        // The checks below need it both changed and equal to the part's own.
        GUID id{};
        // The return temperature of 297.0 and the 1.37 are passed in each case, also in the one
        // without a supply temperature, where they must have no effect.
        CCoolMdlLayout::CreateFlowSource(id, nullptr, object.Get(), "Opening",
                                         TPoint3D(0.2, 0.3, 0), TPoint3D(1, 2, 3), test.flow,
                                         inlets, test.axis, test.turns, test.flags, test.angle,
                                         test.supply, 297.0, 1.37, test.thermostat);
        // The part counts as generated, so it belongs to what the layout builds. The test stops
        // here if it is absent, since child 0 is read next.
        ASSERT_EQ(object->GetGeneratedCount(), 1);
        const CCompObj* part = object->GetChild(0)->AsCompObj();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetName(), "Opening");
        EXPECT_TRUE(SameGuid(part->GetGuid(), id));
        EXPECT_FALSE(SameGuid(id, GUID{}));
        EXPECT_EQ(GeomCodeOf(part), 0);
        EXPECT_EQ(part->GetTransform().GetTranslation(), TPoint3D(1, 2, 3));
        // Masking lets the part carry other flags besides those asked for; the ones asked for must
        // all be there.
        EXPECT_EQ(part->GetFlags() & test.flags, test.flags);
        // The expected turn is worked out on a separate transform. Two turns about axis 1, for
        // example, make half a turn, while the position stays at (1, 2, 3) in all three cases.
        CTransform expected(TPoint3D(1, 2, 3), TAxesOrientation());
        if (test.axis != -1)
            expected.RotateQuarterTurns(test.axis, test.turns);
        EXPECT_EQ(part->GetTransform().GetOrientation(), expected.GetOrientation());
        const auto* fsr = dynamic_cast<const CProps_FSR*>(part->GetProps());
        ASSERT_NE(fsr, nullptr);
        // The sign of the flow decides only between sink and source. The rate is stored without it
        // and multiplied by 1.2: -0.3 becomes a sink of 0.36, and 0.5 a source of 0.6.
        EXPECT_EQ(fsr->GetSink(), test.flow < 0 ? FLOW_SINK : FLOW_SOURCE);
        EXPECT_NEAR(fsr->GetMassFlowRate(), std::fabs(test.flow) * 1.2, 1e-15);
        EXPECT_EQ(fsr->GetTurbulence(), 0.005);
        ASSERT_EQ(fsr->GetInlets().GetCount(), 1);
        EXPECT_TRUE(SameGuid(fsr->GetInlets()[0], inlets[0]));
        // The angle tilts the flow from Z towards Y: 0.3 radians gives about (0, 0.296, 0.955).
        // The quarter turns of the part do not enter here, as the second case has both.
        const TPoint3D direction = test.angle == 0.0
                                       ? TPoint3D(0, 0, 1)
                                       : TPoint3D(0, std::sin(test.angle), std::cos(test.angle));
        EXPECT_EQ(fsr->GetFlowDirection(), direction);
        // Untouched properties give the values to expect wherever an argument was left at 0, so
        // the test does not repeat those defaults as numbers.
        const CProps_FSR defaults;
        // The supply temperature switches the whole group. With 290.0 the return temperature is
        // stored too, and the slope becomes 1.37 * 0.2 = 0.274; with 0 all three keep their
        // defaults.
        if (test.supply > 0)
        {
            EXPECT_EQ(fsr->GetSupplyAirTemperature(), test.supply);
            EXPECT_EQ(fsr->GetReturnAirTemperature(), 297.0);
            EXPECT_NEAR(fsr->GetSlope(), 1.37 * 0.2, 1e-15);
        }
        else
        {
            EXPECT_EQ(fsr->GetSupplyAirTemperature(), defaults.GetSupplyAirTemperature());
            EXPECT_EQ(fsr->GetReturnAirTemperature(), defaults.GetReturnAirTemperature());
            EXPECT_EQ(fsr->GetSlope(), defaults.GetSlope());
        }
        // The thermostat is decided apart from the supply data: the second case has a supply
        // temperature but still keeps the default here.
        EXPECT_EQ(fsr->GetThermostatTemperature(),
                  test.thermostat > 0 ? test.thermostat : defaults.GetThermostatTemperature());
    }
}

TEST_F(CCoolMdlTest, EquipmentTypeNames)
{
    struct Case
    {
        int type;
        unsigned int id;
    };
    // The ids cannot be computed from the type, as type 3 has 5367 and not 5352. Numbers outside 0
    // to 3 share the general name 5348 with -1.
    for (const Case& test : {Case{-1, 5348}, Case{0, 5349}, Case{1, 5350}, Case{2, 5351},
                             Case{3, 5367}, Case{4, 5348}, Case{7, 5348}})
    {
        SCOPED_TRACE(test.type);
        EXPECT_EQ(GetEquipmentTypeNameId(test.type), test.id);
    }
    // Plain equipment has no type of its own and reports -1, while a rack reports 2, the number
    // that stands for 5351 above.
    EXPECT_EQ(CCoolMdlLayout().GetEquipmentType(), -1);
    EXPECT_EQ(CRackLayout().GetEquipmentType(), 2);
}

TEST_F(CCoolMdlTest, LayoutStoredFormAndRoundTrip)
{
    // The numbers differ from field to field, so two values swapped in the stored form would be
    // seen.
    CCoolMdlLayout layout;
    layout.Depth = 1;
    layout.Height = 2;
    layout.Width = 3;
    layout.TurnedOff = true;
    layout.SupplyRisePer5K = 4;
    layout.FlowRate = 5;
    layout.ReturnTemp = 6;
    layout.SupplyTemp = 7;
    layout.ReturnTemp1 = 8;
    layout.ReturnTemp2 = 9;
    layout.SensibleHeat1 = 10;
    layout.SensibleHeat2 = 11;
    layout.ConstantSupply = true;
    layout.ConstantSupplyTemp = 12;
    layout.ThermostatTemp = 13;
    layout.Color = 0x010203;
    // The class tag comes first, then the tag of the base part, then the fields in stored order,
    // which is not the order used in the equality test. The two zero bytes are UseOperatingPoint
    // and ThermostaticControl, which stay false above.
    const Bytes expected =
        Cat({NewClass("CCoolMdlLayout", 0), NewClass("CObjLayout", 0), Dbl(1), Dbl(2), Dbl(3),
             Byte(0), Byte(1), Dbl(4), Dbl(5), Dbl(6), Dbl(7), Dbl(8), Dbl(9), Dbl(10), Dbl(11),
             Byte(1), Dbl(12), Byte(0), Dbl(13), Int(0x010203)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(&layout); }), expected);
    ObjRefHolder<CObjLayout> back;
    // Reading starts from the hand-built bytes, not from the writer's output, so a mistake made
    // alike in writer and reader cannot cancel itself out.
    LoadBytes(expected, [&](CArchive& ar)
              { back = ObjRefHolder<CObjLayout>(static_cast<CObjLayout*>(ar.ReadObject(nullptr))); });
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(layout));
    // Another class where the layout's base part belongs is refused.
    const Bytes wrong = Cat({NewClass("CCoolMdlLayout", 0), NewClass("CGroupObj", 0)});
    // The bytes end right after the wrong tag. The error must still be badClass, so the tag has to
    // be checked before any field is read.
    EXPECT_EQ(ArchiveFailure([&] { LoadBytes(wrong, [&](CArchive& ar) { ar.ReadObject(nullptr); }); }),
              CArchiveException::badClass);
}

TEST_F(CCoolMdlTest, RackStoresAsAParametricObject)
{
    ObjRefHolder<CRack> rack(new CRack);
    // A new rack already has a first server. Changing its flow makes the stored layout differ from
    // that of a new rack, so a reader that drops the layout is noticed.
    rack->GetRackLayout()->Servers[0].FlowRate = 0.5;
    // The parts must be rebuilt after the change, so that the rack is stored with children that
    // belong to its layout.
    rack->Regenerate();
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(rack.Get()); });
    // The object's class, then the tag of the parametric object part.
    const Bytes head = Cat({NewClass("CRack", 0), NewClass("CParametricObj", 5)});
    // Guards the slice on the next line, which would run past the end of a shorter result.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    ObjRefHolder<CRack> back;
    LoadBytes(bytes, [&](CArchive& ar)
              { back = ObjRefHolder<CRack>(dynamic_cast<CRack*>(ar.ReadObject(nullptr))); });
    ASSERT_TRUE(back);
    // The layout is compared by the rack's own rule here, since equality as equipment leaves the
    // servers out.
    EXPECT_TRUE(back->GetRackLayout()->IsSameAs(*rack->GetRackLayout()));
    EXPECT_EQ(back->GetChildCount(), rack->GetChildCount());
    // Being generated is checked apart from being a child: the loaded parts must still count as
    // made by the layout.
    EXPECT_EQ(back->GetGeneratedCount(), rack->GetGeneratedCount());

    Bytes wrong = Cat({NewClass("CRack", 0), NewClass("CGroupObj", 0)});
    EXPECT_EQ(ArchiveFailure([&] { LoadBytes(wrong, [&](CArchive& ar) { ar.ReadObject(nullptr); }); }),
              CArchiveException::badClass);
}
