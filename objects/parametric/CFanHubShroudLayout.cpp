// The axial fan's parameters, its fan face, shroud walls and hub, and its archive form.
#include "objects/parametric/CFanHubShroudLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CProps_FANx.h"

#include "objects/parametric/FanParts.h"
#include "objects/parametric/LayoutParts.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_PLT.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// Turns the axial fan's dimensions and three property sets into the parts of a node: a fan face,
// four shroud walls and a hub disc. SetDefaults or Serialize fills the fields, and Build then
// replaces the owner's generated children from them. A zero hub diameter or shroud depth means
// that part is absent, a convention that Build, the temperature getters, the small-body checks and
// the report follow. In Build the inclined flag overrides both and gives a tilted bare face.
IMPLEMENT_SERIAL(CFanHubShroudLayout, CObjLayout, VERSIONABLE_SCHEMA | CFanHubShroudLayout::kSchema)

namespace
{
constexpr double kWallConductivity = 0.2092;
constexpr double kSmallestMinSize = 0.001;

/// A plate set conducting 0.2092 in plane.
ObjRefHolder<CModelProps> NewWallProps(IModelDocument* document)
{
    // Only conductivities 0 and 1 are set here; the rest stays as NewLayoutProps made it. A set of
    // another kind is returned unchanged.
    ObjRefHolder<CModelProps> props = NewLayoutProps(PROPS_PLT, document);
    if (auto* plate = dynamic_cast<CProps_PLT*>(props.Get()))
    {
        plate->SetConductivity(0, kWallConductivity);
        plate->SetConductivity(1, kWallConductivity);
    }
    return props;
}
} // namespace

CFanHubShroudLayout::CFanHubShroudLayout() = default;

// Cloning the sets keeps an edit to one layout's properties from reaching the other.
CFanHubShroudLayout::CFanHubShroudLayout(const CFanHubShroudLayout& other)
    : CObjLayout(other), FanProps(CloneLayoutProps(other.FanProps)),
      ShroudProps(CloneLayoutProps(other.ShroudProps)), HubProps(CloneLayoutProps(other.HubProps)),
      FanSizeX(other.FanSizeX), FanSizeY(other.FanSizeY), HubDiameter(other.HubDiameter),
      ShroudDepth(other.ShroudDepth), Angle(other.Angle), Inclined(other.Inclined)
{
}

CFanHubShroudLayout::~CFanHubShroudLayout() = default;

CObjLayout* CFanHubShroudLayout::Clone() const
{
    return new CFanHubShroudLayout(*this);
}

CProps_FAN* CFanHubShroudLayout::GetFanProps() const
{
    return dynamic_cast<CProps_FAN*>(FanProps.Get());
}

// A 0.1 x 0.1 face with a 0.04 hub gives 0.01 - 0.001257, about 0.00874.
double CFanHubShroudLayout::GetFlowArea() const
{
    const double r = HubDiameter * 0.5;
    return FanSizeX * FanSizeY - std::numbers::pi * r * r;
}

void CFanHubShroudLayout::SetDefaults(IModelDocument* document)
{
    FanProps = NewLayoutProps(PROPS_FAN, document);
    ShroudProps = NewWallProps(document);
    HubProps = NewWallProps(document);
    FanSizeX = 0.1;
    FanSizeY = 0.1;
    HubDiameter = 0.0;
    ShroudDepth = 0.0;
    Angle = 0.0;
    Inclined = 0;
}

void CFanHubShroudLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    const double W = FanSizeX;
    const double H = FanSizeY;
    // Inclination excludes hub and shroud, and the angle counts only while the flag is set.
    // Working on locals leaves the stored dimensions alone, so clearing the flag and building
    // again brings the hub and walls back.
    const double h = Inclined ? 0.0 : HubDiameter;
    const double D = Inclined ? 0.0 : ShroudDepth;
    const double a = Inclined ? Angle : 0.0;

    CVisualPropsStorage looks(owner);
    // The looks come from the existing parts, so this must precede their removal; Restore follows
    // once the new parts are added.
    looks.Store();
    owner->RemoveGeneratedChildren();

    if (ObjRefHolder<CCompObj> fan = CreateComponentWithProps(FanProps.Get(), GEOM_BAFFLE, false))
    {
        fan->SetName(LoadResString(kFanPartNameId));
        // The size is the tilted face's extent along each axis: H = 0.1 at 0.5236 radians (30
        // degrees) gives y = 0.0866 and z = 0.05. With a = 0 it is the flat W x H.
        fan->SetSize({W, H * std::cos(a), H * std::sin(a)});
        fan->GetTransform().SetIdentity();
        fan->GetTransform().SetTranslation({0.0, 0.0, D / 2});
        owner->AddGeneratedChild(fan.Get());
    }

    if (D > 0.0)
    {
        // One component serves as the pattern; each wall is a clone with its own name, size and
        // place.
        const ObjRefHolder<CCompObj> prototype =
            CreateComponentWithProps(ShroudProps.Get(), GEOM_RECT, false);
        ObjRefHolder<CGroupObj> shroud(new CGroupObj);
        shroud->SetName(LoadResString(kShroudPartNameId));
        auto wall =
            [&](unsigned int nameId, const TPoint3D& size, int axis, int turns, const TPoint3D& at)
        {
            ObjRefHolder<CNodeObj> part(prototype->Clone());
            part->SetName(LoadResString(nameId));
            part->SetSize(size);
            part->GetTransform().SetIdentity();
            part->GetTransform().RotateQuarterTurns(axis, turns);
            part->GetTransform().SetTranslation(at);
            shroud->AddChild(part.Get());
        };
        // Walls are sized flat and then turned upright: three quarter turns about y bring the x
        // walls' first dimension, D, onto z, and one turn about x does the same for the second
        // dimension of the y walls.
        wall(kXMinWallNameId, {D, H, 0.0}, 1, 3, {0.0, 0.0, 0.0});
        wall(kXMaxWallNameId, {D, H, 0.0}, 1, 3, {W, 0.0, 0.0});
        wall(kYMinWallNameId, {W, D, 0.0}, 0, 1, {0.0, 0.0, 0.0});
        wall(kYMaxWallNameId, {W, D, 0.0}, 0, 1, {0.0, H, 0.0});
        owner->AddGeneratedChild(shroud.Get());
    }

    if (h > 0.0)
        if (ObjRefHolder<CCompObj> hub = CreateComponentWithProps(HubProps.Get(), GEOM_DISK, false))
        {
            // The hub holds a copy of the set: the layout's own stays the template.
            if (hub->GetProps())
                hub->SetProps(ObjRefHolder<CModelProps>(hub->GetProps()->Clone()).Get());
            hub->SetName(LoadResString(kHubPartNameId));
            hub->SetSize({h, h, 0.0});
            hub->GetTransform().SetIdentity();
            // Centres the disc by its corner: W = 0.1 and h = 0.04 give x = 0.03. D / 2 puts it at
            // the same depth as the fan face.
            hub->GetTransform().SetTranslation({(W - h) / 2, (H - h) / 2, D / 2});
            owner->AddGeneratedChild(hub.Get());
        }
    looks.Restore(true);
}

// Of the three sets only the shroud's can supply a temperature, and only while the shroud has
// depth. Otherwise the reference is cleared, so a caller reusing prop is not left with an older
// one.
bool CFanHubShroudLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (ShroudDepth > 0.0 && ShroudProps && ShroudProps->GetTemperatureProp(prop))
        return true;
    prop.Clear();
    return false;
}

bool CFanHubShroudLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetTemperatureProp(prop);
}

bool CFanHubShroudLayout::ShroudIsSmall(const double* threshold) const
{
    // Testing the largest extent means each dimension must lie below the threshold, and one equal
    // to it already fails: 0.1 x 0.1 x 0.02 is not small at a threshold of 0.1.
    return threshold && ShroudProps && ShroudDepth > 0.0 &&
           *threshold > std::max({std::abs(FanSizeX), std::abs(FanSizeY), ShroudDepth}) &&
           RadiatesWhileConducting(ShroudProps);
}

bool CFanHubShroudLayout::HubIsSmall(const double* threshold) const
{
    return threshold && HubProps && HubDiameter > 0.0 && HubDiameter < *threshold &&
           RadiatesWhileConducting(HubProps);
}

bool CFanHubShroudLayout::IsSmallRadiatingBody(const double* threshold) const
{
    return ShroudIsSmall(threshold) || HubIsSmall(threshold);
}

// Each set is tested by itself, so a small hub can lose its radiation while a larger shroud keeps
// it.
void CFanHubShroudLayout::SwitchOffSmallBodyRadiation(const double* threshold)
{
    if (ShroudIsSmall(threshold))
        ShroudProps->SwitchRadiationOff();
    if (HubIsSmall(threshold))
        HubProps->SwitchRadiationOff();
}

// The hub limits how far the face can shrink: a 0.05 hub gives 0.05, no hub gives 0.001. The
// node's SetSize checks x and y against these before changing an axis.
bool CFanHubShroudLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = std::max(HubDiameter, kSmallestMinSize);
    y = x;
    z = 0.0;
    return true;
}

bool CFanHubShroudLayout::IsAxisResizable(int axis) const
{
    return axis == 0 || axis == 1;
}

bool CFanHubShroudLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CFanHubShroudLayout*>(&other);
    return o && SameLayoutProps(FanProps, o->FanProps) &&
           SameLayoutProps(ShroudProps, o->ShroudProps) && SameLayoutProps(HubProps, o->HubProps) &&
           FanSizeX == o->FanSizeX && FanSizeY == o->FanSizeY && HubDiameter == o->HubDiameter &&
           ShroudDepth == o->ShroudDepth;
}

void CFanHubShroudLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        // The sets go out as fan, hub, shroud, which is not their declaration order; the loading
        // branch must read them in this same order.
        ar.WriteObject(FanProps.Get());
        ar.WriteObject(HubProps.Get());
        ar.WriteObject(ShroudProps.Get());
        ar << FanSizeX << FanSizeY << HubDiameter << ShroudDepth << Angle
           << static_cast<std::int32_t>(Inclined);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    auto readProps = [&](ObjRefHolder<CModelProps>& props)
    { props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)))); };
    readProps(FanProps);
    readProps(HubProps);
    readProps(ShroudProps);
    ar >> FanSizeX >> FanSizeY >> HubDiameter >> ShroudDepth;
    Angle = 0.0;
    if (schema >= 1)
        ar >> Angle;
    if (schema >= 2)
    {
        std::int32_t inclined = 0;
        ar >> inclined;
        Inclined = inclined != 0 ? 1 : 0;
    }
    else
    {
        // Before schema 2 the flag is derived from the angle: a schema 1 archive with angle 0.3
        // loads as inclined, while schema 0 has no angle and loads as not inclined.
        Inclined = Angle != 0.0 ? 1 : 0;
    }
}

void CFanHubShroudLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                      IModelDocument* document)
{
    using namespace ReportRow;
    writer->BeginSection(kParameters);
    // A fan set of another kind adds no fan rows.
    if (const auto* fan = dynamic_cast<const CProps_FANx*>(FanProps.Get()))
        fan->WriteFanReport(*writer, {FanSizeX, FanSizeY, 0.0}, document);
    if (HubDiameter > 0.0)
        Real(*writer, kHubDiameter, HubDiameter);
    if (ShroudDepth > 0.0)
        Real(*writer, kShroudDepth, ShroudDepth);
    writer->EndSection();
}
