// Components: the three parts with their references, the node's operations answered from the
// shape and the property set, the tree images by kind and shape, the archive form with its
// older looks, and the factories by kind and geometry code.
#include "model/tree/CCompObj.h"

#include "model/ActiveDocument.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CGroupObj.h"
#include "model/props/CModelProps.h"
#include "model/looks/CVisualProps.h"
#include "model/IModelDocument.h"
#include "model/props/IScalarProp.h"
#include "model/ModelArchive.h"
#include "model/tree/TreeLinks.h"
#include "model/tree/NodeTree.h"
#include "model/props/PropsKindTable.h"
#include "model/looks/VisualPropsFactory.h"

#include "foundation/TObjRef.h"

#include "platform/window/CDialog.h"

#include <typeinfo>

// Answers for a tree leaf by asking its three counted parts, any of which may be null, so the
// methods test a part before using it. Parameters are routed by number range: position and enabled
// state to the node base, size to the shape, and PARAM_FIRST_PROPS and up to the property set. The
// look follows from the geometry code and the kind code together, both in the factories and when
// an older archive is loaded, so shape and set have to be known before the look is made.
IMPLEMENT_SERIAL(CCompObj, CNodeObj, VERSIONABLE_SCHEMA | 5)

namespace
{
// Has to equal the number in the IMPLEMENT_SERIAL line: Serialize takes exactly this schema as the
// current form and lowers anything higher to it.
constexpr unsigned int kCompObjSchema = 5;

/// A tree image: kind, geometry code, image index. Pairs not listed have no image.
struct TImageCell
{
    int propsCode;
    int geomCode;
    int image;
};

constexpr TImageCell kImageCells[] = {
    {PROPS_SBL, 1, 0},   {PROPS_SBL, 3, 25}, {PROPS_SBL, 4, 0},  {PROPS_SBL, 5, 26},
    {PROPS_SBL, 6, 30},  {PROPS_SBL, 7, 31}, {PROPS_SBL, 8, 32}, {PROPS_SBL, 11, 52},
    {PROPS_SBL, 12, 58}, {PROPS_PVR, 1, 1},  {PROPS_PVR, 4, 1},  {PROPS_HS3, 1, 2},
    {PROPS_HS3, 4, 2},   {PROPS_PLT, 0, 3},  {PROPS_PLT, 2, 3},  {PROPS_PLT, 10, 41},
    {PROPS_PPR, 0, 4},   {PROPS_FAN, 0, 5},  {PROPS_FAN, 2, 5},  {PROPS_HS2, 0, 6},
    {PROPS_EWP, 0, 7},   {PROPS_EVT, 0, 8},  {PROPS_EFN, 0, 9},  {PROPS_EOP, 0, 10},
    {PROPS_ESW, 0, 11},  {PROPS_CUT, 1, 12}, {PROPS_CUT, 4, 12}, {PROPS_GAU, 0, 13},
    {PROPS_CLP, 1, 23},  {PROPS_CLP, 4, 23}, {PROPS_SMO, 1, 28}, {PROPS_FSR, 0, 29},
    {PROPS_MPO, 9, 33},  {PROPS_CTR, 0, 35}, {PROPS_ECY, 0, 36}, {PROPS_TEC, 1, 37},
    {PROPS_RES, 1, 39},  {PROPS_THV, 1, 40}, {PROPS_RGN, 1, 42}, {PROPS_RNT, 1, 53},
    {PROPS_NUL, 12, 0},  {PROPS_HPP, 1, 60}, {PROPS_CPL, 1, 68}, {PROPS_PCM, 1, 72},
};

// Both codes have to match. PROPS_SBL with geometry code 3 gives 25, while PROPS_SBL with code 2
// is not listed and gives -1. Image 0 is a real image, so callers have to test for -1 and not for
// zero.
int LookUpImage(int propsCode, int geomCode)
{
    for (const TImageCell& cell : kImageCells)
    {
        if (cell.propsCode == propsCode && cell.geomCode == geomCode)
            return cell.image;
    }
    return -1;
}

int GeomCodeOf(const CCompGeom* shape)
{
    return shape ? shape->GetGeomCode() : -1;
}

int TypeCodeOf(const CModelProps* props)
{
    return props ? props->GetTypeCode() : -1;
}

/// The nearest ancestor that is an enclosure side; null when there is none.
const CNodeObj* FindEnclosureSide(const CNodeObj& node)
{
    // The walk starts at the parent, so a node that is itself an enclosure side does not find
    // itself.
    for (const CNodeObj* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        if (ancestor->AsESideObj())
            return ancestor;
    }
    return nullptr;
}
} // namespace

CCompObj::CCompObj() = default;

CCompObj::CCompObj(const CCompObj& other) : CNodeObj(other)
{
    // Every copy gets parts of its own; sharing happens only through the setters.
    if (other.m_shape)
        m_shape.Assign(other.m_shape->Clone());
    if (other.m_props)
        m_props.Assign(other.m_props->Clone());
    if (other.m_look)
        m_look.Assign(other.m_look->Clone());
}

CCompObj::~CCompObj()
{
    // The parts go while the node base and the other members still exist. The order is the reverse
    // of their declaration, the same as the members' own destructors would follow.
    m_look.Clear();
    m_props.Clear();
    m_shape.Clear();
}

CNodeObj* CCompObj::Clone() const
{
    return new CCompObj(*this);
}

void CCompObj::SetGeometry(CCompGeom* shape)
{
    m_shape.Assign(shape);
}

void CCompObj::SetProps(CModelProps* props)
{
    m_props.Assign(props);
}

void CCompObj::ApplyFrom(CNodeObj* node)
{
    const CCompObj* other = node ? node->AsCompObj() : nullptr;
    if (!other || other == this || !m_props || !other->m_props)
        return;
    const CModelProps& source = *other->m_props;
    // Compares the exact classes of the two sets, so a set of a derived class is refused as well,
    // and CopyFrom gets a source of its own class.
    if (typeid(source) != typeid(*m_props))
        return;
    m_props->CopyFrom(source);
}

void CCompObj::SetVisualProps(CVisualProps* look)
{
    m_look.Assign(look);
}

bool CCompObj::IsSizeValid(const TPoint3D& size) const
{
    return m_shape && m_shape->IsSizeValid(size);
}

void CCompObj::SetSize(const TPoint3D& size)
{
    // The set receives the shape pointer even when it is null. GetSize reads the shape alone, so a
    // size applied by the set shows there only as far as ApplySize changes the shape.
    if (m_props && m_props->ControlsSize())
        m_props->ApplySize(size, this, m_shape.Get());
    else if (m_shape)
        m_shape->SetSize(size);
}

TPoint3D CCompObj::GetSize() const
{
    TPoint3D size;
    if (m_shape)
        m_shape->GetSize(size);
    return size;
}

bool CCompObj::IsPlanar() const
{
    return m_shape && m_shape->IsPlanar();
}

void CCompObj::GetBoundingBox(TBox3D& box, const CTransform& transform) const
{
    // Emptied first, so that a component without a shape does not leave the caller's old box in
    // place.
    box.SetEmpty();
    if (m_shape)
        m_shape->GetBoundingBox(box, transform);
}

void CCompObj::GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const
{
    box.SetEmpty();
    if (!HasFlags(NODE_DISABLED) && m_shape)
        m_shape->GetBoundingBox(box, transform);
}

double CCompObj::GetMass() const
{
    if (!m_shape || !m_props)
        return 0.0;
    double density = 0.0;
    if (!m_props->GetMassDensity(density))
        return 0.0;
    return density * m_shape->GetVolume();
}

int CCompObj::GetImageIndex() const
{
    if (!m_props || !m_shape)
        return -1;
    const int propsCode = m_props->GetTypeCode();
    const int geomCode = m_shape->GetGeomCode();
    return LookUpImage(propsCode, geomCode);
}

int CCompObj::GetKindNameId() const
{
    if (!m_props)
        return CNodeObj::GetKindNameId();
    return static_cast<int>(GetKindNameResId(m_props->GetTypeCode()));
}

bool CCompObj::HasPropertiesDialog() const
{
    return m_props && m_props->HasPropertiesDialog();
}

int CCompObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return m_props && m_props->EditPropertiesDialog(this, document, parent) ? 1 : 0;
}

CDialog* CCompObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    if (!m_props)
        return nullptr;
    return dynamic_cast<CDialog*>(m_props->CreatePropertiesDialog(this, document, parent));
}

bool CCompObj::IsPositionParamSupported(int type) const
{
    // Other kinds, and components without a set, leave here with all three positions; the lock
    // flag below is consulted for enclosure-side kinds only.
    if (!m_props || !IsEnclosureSideKind(m_props->GetTypeCode()))
        return true;
    if (HasFlags(NODE_POS_LOCKED))
        return false;
    // A side kind moves only within its side's plane: the position along the side's normal
    // (its local z, seen in the model root's frame) is fixed by the side.
    const CNodeObj* side = FindEnclosureSide(*this);
    // Without a side above there is no normal to work out, so x is taken as the fixed direction.
    if (!side)
        return type != PARAM_POS_X;
    const IModelDocument* document = GetActiveSorvikDoc();
    const CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    CTransform placement;
    if (root)
        (void)GetRelativeTransform(placement, side, root);
    // The comparison works because the position parameters are numbered 0 to 2 like the axes. When
    // the side's local z lies along axis 1 of the root, type 1 is refused and types 0 and 2 are
    // offered.
    return placement.GetLocalAxis(2) != type;
}

// Within this class the lock flags are consulted here and not in GetParamValue or SetParamValue,
// which route by range alone. A caller that is to respect the locks has to ask here first. A type
// outside the ranges is refused.
bool CCompObj::IsParamSupported(int type) const
{
    if (type >= PARAM_POS_X && type <= PARAM_POS_Z)
        return IsPositionParamSupported(type);
    if (type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z)
        return m_shape && m_shape->IsParamSupported(type) && !HasFlags(NODE_SIZE_LOCKED);
    if (type == PARAM_ENABLED)
        return !HasFlags(NODE_NO_DISABLE);
    if (type >= PARAM_FIRST_PROPS)
        return m_props && m_props->IsParamSupported(type);
    return false;
}

bool CCompObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    // There is no range test as in GetParamValue: whatever the type, the property set decides.
    return m_props && m_props->GetParamDependent(type, value);
}

bool CCompObj::GetParamValue(int type, double& value) const
{
    if ((type >= PARAM_POS_X && type <= PARAM_POS_Z) || type == PARAM_ENABLED)
        return CNodeObj::GetParamValue(type, value);
    if (type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z)
        return m_shape && m_shape->GetParamValue(type, value);
    if (type >= PARAM_FIRST_PROPS)
        return m_props && m_props->GetParamValue(type, value);
    return false;
}

bool CCompObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    return m_props && m_props->SetParamDependent(type, value);
}

bool CCompObj::SetParamValue(int type, double value)
{
    if ((type >= PARAM_POS_X && type <= PARAM_POS_Z) || type == PARAM_ENABLED)
        return CNodeObj::SetParamValue(type, value);
    if (type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z)
        return m_shape && m_shape->SetParamValue(type, value);
    if (type >= PARAM_FIRST_PROPS)
        return m_props && m_props->SetParamValue(type, value);
    return false;
}

bool CCompObj::IsConstraintSupported(int type) const
{
    if (CNodeObj::IsConstraintSupported(type))
        return true;
    // A mass needs a volume other than exactly 0. A tetrahedron with z = 0, which its size check
    // lets through, has the volume 0 and so offers no mass here, whatever its density.
    if (type != 0 || !m_shape || !m_props || m_shape->GetVolume() == 0.0)
        return false;
    double density = 0.0;
    // Only the result counts, telling whether the set has a density; the value itself is dropped.
    return m_props->GetMassDensity(density);
}

bool CCompObj::GetConstraintValue(int type, double& value) const
{
    if (type != 0)
        return false;
    // The true result says only that the type is known: without a shape, a set or a density the
    // value is 0. The conditions for a real mass stand in IsConstraintSupported.
    value = GetMass();
    return true;
}

bool CCompObj::IsObjFuncSupported(int index) const
{
    return CNodeObj::IsObjFuncSupported(index) || (m_props && m_props->IsObjFuncSupported(index));
}

void CCompObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CNodeObj), [&] { CNodeObj::Serialize(ar); });
        // The loading branch reads the parts in this same order, and it needs the shape and the
        // set before it can convert an older look.
        ar.WriteObject(m_shape.Get());
        ar.WriteObject(m_props.Get());
        ar.WriteObject(m_look.Get());
        return;
    }

    // Its set may be bound to the component itself.
    const CFailedReadLinksGuard guard(*this);
    unsigned int schema = CheckArchiveSchema(ar, kCompObjSchema);
    // All ones (a direct Serialize call, no schema known) reads the current form.
    if (schema > kCompObjSchema)
        schema = kCompObjSchema;
    if (schema <= 1)
    {
        // Before the node part had its own tag it was written in its first form.
        ar.SetObjectSchema(0);
        CNodeObj::Serialize(ar);
    }
    else
    {
        // The node part carries a schema of its own, separate from the component's, so the two
        // classes can change their forms independently. Another class tag at this place means that
        // the data is not a component, and loading stops.
        unsigned int nodeSchema = 0;
        if (ar.ReadClass(RUNTIME_CLASS(CNodeObj), &nodeSchema) != RUNTIME_CLASS(CNodeObj))
            ar.ThrowException(CArchiveException::badClass);
        // The archive holds one current object schema, which CNodeObj::Serialize depends on. The
        // component's value is therefore taken before the next line replaces it with the node's.
        const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
        ar.SetObjectSchema(nodeSchema);
        CNodeObj::Serialize(ar);
    }

    // Each old part is given back before its successor is read, so a failed read leaves that part
    // null rather than stale. The casts rest on the runtime class passed to ReadObject.
    m_shape.Clear();
    m_shape.Assign(static_cast<CCompGeom*>(ar.ReadObject(RUNTIME_CLASS(CCompGeom))));
    m_props.Clear();
    m_props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));

    const int geomCode = GeomCodeOf(m_shape.Get());
    const int typeCode = TypeCodeOf(m_props.Get());
    // This form has no look in the archive; trying to read one would consume data that belongs to
    // whatever follows.
    if (schema == 0)
    {
        m_look.Assign(CreateVisualProps(geomCode, typeCode, nullptr));
        return;
    }
    // Held while it is read, so that a stored look shared with an object read earlier is
    // given back rather than deleted under its other holder.
    ObjRefHolder<CVisualProps> stored(
        static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
    // The current form keeps the stored look itself and not a copy, so components that shared a
    // look when stored share it again.
    if (schema == kCompObjSchema)
    {
        m_look = stored;
        return;
    }
    // Older files kept a look of whatever kind; it becomes the kind the pairing calls for.
    m_look.Assign(CreateVisualProps(geomCode, typeCode, stored.Get()));
}

ObjRefHolder<CCompObj> CreateComponentWithProps(CModelProps* props, int geometryCode,
                                                bool plainLook)
{
    // Held from the start, so the component is given back if a later step throws.
    ObjRefHolder<CCompObj> component(new CCompObj);
    component->SetGeometry(CreateCompGeom(geometryCode));
    component->SetProps(props);
    if (plainLook)
    {
        auto* look = new CVisualProps;
        look->SetColor(0);
        component->SetVisualProps(look);
    }
    else
    {
        // A null set gives the kind code -1 here, so a component without physics still goes
        // through the same choice of look.
        component->SetVisualProps(CreateVisualProps(geometryCode, TypeCodeOf(props), nullptr));
    }
    return component;
}

ObjRefHolder<CCompObj> CreateComponent(int propsCode, int geometryCode)
{
    // The holder keeps the new set alive until the component has taken its own reference. On
    // return the holder lets go, and the component's reference remains.
    ObjRefHolder<CModelProps> props(CreateModelProps(propsCode));
    if (!props)
        return {};
    return CreateComponentWithProps(props.Get(), geometryCode, false);
}

int GeomCodeOf(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    // The argument is a shape pointer, so this calls the overload for shapes near the top and does
    // not recurse.
    return GeomCodeOf(component ? component->GetGeometry() : nullptr);
}

int PropsCodeOf(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return TypeCodeOf(component ? component->GetProps() : nullptr);
}

// Goes depth first and stops at the first match. A component is judged by its set alone, and one
// without a set matches neither class; a group counts only through its children.
bool ContainsKindClass(const CNodeObj* node, bool interior)
{
    if (!node)
        return false;
    if (const CCompObj* component = node->AsCompObj())
    {
        const CModelProps* props = component->GetProps();
        if (!props)
            return false;
        return interior ? IsInteriorKind(props->GetTypeCode())
                        : IsEnclosureSideKind(props->GetTypeCode());
    }
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
        {
            if (ContainsKindClass(group->GetChild(i), interior))
                return true;
        }
    }
    return false;
}
