// The components array's parameters and defaults, the generator of its components and its
// archive form with the older schemas.
#include "objects/parametric/CCompArrayLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CProps_FANx.h"

#include "objects/parametric/LayoutParts.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Turns one property set, a shape code, three counts and a pitch into a grid of components, and
// stores, compares and reports those parameters. Build regenerates the owner's children from the
// fields as they stand, so a changed field reaches the model only with the next Build. The
// components are clones of one prototype made from Props. Loading brings older archive forms into
// the current fields and marks two kinds through LegacyFlag, which IsInvalid reads.
IMPLEMENT_SERIAL(CCompArrayLayout, CObjLayout, VERSIONABLE_SCHEMA | CCompArrayLayout::kSchema)

namespace
{
/// Kinds that arrays no longer build: the 2-D heat source and the cooling pipe.
constexpr int kPropsHeatSource2D = 6;
constexpr int kPropsCoolingPipe = 14;
} // namespace

CCompArrayLayout::CCompArrayLayout() = default;

CCompArrayLayout::CCompArrayLayout(const CCompArrayLayout& other)
    : CObjLayout(other), Props(CloneLayoutProps(other.Props)), ElementSize(other.ElementSize),
      GeomCode(other.GeomCode), CountX(other.CountX), CountY(other.CountY), CountZ(other.CountZ),
      Pitch(other.Pitch), LegacyFlag(0)
{
}

CCompArrayLayout::~CCompArrayLayout() = default;

CObjLayout* CCompArrayLayout::Clone() const
{
    return new CCompArrayLayout(*this);
}

void CCompArrayLayout::SetDefaults(IModelDocument* document)
{
    Props = NewLayoutProps(0, document);
    ElementSize = {0.1, 0.1, 0.1};
    // The pitch runs from start to start: components of 0.1 at 0.12 leave gaps of 0.02, and the
    // default 2 x 2 x 1 array measures 0.22 x 0.22 x 0.1.
    Pitch = {0.12, 0.12, 0.12};
    GeomCode = GEOM_BOX;
    CountX = 2;
    CountY = 2;
    CountZ = 1;
}

TArrayGrid CCompArrayLayout::GetGrid() const
{
    TArrayGrid grid;
    grid.counts[0] = CountX;
    grid.counts[1] = CountY;
    grid.counts[2] = CountZ;
    grid.pitch = Pitch;
    grid.element = ElementSize;
    return grid;
}

void CCompArrayLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // The looks come from the old children, so they are stored before those are removed and
    // restored once the new ones stand.
    looks.Store();
    owner->RemoveGeneratedChildren();
    if (CountX <= 0 || CountY <= 0 || CountZ <= 0)
        return;
    // A refused count leaves the owner without children, since the old ones are already gone. The
    // bound itself is allowed: 100 x 100 x 100 builds, 100 x 100 x 101 does not.
    if (static_cast<long long>(CountX) * CountY * CountZ > kMaxElements)
        return;
    // A planar kind carries its thickness in the property set, so the z size goes there before the
    // prototype is made from that set.
    if (Props && IsPlanarKind(Props->GetTypeCode()))
    {
        TObjRef<IScalarProp> thickness;
        if (Props->GetThicknessProp(thickness) && thickness)
            thickness->Set(ElementSize.z);
    }
    ObjRefHolder<CCompObj> prototype = CreateComponentWithProps(Props.Get(), GeomCode, false);
    if (!prototype)
        return;
    prototype->SetSize(ElementSize);
    const TPartNameFormat name(ArrayElementNameFormat());
    for (int i = 0; i < CountZ; ++i)
    {
        for (int j = 0; j < CountY; ++j)
        {
            for (int k = 0; k < CountX; ++k)
            {
                // x runs fastest and z slowest, while the name takes its indices, counted from 1,
                // in the order z, y, x. With the defaults the second component sits at (0.12, 0,
                // 0) and is named from 1, 1, 2.
                ObjRefHolder<CNodeObj> copy(prototype->Clone());
                copy->GetTransform().SetTranslation({k * Pitch.x, j * Pitch.y, i * Pitch.z});
                copy->SetName(name.Make(i + 1, j + 1, k + 1));
                owner->AddGeneratedChild(copy.Get());
            }
        }
    }
    looks.Restore(false);
}

bool CCompArrayLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetMaterialTemperatureProp(Props, prop);
}

bool CCompArrayLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetMaterialTemperatureProp(Props, prop);
}

bool CCompArrayLayout::IsSmallRadiatingBody(const double* threshold) const
{
    // The size of one component decides, not the extent of the array.
    return IsSmallMaterialBody(Props, ElementSize, threshold);
}

void CCompArrayLayout::SwitchOffSmallBodyRadiation(const double* /*threshold*/)
{
    SwitchOffMaterialRadiation(Props);
}

bool CCompArrayLayout::GetMinSize(double& x, double& y, double& z) const
{
    // The extent at which neighbours touch: n components at a pitch equal to their size take n
    // times that size.
    x = CountX * ElementSize.x;
    y = CountY * ElementSize.y;
    z = CountZ * ElementSize.z;
    return true;
}

bool CCompArrayLayout::IsAxisResizable(int axis) const
{
    if (axis < 0 || axis > 2)
        return false;
    const int counts[3] = {CountX, CountY, CountZ};
    return counts[axis] != 1 && !(Pitch[axis] < 0.0);
}

bool CCompArrayLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CCompArrayLayout*>(&other);
    return o && GeomCode == o->GeomCode && SameLayoutProps(Props, o->Props) &&
           ElementSize == o->ElementSize && Pitch == o->Pitch && CountX == o->CountX &&
           CountY == o->CountY && CountZ == o->CountZ && LegacyFlag == o->LegacyFlag;
}

void CCompArrayLayout::Serialize(CArchive& ar)
{
    auto asInt = [](int value) { return static_cast<std::int32_t>(value); };
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar.WriteObject(Props.Get());
        ar << ElementSize.x << ElementSize.y << ElementSize.z << asInt(GeomCode);
        ar << asInt(CountX) << asInt(CountY) << asInt(CountZ);
        // This 0 is the length of the integer list that the loader expects from schema 3 on;
        // without it a reload would take the following bytes for a count.
        ar << Pitch.x << Pitch.y << Pitch.z << std::int32_t(0);
        return;
    }
    const unsigned int stored = CheckArchiveSchema(ar, kSchema);
    // All ones: a direct call reads the current form.
    const unsigned int s = stored > kSchema ? kSchema : stored;
    SerializeBasePart(ar, s < 2 ? 0 : s, RUNTIME_CLASS(CObjLayout),
                      [&] { CObjLayout::Serialize(ar); });
    auto readInt = [&](int& value)
    {
        std::int32_t read = 0;
        ar >> read;
        value = read;
    };
    Props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    ar >> ElementSize.x >> ElementSize.y >> ElementSize.z;
    // Schema 0 held no shape code, so it is derived from the kind of the set, which therefore has
    // to be read first. A missing set gives a box.
    if (s >= 1)
        readInt(GeomCode);
    else
        GeomCode = Props && IsPlanarKind(Props->GetTypeCode()) ? GEOM_RECT : GEOM_BOX;
    readInt(CountX);
    readInt(CountY);
    readInt(CountZ);
    ar >> Pitch.x >> Pitch.y >> Pitch.z;
    if (s >= 3)
    {
        std::int32_t count = 0;
        ar >> count;
        // A negative count would become a huge one in the unsigned cast below. The values
        // themselves are read only to move the archive past them.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 4);
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::int32_t dropped = 0;
            ar >> dropped;
        }
    }
    LegacyFlag = 0;
    // Schema 4 files are not flagged even when they hold one of these kinds.
    if (s <= 3 && Props &&
        (Props->GetTypeCode() == kPropsHeatSource2D || Props->GetTypeCode() == kPropsCoolingPipe))
        LegacyFlag = 1;
}

void CCompArrayLayout::WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document)
{
    using namespace ReportRow;
    writer->BeginSection(kParameters);
    if (Props)
        Text(*writer, kComponentType, LoadKindName(Props->GetTypeCode()));
    Vector(*writer, kComponentSize, ElementSize);
    // Fans write their own rows and need the component size for them.
    if (const auto* fan = dynamic_cast<const CProps_FANx*>(Props.Get()))
        fan->WriteFanReport(*writer, ElementSize, document);
    else
        PropsRows(*writer, Props.Get(), owner, document);
    Int(*writer, kCountX, CountX);
    Int(*writer, kCountY, CountY);
    Int(*writer, kCountZ, CountZ);
    Real(*writer, kPitchX, Pitch.x);
    Real(*writer, kPitchY, Pitch.y);
    Real(*writer, kPitchZ, Pitch.z);
    writer->EndSection();
}
