// The fin heat sink's generator against hand computations: plate and pin fins, staggered rows
// of both signs, tapered boxes and cylinders, bonded fins with their contact resistances and
// power shares, the compact model; the fit tests at their tolerance; the archive form with the
// older layouts and refused values.
#include "objects/parametric/CHeatSinkPinsLayout.h"

#include "tests/objects/parametric/HeatSinkTestSupport.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchiveException.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// What a row of a table expects of one named part: the corners of its box in the heat sink's own
// coordinates, its type code and its shape. In the tables here 0 marks the base and the fins, 18 a
// contact resistance, 1 and 3 the volume and the plates of the compact model.
struct TExpectedPart
{
    const char* name;
    TPoint3D min;
    TPoint3D max;
    int typeCode;
    int geomCode;
};

// The three checks do not stop the test, so a part moved along several axes reports all of them at
// once.
void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

/// The component of the name at or below the node; null when there is none.
CCompObj* FindPart(CNodeObj& node, const std::string& name)
{
    // A component is a leaf of this search: a wrong name ends the branch with null, and only
    // groups are descended into.
    if (CCompObj* part = node.AsCompObj())
        return part->GetName().str() == name ? part : nullptr;
    if (const CGroupObj* group = node.AsGroupObj())
    {
        // Depth first in child order, so the first match wins if a name occurs twice.
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (CCompObj* part = FindPart(*group->GetChild(i), name))
                return part;
    }
    return nullptr;
}

// Writes through the accessor into the property set itself, so a later rebuild sees the new power.
// The assertion inside leaves only this helper when it fails; the calling test goes on.
void SetPower(const ObjRefHolder<CModelProps>& props, double power)
{
    TObjRef<IDependentProp> prop;
    ASSERT_TRUE(props->GetHeatPowerProp(prop));
    prop->SetIndependentValue(power);
}
} // namespace

// Runs once per fin kind because the defaults differ in few places: the rows along y, the fin's
// length along y and the name id. Sizes that come out of arithmetic are compared with a tolerance,
// plain constants exactly.
TEST(CHeatSinkPinsLayoutTest, DefaultsForADocument)
{
    for (const bool pin : {false, true})
    {
        SCOPED_TRACE(pin ? "pin fins" : "plate fins");
        const ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(pin);
        const CHeatSinkPinsLayout& layout = Layout(*sink);
        EXPECT_EQ(layout.BaseSizeX, 0.11);
        EXPECT_EQ(layout.BaseSizeY, 0.11);
        EXPECT_EQ(layout.BaseThickness, 0.02);
        EXPECT_EQ(layout.FinsX, 5);
        // Plates form a single row that runs the whole base length, hence one fin along y and a
        // fin length of 0.11 below.
        EXPECT_EQ(layout.FinsY, pin ? 5 : 1);
        EXPECT_NEAR(layout.FinSize.x, 0.01, kTol);
        EXPECT_NEAR(layout.FinSize.y, pin ? 0.01 : 0.11, kTol);
        EXPECT_NEAR(layout.FinSize.z, 0.05, kTol);
        EXPECT_NEAR(layout.PitchX, 0.025, kTol);
        // Five fins at the default pitch span the base exactly: the fit gives the same pitch.
        EXPECT_NEAR(layout.GetPitchX(), 0.025, kTol);
        EXPECT_EQ(layout.CellsBetweenFins, 2);
        EXPECT_EQ(layout.CellsAlongHeight, 4);
        EXPECT_EQ(layout.CellsAlongLength, 5);
        EXPECT_EQ(layout.AdhesiveProps->GetTypeCode(), 18);
        const auto* adhesive = dynamic_cast<const CProps_CTR*>(layout.AdhesiveProps.Get());
        // Stops here on a wrong class, since the pointer is dereferenced in the next checks.
        ASSERT_NE(adhesive, nullptr);
        EXPECT_EQ(adhesive->GetContactType(), CONTACT_INTERFACE_MATERIAL);
        EXPECT_EQ(adhesive->GetInterfaceConductivity(), 1.88);
        // The base and the fins must not share one property set: the power tests give the two
        // different values.
        EXPECT_NE(layout.BaseProps.Get(), layout.FinProps.Get());
        // The kind name tells pins from plates, while the caption is the same for both.
        EXPECT_EQ(sink->GetKindNameId(), pin ? 1321 : 671);
        EXPECT_EQ(sink->GetCaptionId(), 671u);
        // A new heat sink can be resized; the lock comes with the compact model or a legacy
        // layout.
        EXPECT_FALSE(sink->HasFlags(NODE_SIZE_LOCKED));
    }
}

// Each row changes a default layout, rebuilds it and compares the total number of parts and a few
// chosen boxes. Fins are named by row and column, counted from 1, so "pin-y2-x3" starts at x = 2 x
// 0.025 = 0.05 and y = 1 x 0.025 = 0.025.
TEST(CHeatSinkPinsLayoutTest, BuildsThePartsOfTheFormulas)
{
    using Setup = std::function<void(CHeatSinkPinsLayout&)>;
    struct Case
    {
        const char* what;
        bool pin;
        Setup setup;
        // Counts the parts of the whole tree: the base, the fins, their flanks and the contact
        // resistances.
        int partCount;
        // A sample, not the full list; parts that are not named here are covered by the count
        // alone.
        std::vector<TExpectedPart> parts;
    };
    // Top of the base, where the fins start; their tips lie 0.05 higher, at 0.07.
    const double z0 = 0.02;
    const double z1 = 0.07;
    // The counts follow from five plates or 5 x 5 pins plus the base: 6 and 26. Two flanks a plate
    // give 1 + 5 x 3 = 16, one contact resistance a plate gives 1 + 5 + 5 = 11. The compact model
    // replaces the fins by one volume with a baseplate, and for plates two sideplates, which gives
    // 3 and 5.
    const Case cases[] = {
        {"plate fins", false, [](CHeatSinkPinsLayout&) {}, 6,
         {{"Base", {0, 0, 0}, {0.11, 0.11, z0}, 0, GEOM_BOX},
          {"pin-y1-x1", {0, 0, z0}, {0.01, 0.11, z1}, 0, GEOM_BOX},
          {"pin-y1-x5", {0.1, 0, z0}, {0.11, 0.11, z1}, 0, GEOM_BOX}}},
        {"pin fins", true, [](CHeatSinkPinsLayout&) {}, 26,
         {{"pin-y2-x3", {0.05, 0.025, z0}, {0.06, 0.035, z1}, 0, GEOM_BOX},
          {"pin-y5-x5", {0.1, 0.1, z0}, {0.11, 0.11, z1}, 0, GEOM_BOX}}},
        {"positive x offset moves the odd rows", true,
         [](CHeatSinkPinsLayout& l) { l.OffsetX = 0.004; }, 26,
         {{"pin-y1-x1", {0, 0, z0}, {0.01, 0.01, z1}, 0, GEOM_BOX},
          {"pin-y2-x1", {0.004, 0.025, z0}, {0.014, 0.035, z1}, 0, GEOM_BOX},
          {"pin-y3-x1", {0, 0.05, z0}, {0.01, 0.06, z1}, 0, GEOM_BOX}}},
        {"negative x offset moves the even rows", true,
         [](CHeatSinkPinsLayout& l) { l.OffsetX = -0.004; }, 26,
         {{"pin-y1-x1", {0.004, 0, z0}, {0.014, 0.01, z1}, 0, GEOM_BOX},
          {"pin-y2-x1", {0, 0.025, z0}, {0.01, 0.035, z1}, 0, GEOM_BOX}}},
        {"y offsets move columns", true,
         [](CHeatSinkPinsLayout& l) { l.OffsetY = 0.003; }, 26,
         {{"pin-y1-x1", {0, 0, z0}, {0.01, 0.01, z1}, 0, GEOM_BOX},
          {"pin-y1-x2", {0.025, 0.003, z0}, {0.035, 0.013, z1}, 0, GEOM_BOX}}},
        {"margins move the fin field", true,
         [](CHeatSinkPinsLayout& l)
         {
             // The base grows by the left margin, so the room for fins along x stays 0.11. Along y
             // it is not enlarged, but the first row still starts exactly at the front margin.
             l.MarginLeft = 0.002;
             l.MarginFront = 0.001;
             l.BaseSizeX = 0.112;
         },
         26, {{"pin-y1-x1", {0.002, 0.001, z0}, {0.012, 0.011, z1}, 0, GEOM_BOX}}},
        {"tapered box fins get two flanks", false,
         [](CHeatSinkPinsLayout& l)
         {
             // The core takes the tip width and is centred in the fin: (0.01 - 0.004) / 2 = 0.003
             // is left on either side for a prism. The second plate starts at 0.025, so its right
             // flank runs from 0.032 to 0.035.
             l.Tapered = 1;
             l.TipWidth = 0.004;
         },
         16,
         {{"pin-y1-x1", {0.003, 0, z0}, {0.007, 0.11, z1}, 0, GEOM_BOX},
          {"pin-y1-x1-1", {0, 0, z0}, {0.003, 0.11, z1}, 0, GEOM_PRISM},
          {"pin-y1-x1-2", {0.007, 0, z0}, {0.01, 0.11, z1}, 0, GEOM_PRISM},
          {"pin-y1-x2-2", {0.032, 0, z0}, {0.035, 0.11, z1}, 0, GEOM_PRISM}}},
        {"tapered cylinders take the mean diameter", true,
         [](CHeatSinkPinsLayout& l)
         {
             // The mean of 0.01 and 0.004 is 0.007. It shows along x, where the box still starts
             // at 0; the extent along y stays 0.01.
             l.Tapered = 1;
             l.TipWidth = 0.004;
             l.FinShape = GEOM_CYLINDER;
         },
         26, {{"pin-y1-x1", {0, 0, z0}, {0.007, 0.01, z1}, 0, GEOM_CYLINDER}}},
        {"bonded fins sit on contact resistances", false,
         [](CHeatSinkPinsLayout& l) { l.Attachment = 1; }, 11,
         {{"pin-y1-x2", {0.025, 0, z0}, {0.035, 0.11, z1}, 0, GEOM_BOX},
          {"CTR-y1-x2", {0.025, 0, z0}, {0.035, 0.11, z0}, 18, GEOM_RECT}}},
        {"no contact resistance without a groove wider than the fin", false,
         [](CHeatSinkPinsLayout& l)
         {
             // With no gap between groove and fin there is no adhesive layer, so a bonded heat
             // sink gets the same six parts as a cast one.
             l.Attachment = 1;
             l.GrooveWidth = l.FinSize.x;
         },
         6, {}},
        {"compact plate fins", false, [](CHeatSinkPinsLayout& l) { l.CompactModel = 1; }, 5,
         {{"Compact Model-Fins", {0, 0, z0}, {0.11, 0.11, z1}, 1, GEOM_BOX},
          {"Compact Model-Baseplate", {0, 0, z0}, {0.11, 0.11, z0}, 3, GEOM_RECT},
          {"Compact Model-Sideplate-1", {0, 0, z0}, {0, 0.11, z1}, 3, GEOM_RECT},
          {"Compact Model-Sideplate-2", {0.11, 0, z0}, {0.11, 0.11, z1}, 3, GEOM_RECT}}},
        {"compact pin fins", true,
         [](CHeatSinkPinsLayout& l)
         {
             // Bonding is switched on to show that the compact model adds no contact resistances:
             // the count stays at three.
             l.CompactModel = 1;
             l.Attachment = 1;
         },
         3, {{"Compact Model-Fins", {0, 0, z0}, {0.11, 0.11, z1}, 1, GEOM_BOX}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new heat sink for each row keeps one row's settings out of the next.
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(c.pin);
        c.setup(Layout(*sink));
        // The setup writes plain fields of the layout; the parts follow with this call.
        sink->Regenerate();
        const PartMap parts = CollectParts(*sink);
        // The map holds one entry per name, so its size is the number of distinct part names.
        EXPECT_EQ(static_cast<int>(parts.size()), c.partCount);
        for (const TExpectedPart& expected : c.parts)
        {
            SCOPED_TRACE(expected.name);
            const auto found = parts.find(expected.name);
            // The iterator is used right below, so a missing part has to end the test here.
            ASSERT_NE(found, parts.end());
            ExpectPoint(found->second.box.min, expected.min);
            ExpectPoint(found->second.box.max, expected.max);
            EXPECT_EQ(found->second.typeCode, expected.typeCode);
            EXPECT_EQ(found->second.geomCode, expected.geomCode);
        }
        // Base, then the fin group, then the contact resistances.
        EXPECT_EQ(sink->GetChild(0)->GetName(), "Base");
        // Children are addressed by position elsewhere in these tests, so the order of the base
        // and the fin group matters.
        EXPECT_EQ(sink->GetChild(1)->GetName(), "Pins");
        // Counts the generated direct children, not the parts inside them. Among the rows only the
        // bonded plates have 11 parts, and only they get a third child for the contact
        // resistances.
        EXPECT_EQ(sink->GetGeneratedCount(), c.partCount == 11 ? 3 : 2);
        // Switching to the compact model must lock the size during the rebuild.
        EXPECT_EQ(sink->HasFlags(NODE_SIZE_LOCKED), Layout(*sink).CompactModel != 0);
    }
}

// Paints some parts, changes the fin height and rebuilds. Since the names stay the same, colour
// and wireframe flag must reach the new parts of those names, while an unpainted neighbour must
// stay as it was made.
TEST(CHeatSinkPinsLayoutTest, PaintedPartsKeepTheirLooksThroughARebuild)
{
    using Setup = std::function<void(CHeatSinkPinsLayout&)>;
    struct Case
    {
        const char* what;
        bool pin;
        Setup setup;
        // Names of the parts to paint. The rows pick fins, flanks, a contact resistance and the
        // compact volume, so that each sort of part has its looks carried over.
        std::vector<const char*> painted;
        /// A part left as it was made.
        const char* plain;
    };
    const Case cases[] = {
        {"pin fins", true, [](CHeatSinkPinsLayout&) {}, {"Base", "pin-y2-x3", "pin-y5-x5"},
         "pin-y1-x1"},
        {"tapered plates and their flanks", false,
         [](CHeatSinkPinsLayout& l)
         {
             l.Tapered = 1;
             l.TipWidth = 0.004;
         },
         {"pin-y1-x2", "pin-y1-x2-1", "pin-y1-x5-2"}, "pin-y1-x2-2"},
        {"bonded plates", false, [](CHeatSinkPinsLayout& l) { l.Attachment = 1; },
         {"pin-y1-x1", "CTR-y1-x4"}, "CTR-y1-x1"},
        {"compact pins", true, [](CHeatSinkPinsLayout& l) { l.CompactModel = 1; },
         {"Compact Model-Fins"}, "Compact Model-Baseplate"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(c.pin);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        c.setup(layout);
        sink->Regenerate();
        // Looked up before anything is painted, so the colour read from it is the one parts are
        // made with.
        CCompObj* plain = FindPart(*sink, c.plain);
        ASSERT_NE(plain, nullptr);
        const COLORREF madeColor = plain->GetVisualProps()->GetColor();
        // If parts were made in the paint colour already, the comparisons after the rebuild would
        // prove nothing.
        ASSERT_NE(madeColor, 0x0000FFu);
        for (const char* name : c.painted)
        {
            CCompObj* part = FindPart(*sink, name);
            ASSERT_NE(part, nullptr) << name;
            part->GetVisualProps()->SetColor(0x0000FF);
            // The first argument is the flag to set, the second the flags to clear, here none.
            part->ModifyFlags(NODE_WIREFRAME, 0);
        }

        // Taller fins: the same names, new parts.
        layout.FinSize.z *= 1.5;
        // The earlier part pointers are not used past this rebuild; every part is found again by
        // its name.
        sink->Regenerate();
        for (const char* name : c.painted)
        {
            SCOPED_TRACE(name);
            const CCompObj* part = FindPart(*sink, name);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetVisualProps()->GetColor(), 0x0000FFu);
            // The flag belongs to the node and the colour to its visual properties, so the two are
            // checked separately.
            EXPECT_TRUE(part->HasFlags(NODE_WIREFRAME));
        }
        // Guards against looks spreading to the whole group: in two rows this part is a close
        // relative of a painted one, such as the other flank of the same fin.
        plain = FindPart(*sink, c.plain);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->GetVisualProps()->GetColor(), madeColor);
        EXPECT_FALSE(plain->HasFlags(NODE_WIREFRAME));

        // What follows removes a column of pins, which needs single pins in a 5 x 5 field; only
        // the first row has them.
        if (!c.pin || layout.CompactModel)
            continue;
        // A fin whose name went with one rebuild comes back as it is made.
        layout.FinsX = 4;
        // With four columns there is no "pin-y5-x5", so its painted looks have no part to go to in
        // this rebuild.
        sink->Regenerate();
        layout.FinsX = 5;
        sink->Regenerate();
        const CCompObj* returned = FindPart(*sink, "pin-y5-x5");
        ASSERT_NE(returned, nullptr);
        // The colour was read from another pin; an unpainted pin is expected to match it.
        EXPECT_EQ(returned->GetVisualProps()->GetColor(), madeColor);
        EXPECT_FALSE(returned->HasFlags(NODE_WIREFRAME));
        // This pin existed in each of the rebuilds, so its paint has come through them all.
        EXPECT_EQ(FindPart(*sink, "pin-y2-x3")->GetVisualProps()->GetColor(), 0x0000FFu);
    }
}

// The thickness is not set by hand: the rebuild derives it from the groove and writes it into the
// layout's own adhesive properties, where the test reads it back.
TEST(CHeatSinkPinsLayoutTest, BondedGroovesGiveTheAdhesiveItsThickness)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(false);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    layout.Attachment = 1;
    sink->Regenerate();
    // e = (groove width - fin width) x 0.5 x fin width / groove depth.
    const double expected = (0.015 - 0.01) * 0.5 * 0.01 / 0.01;
    TObjRef<IScalarPropConst> thickness;
    // The cast to const selects the accessor that hands out a read-only property.
    ASSERT_TRUE(static_cast<const CModelProps*>(layout.AdhesiveProps.Get())
                    ->GetThicknessProp(thickness));
    EXPECT_NEAR(thickness->Get(), expected, kTol);
}

// The fin material always gets a total of 12 here. Bonded fins divide it evenly among themselves;
// for cast fins it must not show up on any fin, and the base carries its own power instead.
TEST(CHeatSinkPinsLayoutTest, PowerIsSharedByBondedFinsAndLeftToTheBaseOfCastOnes)
{
    struct Case
    {
        const char* what;
        bool pin;
        int attachment;
        // The power expected on one fin, not the total of the fins.
        double finPower;
        double basePower;
    };
    // 12 over five plates is 2.4 each, over 25 pins 0.48 each.
    const Case cases[] = {
        {"bonded plates", false, 1, 12.0 / 5, 0.0},
        {"bonded pins", true, 1, 12.0 / 25, 0.0},
        {"cast plates", false, 0, 0.0, 7.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(c.pin);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        layout.Attachment = c.attachment;
        // Tapering the plates brings in flanks, which shows that the total is divided by the
        // number of fins, five, and not by the fifteen parts they consist of.
        layout.Tapered = c.pin ? 0 : 1;
        layout.TipWidth = 0.004;
        SetPower(layout.FinProps, 12.0);
        // The base gets power in the cast row alone, so a base that took a share of the fins' 12
        // would be noticed in each row.
        SetPower(layout.BaseProps, c.attachment == 0 ? 7.0 : 0.0);
        sink->Regenerate();
        const PartMap parts = CollectParts(*sink);
        EXPECT_NEAR(parts.at("Base").power, c.basePower, kTol);
        for (const auto& [name, part] : parts)
        {
            // Leaves out the base, checked above, and the contact resistances, which have a group
            // of their own.
            if (part.group != "Pins")
                continue;
            SCOPED_TRACE(name);
            // Flanks of tapered fins carry nothing.
            EXPECT_NEAR(part.power, part.geomCode == GEOM_PRISM ? 0.0 : c.finPower, kTol);
        }
        // The material's own power is the total, untouched by the shares.
        TObjRef<IDependentPropConst> total;
        ASSERT_TRUE(static_cast<const CModelProps*>(layout.FinProps.Get())->GetHeatPowerProp(total));
        // If a rebuild wrote the share back into the material, the next one would divide it again:
        // 12, then 2.4, then 0.48.
        EXPECT_EQ(total->GetIndependentValue(), 12.0);
    }
}

// The single volume standing for the fins has to describe them in its properties: kind, counts,
// sizes, offset, material and power are compared with the layout they come from.
TEST(CHeatSinkPinsLayoutTest, CompactModelCarriesTheFinGeometry)
{
    for (const bool pin : {false, true})
    {
        SCOPED_TRACE(pin ? "pin fins" : "plate fins");
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(pin);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        layout.CompactModel = 1;
        // Only pins get an offset, so the check on the offset below compares a value other than
        // zero at least once.
        layout.OffsetX = pin ? 0.002 : 0.0;
        // Bonding would divide the power among separate fins; the compact volume must still carry
        // the whole 5.
        layout.Attachment = 1;
        SetPower(layout.FinProps, 5.0);
        sink->Regenerate();
        // The base is child 0, the group with the fins child 1; in the compact model the group
        // holds the volume in their place.
        const CGroupObj* group = sink->GetChild(1)->AsGroupObj();
        ASSERT_NE(group, nullptr);
        const CCompObj* fins = group->FindChildByName("Compact Model-Fins")->AsCompObj();
        const auto* porous = dynamic_cast<const CProps_PVR*>(fins->GetProps());
        // Everything below reads the porous properties, so another class of properties ends the
        // test here.
        ASSERT_NE(porous, nullptr);
        const CProps_PVR::TValues& values = porous->Values();
        EXPECT_EQ(values.pinFinModel, 1);
        // This code runs opposite to the layout's pin setting: 0 stands for pins and 1 for plates.
        EXPECT_EQ(values.pinFinKind, pin ? 0 : 1);
        // Widthwise is the count along x, lengthwise the count along y, which is 1 for plates.
        EXPECT_EQ(values.pinsWidthwise, 5);
        EXPECT_EQ(values.pinsLengthwise, pin ? 5 : 1);
        EXPECT_NEAR(values.pinSizeWidthwise, 0.01, kTol);
        EXPECT_NEAR(values.pinSizeLengthwise, pin ? 0.01 : 0.11, kTol);
        EXPECT_EQ(values.pinOffsetWidthwise, layout.OffsetX);
        // The conductivity must be the same in each component.
        for (const double k : values.conductivity)
            EXPECT_EQ(k, 225.94);
        EXPECT_EQ(values.density.GetIndependentValue(), 2698.0);
        EXPECT_EQ(values.heatCapacity.GetIndependentValue(), 920.5);
        TObjRef<IDependentPropConst> power;
        ASSERT_TRUE(static_cast<const CModelProps*>(porous)->GetHeatPowerProp(power));
        EXPECT_EQ(power->GetIndependentValue(), 5.0);
    }
}

// Checks both axes just inside and just outside the permitted overlap of 1e-7. A successful fit
// stores the new pitch; a refused one must leave the old pitch alone.
TEST(CHeatSinkPinsLayoutTest, FitTestsAtTheirTolerance)
{
    // Two fins of width w on a base of 2w - 1e-7 + s overlap by 1e-7 - s.
    struct Case
    {
        // How far the base is beyond the smallest size that still counts as fitting; negative
        // means too small.
        double slack;
        bool fits;
    };
    // The overlaps are 0.99e-7, accepted, and 1.01e-7, refused. In the third row 0.001 of extra
    // room leaves a true gap between the fins.
    const Case cases[] = {{1e-9, true}, {-1e-9, false}, {0.001, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slack);
        for (const bool alongY : {false, true})
        {
            SCOPED_TRACE(alongY ? "y" : "x");
            ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
            CHeatSinkPinsLayout& layout = Layout(*sink);
            const double w = 0.01;
            // Far from any pitch these bases could give, so an untouched value cannot be mistaken
            // for a fitted one.
            const double old = 0.5;
            // With two fins the pitch is simply the base size less one fin width, which keeps the
            // expected value exact enough to test.
            layout.FinsX = layout.FinsY = 2;
            layout.FinSize = {w, w, 0.05};
            layout.PitchX = layout.PitchY = old;
            (alongY ? layout.BaseSizeY : layout.BaseSizeX) = 2 * w - 1e-7 + c.slack;
            const bool fits = alongY ? layout.FitPitchY() : layout.FitPitchX();
            EXPECT_EQ(fits, c.fits);
            const double pitch = alongY ? layout.PitchY : layout.PitchX;
            // The fitted pitch is base less w, so w - 1e-7 + slack. The tolerance of 1e-15 lies
            // far below the slack of 1e-9 that separates the rows.
            EXPECT_NEAR(pitch, c.fits ? w - 1e-7 + c.slack : old, 1e-15);
        }
    }
}

// The length of plates follows from the base and the margins, where pins would be spaced by a
// pitch. A fit that fails must keep the last good length.
TEST(CHeatSinkPinsLayoutTest, PlateLengthAndPitchOfPlates)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(false);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    layout.MarginFront = 0.01;
    layout.MarginBack = 0.02;
    // 0.11 - 0.01 - 0.02 leaves 0.08 for the plates.
    EXPECT_TRUE(layout.FitPlateLength());
    EXPECT_NEAR(layout.FinSize.y, 0.08, kTol);
    EXPECT_EQ(layout.GetPitchY(), 0.0);
    // Plates with a length have no pitch along y to fit.
    EXPECT_FALSE(layout.FitPitchY());
    // The margins now add up to 0.21 on a base of 0.11, so no length is left and 0.08 must stay.
    layout.MarginBack = 0.2;
    EXPECT_FALSE(layout.FitPlateLength());
    EXPECT_NEAR(layout.FinSize.y, 0.08, kTol);
}

// Staggering widens the fin field by the size of the offset, whichever rows it moves, so the
// minimum has to use its absolute value.
TEST(CHeatSinkPinsLayoutTest, MinimumSizeGrowsWithEitherOffsetSign)
{
    for (const double offset : {0.004, -0.004})
    {
        SCOPED_TRACE(offset);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        double x = 0, y = 0, z = 0;
        // The minimum without an offset, taken first as the reference for the growth.
        ASSERT_TRUE(layout.GetMinSize(x, y, z));
        layout.OffsetX = offset;
        double x2 = 0, y2 = 0, z2 = 0;
        layout.GetMinSize(x2, y2, z2);
        // Five fins side by side without gaps need 5 x 0.01 = 0.05; either sign of the offset
        // brings that to 0.054, while y is left alone.
        EXPECT_NEAR(x2 - x, 0.004, kTol);
        EXPECT_NEAR(x, 0.05, kTol);
        EXPECT_EQ(y2, y);
    }
}

// Separates what a clone copies from what a comparison looks at, changing one thing at a time on
// the copy.
TEST(CHeatSinkPinsLayoutTest, CloneAndComparison)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    // Set on the source to show that the mark is neither copied nor compared: the clone starts at
    // 0 and still counts as equal.
    layout.Invalid = 1;
    const ObjRefHolder<CObjLayout> clone = CloneLayout(&layout);
    auto& copy = static_cast<CHeatSinkPinsLayout&>(*clone);
    EXPECT_EQ(copy.Invalid, 0);
    // The clone owns its property sets, which the power change further down relies on.
    EXPECT_NE(copy.BaseProps.Get(), layout.BaseProps.Get());
    EXPECT_TRUE(copy.IsEqual(layout));
    // Switching the compact model does not make two layouts different, but a changed cell count
    // does.
    copy.CompactModel = 1;
    EXPECT_TRUE(copy.IsEqual(layout));
    copy.CellsAlongHeight = 9;
    EXPECT_FALSE(copy.IsEqual(layout));
    EXPECT_TRUE(copy.IsDifferent(layout));
    // Put back so that the power set next is the only difference left to find.
    copy.CellsAlongHeight = layout.CellsAlongHeight;
    SetPower(copy.FinProps, 3.0);
    EXPECT_FALSE(copy.IsEqual(layout));
    // The looser comparison ignores the power in the property sets and still sees the same layout.
    EXPECT_TRUE(copy.HasSameParameters(layout));
    // A layout of the plain base class must be taken as unequal.
    EXPECT_FALSE(copy.IsEqual(CObjLayout()));
}

// One accessor stands for the temperature of the whole heat sink: a single write has to reach both
// the base and the fin material.
TEST(CHeatSinkPinsLayoutTest, TemperatureAccessorWritesBothSets)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    TObjRef<IScalarProp> temperature;
    ASSERT_TRUE(layout.GetInitialTemperatureProp(temperature));
    temperature->Set(310.0);
    // The two sets are read back one by one; reading through the joint accessor would not show a
    // set that was missed.
    for (const ObjRefHolder<CModelProps>* props : {&layout.BaseProps, &layout.FinProps})
    {
        TObjRef<IScalarProp> one;
        ASSERT_TRUE((*props)->GetTemperatureProp(one));
        EXPECT_EQ(one->Get(), 310.0);
    }
}

// A body counts as small when its largest extent lies below the given limit. Cast fins and base
// form one body of 0.11, small against 0.2 but not against 0.06.
TEST(CHeatSinkPinsLayoutTest, SmallBodiesStopRadiating)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(false);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    const double large = 0.2;
    const double small = 0.06;
    EXPECT_TRUE(layout.IsSmallRadiatingBody(&large));
    EXPECT_FALSE(layout.IsSmallRadiatingBody(&small));
    // Bonded fins are a body of their own: their largest extent (0.11) counts.
    layout.BaseSizeX = layout.BaseSizeY = 0.3;
    // The base is now 0.3 and above the limit of 0.15, while the plates keep their length of 0.11,
    // so the fins alone make the answer true.
    layout.Attachment = 1;
    const double between = 0.15;
    EXPECT_TRUE(layout.IsSmallRadiatingBody(&between));
    layout.SwitchOffSmallBodyRadiation(&between);
    // Nothing small is left radiating once the fins are switched off, which also makes a second
    // call harmless to the answer.
    EXPECT_FALSE(layout.IsSmallRadiatingBody(&between));
    // The large base must keep its emissivity.
    EXPECT_TRUE(HasEmissivityProp(*layout.BaseProps));
}
