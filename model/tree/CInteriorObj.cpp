// The interior of the model root: its inner box, protections and archive form.
#include "model/tree/CInteriorObj.h"

#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"
#include "model/ModelArchive.h"

// Gives a group a box of its own, so its size comes from SetSize and not from an object grid.
// Clipping is passed on through the parent package to its enclosure. The box is transient: a new,
// copied, reset or loaded interior has zero size until SetSize is called.
IMPLEMENT_SERIAL(CInteriorObj, CGroupObj, VERSIONABLE_SCHEMA | kInteriorObjSchema)

namespace
{
constexpr int kImageInterior = 18;
constexpr int kKindNameInterior = 673;
constexpr const char* kInteriorName = "Interior";
} // namespace

CInteriorObj::CInteriorObj()
{
    SetFlags(kEnclosurePartFlags);
}

CInteriorObj::CInteriorObj(const CInteriorObj& other) : CGroupObj(other)
{
}

CNodeObj* CInteriorObj::Clone() const
{
    return new CInteriorObj(*this);
}

// Unlike a plain group without a grid, this accepts any size, so SetSize gets no range check from
// here.
bool CInteriorObj::IsSizeValid(const TPoint3D& /*size*/) const
{
    return true;
}

void CInteriorObj::SetSize(const TPoint3D& size)
{
    m_innerBox = TBox3D(TPoint3D(), size);
}

TPoint3D CInteriorObj::GetSize() const
{
    return m_innerBox.GetSize();
}

bool CInteriorObj::IsSelectable() const
{
    return true;
}

int CInteriorObj::GetImageIndex() const
{
    return kImageInterior;
}

int CInteriorObj::GetKindNameId() const
{
    return kKindNameInterior;
}

void CInteriorObj::ClipToInnerSpace(TBox3D& box, const CTransform& transform) const
{
    const CPackageObj* package = GetParent() ? GetParent()->AsPackageObj() : nullptr;
    // Without a package as parent, or without an enclosure in it, the box stays unclipped.
    if (const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr)
        enclosure->ClipToInnerSpace(box, transform);
}

bool CInteriorObj::IsParamSupported(int /*type*/) const
{
    return false;
}

bool CInteriorObj::GetParamValue(int /*type*/, double& /*value*/) const
{
    return false;
}

bool CInteriorObj::SetParamValue(int /*type*/, double /*value*/)
{
    return false;
}

void CInteriorObj::Reset()
{
    RemoveAllChildren();
    m_innerBox = TBox3D(TPoint3D(), TPoint3D());
    SetName(kInteriorName);
}

void CInteriorObj::Serialize(CArchive& ar)
{
    const unsigned int schema =
        ar.IsStoring() ? kInteriorObjSchema : CheckArchiveSchema(ar, kInteriorObjSchema);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    // Storing skips this, so saving leaves the size of the live interior intact.
    if (ar.IsLoading())
        m_innerBox = TBox3D(TPoint3D(), TPoint3D());
}
