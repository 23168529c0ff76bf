// The crossflow fan's parameters, its fan, side panels and plates, and its archive form.
#include "objects/parametric/CCrossflowFanLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CProps_FANx.h"

#include "objects/parametric/FanParts.h"
#include "objects/parametric/LayoutParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Describes a crossflow fan as a box of parts: the fan rectangle low in the plane z = L6, two
// solid side panels, and up to four flat plates at the front, back, bottom and top. Build places
// them from the lengths and decides at the same time which plates are too short to exist. It keeps
// the answer in the three Missing flags, which GetMinSize, IsEqual and the archive then use. The
// plates share one property set and the side panels another, so switching radiation off acts on
// whole groups of parts.
IMPLEMENT_SERIAL(CCrossflowFanLayout, CObjLayout, VERSIONABLE_SCHEMA | CCrossflowFanLayout::kSchema)

namespace
{
constexpr double kPanelConductivity = 0.2092;
constexpr double kMinLength = 0.001;
} // namespace

CCrossflowFanLayout::CCrossflowFanLayout() = default;

CCrossflowFanLayout::CCrossflowFanLayout(const CCrossflowFanLayout& other)
    : CObjLayout(other), FanProps(CloneLayoutProps(other.FanProps)),
      SideProps(CloneLayoutProps(other.SideProps)), PlateProps(CloneLayoutProps(other.PlateProps)),
      Size(other.Size), L3(other.L3), L4(other.L4), L5(other.L5), L9(other.L9), L8(other.L8),
      L7(other.L7), TopPanelMissing(other.TopPanelMissing),
      FrontPanelMissing(other.FrontPanelMissing), BackPanelMissing(other.BackPanelMissing)
{
}

CCrossflowFanLayout::~CCrossflowFanLayout() = default;

CObjLayout* CCrossflowFanLayout::Clone() const
{
    return new CCrossflowFanLayout(*this);
}

CProps_FAN* CCrossflowFanLayout::GetFanProps() const
{
    return dynamic_cast<CProps_FAN*>(FanProps.Get());
}

void CCrossflowFanLayout::SetDefaults(IModelDocument* document)
{
    FanProps = NewLayoutProps(PROPS_FAN, document);
    SideProps = NewLayoutProps(PROPS_SBL, document);
    if (auto* side = dynamic_cast<CProps_SBL*>(SideProps.Get()))
    {
        side->SetConductivity(kPanelConductivity, kPanelConductivity, kPanelConductivity);
        // The side set has a conductivity table besides its three components, so both get the same
        // value.
        side->GetConductivityTable().SetIndependentValue(kPanelConductivity);
    }
    PlateProps = NewLayoutProps(PROPS_PLT, document);
    if (auto* plate = dynamic_cast<CProps_PLT*>(PlateProps.Get()))
        plate->SetConductivity(kPanelConductivity, kPanelConductivity, kPanelConductivity);
    Size = {0.3, 0.1, 0.1};
    L3 = 0.02;
    L4 = 0.01;
    L5 = 0.05;
    L9 = 0.1;
    L8 = 0.0;
    L7 = 0.0;
    // With these lengths L6 - L9 is 0.1 - 0.1 = 0, which leaves no top plate. The flags are set
    // here because GetMinSize may read them before the first Build.
    TopPanelMissing = 1;
    FrontPanelMissing = 0;
    BackPanelMissing = 0;
}

void CCrossflowFanLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    const double m = GetMinObjectSize();
    const double X = Size.x;
    const double L2 = Size.y;
    const double L6 = Size.z;
    const double L1 = GetL1();

    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();

    if (ObjRefHolder<CCompObj> fan = CreateComponentWithProps(FanProps.Get(), GEOM_RECT, false))
    {
        fan->SetName(LoadResString(kFanPartNameId));
        fan->SetSize({L1, L5, 0.0});
        fan->GetTransform().SetIdentity();
        // The fan begins where the left panel ends and covers y from 0 to L5; the front plate
        // continues above it in the same plane.
        fan->GetTransform().SetTranslation({L3, 0.0, L6});
        owner->AddGeneratedChild(fan.Get());
    }

    auto addClone = [&](const ObjRefHolder<CCompObj>& prototype, unsigned int nameId,
                        const TPoint3D& size, int axis, int turns, const TPoint3D& at)
    {
        // A set that yields no component costs only its own parts; the others are still built.
        if (!prototype)
            return;
        ObjRefHolder<CNodeObj> part(prototype->Clone());
        part->SetName(LoadResString(nameId));
        part->GetTransform().SetIdentity();
        if (turns)
            part->GetTransform().RotateQuarterTurns(axis, turns);
        part->SetSize(size);
        part->GetTransform().SetTranslation(at);
        owner->AddGeneratedChild(part.Get());
    };

    const ObjRefHolder<CCompObj> side = CreateComponentWithProps(SideProps.Get(), GEOM_BOX, false);
    // Three quarter turns about y lay the local x along z and the local z along -x. A side panel
    // therefore reaches back from its position: the left one from L3 to 0, the right one from X to
    // X - L4, by default from 0.3 to 0.29.
    addClone(side, kLeftPanelNameId, {L6, L2, L3}, 1, 3, {L3, 0.0, 0.0});
    addClone(side, kRightPanelNameId, {L6, L2, L4}, 1, 3, {X, 0.0, 0.0});

    const ObjRefHolder<CCompObj> plate =
        CreateComponentWithProps(PlateProps.Get(), GEOM_RECT, false);
    // A plate no longer than the smallest object size is left out, and the flag records that. The
    // front plate starts at the top of the fan and ends L8 below the top of the box: by default it
    // is 0.1 - 0.05 - 0 = 0.05 high.
    FrontPanelMissing = L2 - L5 - L8 > m ? 0 : 1;
    if (!FrontPanelMissing)
        addClone(plate, kFrontPanelNameId, {L1, L2 - L5 - L8, 0.0}, 0, 0, {L3, L5, L6});
    BackPanelMissing = L2 - L7 > m ? 0 : 1;
    if (!BackPanelMissing)
        addClone(plate, kBackPanelNameId, {L1, L2 - L7, 0.0}, 0, 0, {L3, 0.0, 0.0});
    // One quarter turn about x lays the plate's local y along z, so its second size is a depth.
    // The bottom plate covers all of L6 and has no length test or flag, while the top one starts
    // at z = L9 and leaves the strip before it open.
    addClone(plate, kBottomPanelNameId, {L1, L6, 0.0}, 0, 1, {L3, 0.0, 0.0});
    TopPanelMissing = L6 - L9 > m ? 0 : 1;
    if (!TopPanelMissing)
        addClone(plate, kTopPanelNameId, {L1, L6 - L9, 0.0}, 0, 1, {L3, L2, L9});
    looks.Restore(true);
}

bool CCrossflowFanLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (PlateProps && PlateProps->GetTemperatureProp(prop))
        return true;
    // Cleared so that the caller is not left with a property from an earlier request. The side
    // panels are not asked.
    prop.Clear();
    return false;
}

bool CCrossflowFanLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetTemperatureProp(prop);
}

bool CCrossflowFanLayout::IsSmallRadiatingBody(const double* threshold) const
{
    // The threshold has to exceed the largest of the three sizes: for 0.3 x 0.1 x 0.1 a threshold
    // of 0.3 is not enough. One radiating set, of the plates or of the sides, is sufficient.
    return threshold &&
           *threshold > std::max({std::abs(Size.x), std::abs(Size.y), std::abs(Size.z)}) &&
           ((PlateProps && RadiatesWhileConducting(PlateProps)) ||
            (SideProps && RadiatesWhileConducting(SideProps)));
}

void CCrossflowFanLayout::SwitchOffSmallBodyRadiation(const double* /*threshold*/)
{
    if (PlateProps)
        PlateProps->SwitchRadiationOff();
    if (SideProps)
        SideProps->SwitchRadiationOff();
}

bool CCrossflowFanLayout::GetMinSize(double& x, double& y, double& z) const
{
    // The limits leave kMinLength of length to the plates that exist, and a missing plate drops
    // its own opening from the sum. The defaults give x = 0.01 + 0.02 + 0.001 = 0.031, y = 0.051
    // from the front and z = 0.001 without a top plate.
    x = L4 + L3 + kMinLength;
    y = std::max(BackPanelMissing ? kMinLength : L7 + kMinLength,
                 (FrontPanelMissing ? L5 : L8 + L5) + kMinLength);
    z = TopPanelMissing ? kMinLength : L9 + kMinLength;
    return true;
}

bool CCrossflowFanLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CCrossflowFanLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CCrossflowFanLayout*>(&other);
    return o && SameLayoutProps(FanProps, o->FanProps) &&
           SameLayoutProps(SideProps, o->SideProps) && SameLayoutProps(PlateProps, o->PlateProps) &&
           Size == o->Size && L3 == o->L3 && L4 == o->L4 && L5 == o->L5 && L9 == o->L9 &&
           L8 == o->L8 && L7 == o->L7 && TopPanelMissing == o->TopPanelMissing &&
           FrontPanelMissing == o->FrontPanelMissing && BackPanelMissing == o->BackPanelMissing;
}

void CCrossflowFanLayout::Serialize(CArchive& ar)
{
    auto asInt = [](int value) { return static_cast<std::int32_t>(value); };
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar.WriteObject(FanProps.Get());
        ar.WriteObject(PlateProps.Get());
        ar.WriteObject(SideProps.Get());
        // L7 goes before L8 here, unlike in the copy constructor. The read below has to keep this
        // order, as two swapped doubles would load without an error.
        ar << Size.x << Size.y << Size.z << L3 << L4 << L5 << L9 << L7 << L8;
        ar << asInt(TopPanelMissing) << asInt(FrontPanelMissing) << asInt(BackPanelMissing);
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    auto readProps = [&](ObjRefHolder<CModelProps>& props)
    { props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)))); };
    readProps(FanProps);
    readProps(PlateProps);
    readProps(SideProps);
    ar >> Size.x >> Size.y >> Size.z >> L3 >> L4 >> L5 >> L9 >> L7 >> L8;
    auto readInt = [&](int& value)
    {
        std::int32_t stored = 0;
        ar >> stored;
        value = stored;
    };
    readInt(TopPanelMissing);
    readInt(FrontPanelMissing);
    readInt(BackPanelMissing);
}

void CCrossflowFanLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                      IModelDocument* document)
{
    writer->BeginSection(ReportRow::kParameters);
    // A set of another kind leaves the section empty. The width passed is what the side panels
    // leave: 0.3 - 0.02 - 0.01 = 0.27 by default.
    if (const auto* fan = dynamic_cast<const CProps_FANx*>(FanProps.Get()))
        fan->WriteFanReport(*writer, {Size.x - L3 - L4, L5, 0.0}, document);
    writer->EndSection();
}
