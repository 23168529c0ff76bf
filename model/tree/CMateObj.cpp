// A mated face: its node and moved object, its plane in the node's or the root's frame, the test
// that it still belongs to a model, and its archive form.
#include "model/tree/CMateObj.h"

#include "model/ActiveDocument.h"
#include "model/tree/CNodeObj.h"
#include "model/IModelDocument.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"
#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(CMateObj, CObjBase, VERSIONABLE_SCHEMA | CMateObj::kSchema)

CMateObj::CMateObj() = default;

CMateObj::~CMateObj() = default;

void CMateObj::Reset()
{
    ReleaseNodes();
    m_nAxis = -1;
    m_nSide = 0;
    m_coordinate = 0.0;
}

CNodeObj* CMateObj::GetNode() const
{
    // Only nodes are ever linked: Set and the reader take nothing else.
    return static_cast<CNodeObj*>(m_node.Get());
}

CNodeObj* CMateObj::GetMoved() const
{
    return static_cast<CNodeObj*>(m_moved.Get());
}

void CMateObj::ReleaseNodes()
{
    m_node.Clear();
    m_moved.Clear();
}

bool CMateObj::IsValid()
{
    return IsFaceInModel();
}

bool CMateObj::IsFaceInModel() const
{
    const CNodeObj* node = GetNode();
    if (!node)
        return false;
    if (const IModelDocument* document = GetActiveSorvikDoc())
        return document->GetNodeTree(node) != kTreeNone;
    // A count above this mate's own references is not enough on the node: a node inside an
    // assembly that was deleted while this mate holds the assembly (its moved object) is still
    // held by that assembly. What matters is whether anything outside holds the whole tree.
    const CNodeObj* top = node->GetRoot();
    if (!top)
        top = node;
    const int ownReferences = (top == node ? 1 : 0) + (top == GetMoved() ? 1 : 0);
    return static_cast<long long>(top->GetRefCount()) > ownReferences;
}

void CMateObj::Set(CNodeObj* node, int axis, int side, double coordinate)
{
    if (!node)
        return;
    m_node.Assign(node);
    m_nAxis = axis;
    m_nSide = side;
    m_coordinate = coordinate;
}

void CMateObj::SetMoved(CNodeObj* moved)
{
    m_moved.Assign(moved);
}

bool CMateObj::HasFace() const
{
    return m_node && m_nAxis >= 0 && m_nAxis <= 2 && (m_nSide == 1 || m_nSide == -1);
}

void CMateObj::GetFacePlane(TMateFace& face, bool stored) const
{
    face.node = GetNode();
    if (!face.node)
        return;
    face.axis = m_nAxis;
    face.sign = m_nSide;
    face.coordinate = m_coordinate;
    // Without a face there is no axis to map; the stored values stand.
    if (stored || m_nAxis < 0 || m_nAxis > 2)
        return;
    // A node without a parent is its own root: the identity stays.
    CTransform toRoot;
    (void)GetRelativeTransform(toRoot, face.node, face.node->GetRoot());
    TPoint3D local;
    local[m_nAxis] = m_coordinate;
    face.axis = toRoot.GetLocalAxis(m_nAxis);
    face.sign = m_nSide * toRoot.GetOrientation().entry[face.axis].sign;
    face.coordinate = toRoot.TransformPoint(local)[face.axis];
}

void CMateObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(m_node.Get());
        ar << static_cast<std::int32_t>(m_nAxis) << static_cast<std::int32_t>(m_nSide)
           << m_coordinate;
        ar.WriteObject(m_moved.Get());
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // Held at once, so that a node read here is not lost when a later check fails.
    m_node.Assign(ReadNodeObj(ar));
    std::int32_t axis = 0;
    std::int32_t side = 0;
    double coordinate = 0.0;
    ar >> axis >> side >> coordinate;
    if (axis < -1 || axis > 2 || side < -1 || side > 1 || !std::isfinite(coordinate))
        ar.ThrowException(CArchiveException::genericException);
    m_nAxis = axis;
    m_nSide = side;
    m_coordinate = coordinate;
    m_moved.Assign(schema >= 1 ? ReadNodeObj(ar) : nullptr);
}
