// The objects array's parameters, the generator of its copies and its archive form.
#include "objects/parametric/CObjArrayLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/parametric/LayoutParts.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"

#include <cstdint>

// Turns one held source node and a three-axis grid into generated copies. Build drops the owner's
// old children, then clones the source for each cell, marks, places and names the clone and hands
// it to the owner. The source serves as a template and is not added itself; its box extent feeds
// the minimum size and the grid that the array node resizes with. A copied layout gets a cloned
// template, so editing one does not change the other.
IMPLEMENT_SERIAL(CObjArrayLayout, CObjLayout, VERSIONABLE_SCHEMA | CObjArrayLayout::kSchema)

CObjArrayLayout::CObjArrayLayout(CNodeObj* source) : SourceObject(source)
{
}

CObjArrayLayout::CObjArrayLayout(const CObjArrayLayout& other)
    : CObjLayout(other), CountX(other.CountX), CountY(other.CountY), CountZ(other.CountZ),
      Pitch(other.Pitch)
{
    if (other.SourceObject)
        SourceObject.Assign(other.SourceObject->Clone());
}

CObjArrayLayout::~CObjArrayLayout() = default;

CObjLayout* CObjArrayLayout::Clone() const
{
    return new CObjArrayLayout(*this);
}

void CObjArrayLayout::SetDefaults(IModelDocument* /*document*/)
{
    CountX = 2;
    CountY = 2;
    CountZ = 1;
    Pitch = {0.12, 0.12, 0.12};
}

TPoint3D CObjArrayLayout::GetSourceExtent() const
{
    return SourceObject ? GetBoxExtent(*SourceObject) : TPoint3D();
}

// A snapshot by value: a changed pitch reaches the layout only when the caller writes it back, as
// CObjArrayObj::SetSize does.
TArrayGrid CObjArrayLayout::GetGrid() const
{
    TArrayGrid grid;
    grid.counts[0] = CountX;
    grid.counts[1] = CountY;
    grid.counts[2] = CountZ;
    grid.pitch = Pitch;
    grid.element = GetSourceExtent();
    return grid;
}

void CObjArrayLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    // The old copies go before the checks, so a missing source, a count below 1 or too many copies
    // leaves the owner without parts rather than with stale ones.
    owner->RemoveGeneratedChildren();
    if (!SourceObject || CountX <= 0 || CountY <= 0 || CountZ <= 0)
        return;
    if (static_cast<long long>(CountX) * CountY * CountZ > kMaxCopies)
        return;
    const TPartNameFormat name(ArrayElementNameFormat());
    for (int i = 0; i < CountZ; ++i)
    {
        for (int j = 0; j < CountY; ++j)
        {
            // X runs fastest, and the name takes one-based indices in z, y, x order. With counts
            // 2, 2, 1 and pitch 0.12, the last copy has k = 1 and j = 1, stands at (0.12, 0.12, 0)
            // and is named from 1, 2, 2.
            for (int k = 0; k < CountX; ++k)
            {
                ObjRefHolder<CNodeObj> copy(SourceObject->Clone());
                ModifyFlagsTree(copy.Get(), kCopyFlags, 0);
                copy->GetTransform().SetTranslation({k * Pitch.x, j * Pitch.y, i * Pitch.z});
                copy->SetName(name.Make(i + 1, j + 1, k + 1));
                owner->AddGeneratedChild(copy.Get());
            }
        }
    }
}

bool CObjArrayLayout::GetMinSize(double& x, double& y, double& z) const
{
    // The copies set side by side without gaps: a source 0.05 wide with CountX 3 gives x = 0.15,
    // whatever the pitch.
    const TPoint3D extent = GetSourceExtent();
    x = CountX * extent.x;
    y = CountY * extent.y;
    z = CountZ * extent.z;
    return false;
}

bool CObjArrayLayout::IsAxisResizable(int axis) const
{
    if (axis < 0 || axis > 2)
        return false;
    const int counts[3] = {CountX, CountY, CountZ};
    // An axis with a single copy has no spacing to stretch, and a negative pitch is refused. The
    // defaults allow x and y but not z.
    return counts[axis] != 1 && !(Pitch[axis] < 0.0);
}

bool CObjArrayLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CObjArrayLayout*>(&other);
    if (!o)
        return false;
    // A component source is compared by its properties, a parametric one by its layout; the
    // source's name and position play no part.
    const CNodeObj* mine = SourceObject.Get();
    const CNodeObj* theirs = o->SourceObject.Get();
    if (mine && mine->AsCompObj())
    {
        const CCompObj* other = theirs ? theirs->AsCompObj() : nullptr;
        if (!other)
            return false;
        const CModelProps* a = mine->AsCompObj()->GetProps();
        const CModelProps* b = other->GetProps();
        // Exactly one missing set means different; past that test b is set whenever a is, so *b
        // can be read.
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(*b)))
            return false;
    }
    else if (mine && mine->AsParametricObj())
    {
        const CParametricObj* other = theirs ? theirs->AsParametricObj() : nullptr;
        if (!other)
            return false;
        const CObjLayout* a = mine->AsParametricObj()->GetLayout();
        const CObjLayout* b = other->GetLayout();
        if ((a == nullptr) != (b == nullptr) || (a && a->IsDifferent(*b)))
            return false;
    }
    return CountX == o->CountX && CountY == o->CountY && CountZ == o->CountZ && Pitch == o->Pitch;
}

void CObjArrayLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar.WriteObject(SourceObject.Get());
        // This order is the file format: after the source come three 32-bit counts, then the
        // pitches. The load branch must read the same sequence.
        ar << static_cast<std::int32_t>(CountX) << static_cast<std::int32_t>(CountY)
           << static_cast<std::int32_t>(CountZ) << Pitch.x << Pitch.y << Pitch.z;
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    SourceObject.Assign(static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
    std::int32_t counts[3] = {0, 0, 0};
    ar >> counts[0] >> counts[1] >> counts[2];
    CountX = counts[0];
    CountY = counts[1];
    CountZ = counts[2];
    ar >> Pitch.x >> Pitch.y >> Pitch.z;
}

void CObjArrayLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                  IModelDocument* /*document*/)
{
    using namespace ReportRow;
    writer->BeginSection(kParameters);
    Int(*writer, kCountX, CountX);
    Int(*writer, kCountY, CountY);
    Int(*writer, kCountZ, CountZ);
    Real(*writer, kPitchX, Pitch.x);
    Real(*writer, kPitchY, Pitch.y);
    Real(*writer, kPitchZ, Pitch.z);
    writer->EndSection();
}
