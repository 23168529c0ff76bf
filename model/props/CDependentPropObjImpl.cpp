// CDependentPropObjImpl: bound probe nodes, their validity in the active document, names of
// the oldest files resolved against the loaded model, and the archive forms.
#include "model/props/CDependentPropObjImpl.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodePaths.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cstdint>

namespace
{
/// The version written; the oldest form has no version byte.
constexpr std::uint8_t kObjFormVersion = 2;

// Guards the two-element node and name arrays; negative indexes are refused too.
bool IsNodeIndex(int index)
{
    return index == 0 || index == 1;
}
} // namespace

CDependentPropObjImpl::CDependentPropObjImpl(double value)
    : CDependentPropImpl(value), m_constC(value)
{
}

// The stored names stay empty and not pending, so ResolveBoundNodeNames does nothing on a copy
// made this way. AssignWithNames is the call for a value whose names still have to be resolved.
CDependentPropObjImpl::CDependentPropObjImpl(const CDependentPropObjImpl& other)
    : CDependentPropImpl(other), m_constC(other.m_constC), m_nArgumentMode(other.m_nArgumentMode)
{
    for (int i = 0; i < 2; ++i)
        m_boundNodes[i] = other.m_boundNodes[i];
}

CDependentPropObjImpl& CDependentPropObjImpl::operator=(const CDependentPropObjImpl& other)
{
    Assign(other);
    return *this;
}

CDependentPropObjImpl::~CDependentPropObjImpl() = default;

// The base comparison runs first, then the cast: a plain dependent value is never equal here, even
// with the same constant and table.
bool CDependentPropObjImpl::IsEqual(const IDependentPropConst& other) const
{
    if (!CDependentPropImpl::IsEqual(other))
        return false;
    const auto* bound = dynamic_cast<const CDependentPropObjImpl*>(&other);
    if (!bound)
        return false;
    return bound->m_boundNodes[0] == m_boundNodes[0] && bound->m_boundNodes[1] == m_boundNodes[1] &&
           bound->m_constC == m_constC && bound->m_nArgumentMode == m_nArgumentMode;
}

// Nodes are shared by reference while the table is cloned by the base Assign. This value's own
// stored names and pending flag stay as they were.
void CDependentPropObjImpl::Assign(const CDependentPropObjImpl& source)
{
    if (&source == this)
        return;
    CDependentPropImpl::Assign(source);
    for (int i = 0; i < 2; ++i)
        m_boundNodes[i] = source.m_boundNodes[i];
    m_constC = source.m_constC;
    m_nArgumentMode = source.m_nArgumentMode;
}

void CDependentPropObjImpl::AssignWithNames(const CDependentPropObjImpl& source)
{
    Assign(source);
    for (int i = 0; i < 2; ++i)
        m_boundNodeNames[i] = source.m_boundNodeNames[i];
    m_bNamesPending = source.m_bNamesPending;
}

void CDependentPropObjImpl::SetBoundNode(int index, CObjBase* node)
{
    if (IsNodeIndex(index))
        m_boundNodes[index].Assign(node);
}

CObjBase* CDependentPropObjImpl::GetBoundNode(int index) const
{
    return IsNodeIndex(index) ? m_boundNodes[index].Get() : nullptr;
}

CString CDependentPropObjImpl::GetBoundNodeName(int index) const
{
    return IsNodeIndex(index) ? m_boundNodeNames[index] : CString();
}

// An unbound node passes. With kNodeAndConstant only node 0 is tested, so a node 1 left over from
// another model does not matter.
bool CDependentPropObjImpl::AreBoundNodesValid() const
{
    if (!IsDependent())
        return true;
    const IModelDocument* document = GetActiveSorvikDoc();
    if (!document || !document->GetModelRoot())
        return false;
    const int checked = m_nArgumentMode == kBothNodes ? 2 : 1;
    for (int i = 0; i < checked; ++i)
        if (m_boundNodes[i] && !IsNodeInModel(*document, *m_boundNodes[i].Get()))
            return false;
    return true;
}

// An empty name leaves its binding alone, while a name that is not found unbinds the node. Since
// the names stay pending, the call can be repeated with another root.
void CDependentPropObjImpl::ResolveBoundNodeNames(CObjBase& root)
{
    if (!m_bNamesPending)
        return;
    for (int i = 0; i < 2; ++i)
        if (!m_boundNodeNames[i].IsEmpty())
            m_boundNodes[i].Assign(FindBoundNodeByPath(root, m_boundNodeNames[i]));
}

// The leading 2 cannot be mistaken for the flag byte, 0 or 1, that starts the oldest form;
// ReadDependentPropObj tells the two forms apart by it.
void WriteDependentPropObj(CArchive& ar, const CDependentPropObjImpl& value)
{
    ar << kObjFormVersion;
    WriteDependentProp(ar, value);
    ar.WriteObject(value.GetBoundNode(0));
    ar.WriteObject(value.GetBoundNode(1));
    ar << value.GetConstC();
    ar << static_cast<std::int32_t>(value.GetArgumentMode());
}

void ReadDependentPropObj(CArchive& ar, CDependentPropObjImpl& value)
{
    std::uint8_t first = 0;
    ar >> first;
    // A first byte of 0 or 1 is the oldest form's flag, 2 is the current version with the flag in
    // the next byte, and 3 or more is refused. The bytes 2, 1 thus mean version 2, dependent; a
    // lone 1 means oldest form, dependent.
    if (first > kObjFormVersion)
        ar.ThrowException(CArchiveException::badSchema);
    const bool oldest = first < kObjFormVersion;

    // Everything is read before the value changes, so a damaged file leaves it as it was.
    std::uint8_t dependent = first;
    if (!oldest)
        ar >> dependent;
    double constant = 0.0;
    ar >> constant;
    const ObjRefHolder<CPieceLinearFunc> func = ReadDependenceFuncObject(ar);

    CString names[2];
    // These links hold the nodes read until the value takes its own references below.
    CNodeLink nodes[2];
    if (oldest)
    {
        ar >> names[0] >> names[1];
    }
    else
    {
        // Only tree nodes can be probed: any other model object (a property set bound to
        // itself, say) would close a cycle of references on reading.
        for (CNodeLink& node : nodes)
            node.Assign(DynamicDowncast<CNodeObj>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
    }
    double constC = 0.0;
    std::int32_t mode = 0;
    ar >> constC >> mode;

    // The archive is not read after this point. Names and nodes are both assigned for either form,
    // so the version 2 form clears old names and the oldest form clears old bindings until its
    // names are resolved.
    value.SetLoaded(dependent != 0, constant, func.Get());
    for (int i = 0; i < 2; ++i)
    {
        value.m_boundNodeNames[i] = names[i];
        value.m_boundNodes[i] = nodes[i];
    }
    value.m_bNamesPending = oldest;
    value.m_constC = constC;
    value.m_nArgumentMode = mode;
}

// The index check is left to GetBoundNode, which gives null for anything but 0 and 1, and the path
// then stays empty.
CString GetDependentPropNodePath(const CDependentPropObjImpl& value, int index)
{
    CString path;
    const CObjBase* node = value.GetBoundNode(index);
    const IModelDocument* document = GetActiveSorvikDoc();
    if (node && document)
        GetBoundNodePath(*document, *node, path);
    return path;
}
