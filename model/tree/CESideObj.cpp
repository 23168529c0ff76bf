// Enclosure sides: the side component, the six kept sets and switching between them, the
// clipping to the side's face, and the archive and JSON forms.
#include "model/tree/CESideObj.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/props/CModelProps.h"
#include "model/IReportItemFilter.h"
#include "model/ModelArchive.h"
#include "model/tree/TreeLinks.h"
#include "model/tree/NodeTree.h"
#include "model/props/PropsKindTable.h"

#include "platform/CStringTable.h"

#include <string>

// Models a face whose child 0 carries the physics, while m_sets keeps the values of the kinds not
// in use. InitSide, a copy or a load fills both; SetSideKind then exchanges the component's set
// and its name together. m_pComponent is a plain pointer into the children, so it has to be set
// again whenever the children are replaced.
IMPLEMENT_SERIAL(CESideObj, CGroupObj, VERSIONABLE_SCHEMA | kESideObjSchema)

namespace
{
constexpr int kImageSide = 17;
constexpr int kKindNameSide = 670;
constexpr unsigned int kBracketedNameId = 681;
constexpr const char* kDefaultBracketedName = "[%s]";
constexpr int kWallKind = 7;

const CEnclosureObj* ParentEnclosure(const CNodeObj& node)
{
    return node.GetParent() ? node.GetParent()->AsEnclosureObj() : nullptr;
}
} // namespace

/// The kind's display name in square brackets, as side components are named.
CString FormatSideKindName(int typeCode)
{
    CString format;
    // The fallback guarantees a %s in the format, so the find below cannot return npos, on which
    // replace would throw. With the default format a kind named Abc becomes [Abc].
    if (!LoadResString(kBracketedNameId, format) || format.str().find("%s") == std::string::npos)
        format = kDefaultBracketedName;
    std::string name = format.str();
    name.replace(name.find("%s"), 2, LoadKindName(typeCode).str());
    return CString(std::move(name));
}

CESideObj::CESideObj()
{
    SetFlags(kEnclosurePartFlags);
}

CESideObj::CESideObj(const CESideObj& other) : CGroupObj(other)
{
    // The base copy has already cloned the children, so this finds the copy's own component. It
    // must come before CloneFrom, which is given that component's set.
    RefreshComponent();
    m_sets.CloneFrom(other.m_sets, m_pComponent ? m_pComponent->GetProps() : nullptr);
}

CNodeObj* CESideObj::Clone() const
{
    return new CESideObj(*this);
}

bool CESideObj::IsSizeValid(const TPoint3D& /*size*/) const
{
    return true;
}

void CESideObj::SetSize(const TPoint3D& size)
{
    if (m_pComponent)
        m_pComponent->SetSize(size);
}

TPoint3D CESideObj::GetSize() const
{
    return TPoint3D();
}

bool CESideObj::IsSelectable() const
{
    return true;
}

int CESideObj::GetImageIndex() const
{
    return kImageSide;
}

int CESideObj::GetKindNameId() const
{
    return kKindNameSide;
}

bool CESideObj::HasPropertiesDialog() const
{
    const CEnclosureObj* enclosure = ParentEnclosure(*this);
    return enclosure && enclosure->HasPropertiesDialog();
}

int CESideObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    // ParentEnclosure returns a const pointer, while editing needs a mutable enclosure. A side
    // outside an enclosure returns 0.
    CGroupObj* group = GetParent();
    CEnclosureObj* enclosure = group ? group->AsEnclosureObj() : nullptr;
    return enclosure ? enclosure->EditProperties(document, parent) : 0;
}

CDialog* CESideObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    CGroupObj* group = GetParent();
    CEnclosureObj* enclosure = group ? group->AsEnclosureObj() : nullptr;
    return enclosure ? enclosure->CreatePropertiesDialog(document, parent) : nullptr;
}

bool CESideObj::MatchesPath(const IReportItemFilter& report, const CNodeObj* root) const
{
    const CString path = GetNodePath(this, root, true);
    if (report.IsItemIncluded(path))
        return true;
    const CString kindPath = path + "/" + FormatSideKindName(GetSideKind());
    return report.IsItemIncluded(kindPath);
}

void CESideObj::ClipToInnerSpace(TBox3D& box, const CTransform& transform) const
{
    if (!m_pComponent)
        return;
    // A point p of the box's frame lies at R p + shift in the side's frame, so the inverse
    // rotation of (corner - shift) brings the side's corners into the box's frame. Unrotated, with
    // shift x 1 and size x 4, the limits become -1 and 3. A rotation can swap low and high, so
    // they go in as corners.
    const TPoint3D& shift = transform.GetTranslation();
    TPoint3D low;
    TPoint3D high;
    transform.GetOrientation().ApplyInverse(TPoint3D() - shift, low);
    transform.GetOrientation().ApplyInverse(m_pComponent->GetSize() - shift, high);
    TBox3D inner;
    inner.SetCorners(low, high);
    box.Intersect(inner);
}

bool CESideObj::IsParamSupported(int /*type*/) const
{
    return false;
}

bool CESideObj::GetParamValue(int /*type*/, double& /*value*/) const
{
    return false;
}

bool CESideObj::SetParamValue(int /*type*/, double /*value*/)
{
    return false;
}

void CESideObj::InitSide()
{
    // Removing the children leaves m_pComponent stale, so it is cleared at once. The sets and the
    // component must both be in place before SetSideKind, which returns early without a component.
    // Values kept in the old sets are lost.
    RemoveAllChildren();
    m_pComponent = nullptr;
    CSidePropsSets sets;
    sets.Init();
    m_sets = sets;
    ObjRefHolder<CCompObj> component = CreateComponentWithProps(nullptr, 0, false);
    AddChild(component.Get());
    m_pComponent = component.Get();
    SetFixedCount(1);
    m_pComponent->ModifyFlags(kSideComponentFlags, 0);
    SetSideKind(kWallKind);
}

void CESideObj::SetSideKind(int typeCode)
{
    if (!m_pComponent || CSidePropsSets::FindKindIndex(typeCode) < 0)
        return;
    // Only a non-null result is installed, and the name changes after that, so a refused switch
    // leaves both set and name as they were.
    CModelProps* set = m_sets.SwitchKind(m_pComponent->GetProps(), typeCode);
    if (!set)
        return;
    m_pComponent->SetProps(set);
    m_pComponent->SetName(FormatSideKindName(typeCode));
}

int CESideObj::GetSideKind() const
{
    return PropsCodeOf(m_pComponent);
}

CModelProps* CESideObj::FindSideProps(int typeCode) const
{
    return m_sets.FindSideProps(typeCode);
}

void CESideObj::RefreshComponent()
{
    m_pComponent = GetChildCount() > 0 ? GetChild(0)->AsCompObj() : nullptr;
}

bool CESideObj::FromJson(const nlohmann::json& value)
{
    // The base call releases the old children, so m_pComponent must not be used until
    // RefreshComponent has run.
    CGroupObj::FromJson(value);
    RefreshComponent();
    SetFixedCount(1);
    if (!m_sets.IsComplete())
    {
        CSidePropsSets sets;
        sets.Init();
        // The result is not installed: the component keeps the set it was read with, and the call
        // only lets the new sets take that one in.
        if (m_pComponent)
            sets.SwitchKind(m_pComponent->GetProps(), kWallKind);
        m_sets = sets;
    }
    // A component read without its set would have no physics at all: it gets the wall's.
    if (m_pComponent && !m_pComponent->GetProps())
        SetSideKind(kWallKind);
    return true;
}

void CESideObj::Serialize(CArchive& ar)
{
    const unsigned int schema =
        ar.IsStoring() ? kESideObjSchema : CheckArchiveSchema(ar, kESideObjSchema);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    if (ar.IsStoring())
    {
        m_sets.Store(ar);
        return;
    }
    // Reading the group part replaced the children, so the old pointer is stale. Cleared here, it
    // stays null if loading the sets throws.
    m_pComponent = nullptr;
    // The sets follow the group part: one bound to the side's component or to the side would
    // keep them alive when they fail.
    const CFailedReadLinksGuard guard(*this);
    m_sets.Load(ar);
    RefreshComponent();
    SetFixedCount(1);
}
