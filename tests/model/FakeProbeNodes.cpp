// Stand-in probe nodes and their resolver.
#include "FakeProbeNodes.h"

#include "platform/CArchive.h"

// Nodes form a tree in which a parent holds references to its children and each child points back
// with a plain pointer. Path lookup goes down through the children, while path building and the
// membership test climb the parent pointers, so both directions rely on AddChild setting the two
// links together. Only the name goes through the archive, so a loaded node has neither parent nor
// children.
IMPLEMENT_SERIAL(CFakeProbeNode, CObjBase, VERSIONABLE_SCHEMA | 0)

namespace
{
bool IsAtOrBelow(const CFakeProbeNode* node, const CFakeProbeNode* ancestor)
{
    // A node counts as below itself; a null node or a null ancestor gives false.
    for (; node; node = node->m_pParent)
        if (node == ancestor)
            return true;
    return false;
}
} // namespace

void CFakeProbeNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name;
    else
        ar >> m_name;
}

CFakeProbeNode* CFakeProbeNode::AddChild(const char* name)
{
    m_children.emplace_back(new CFakeProbeNode(name));
    m_children.back()->m_pParent = this;
    return m_children.back().Get();
}

const CRuntimeClass* CFakeNodeResolver::GetNodeClass() const
{
    return RUNTIME_CLASS(CFakeProbeNode);
}

CObjBase* CFakeNodeResolver::FindNodeByPath(CObjBase& root, const CString& path) const
{
    auto* node = DynamicDowncast<CFakeProbeNode>(&root);
    std::string rest = path.str();
    // For "a/b" the first round looks for "a" and leaves "b", the second looks for "b" and leaves
    // nothing. An empty path returns the root, and a missing name makes `node` null, which ends
    // the loop.
    while (node && !rest.empty())
    {
        const std::size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        CFakeProbeNode* found = nullptr;
        // The search does not stop at a match, so among children of equal name the last one added
        // wins.
        for (const ObjRefHolder<CFakeProbeNode>& child : node->m_children)
            if (child->m_name == name.c_str())
                found = child.Get();
        node = found;
    }
    return node;
}

bool CFakeNodeResolver::GetPathFromTopNode(const IModelDocument&, const CObjBase& node,
                                           CString& path) const
{
    const auto* probe = DynamicDowncast<CFakeProbeNode>(&node);
    // The top node has no path of its own, and `path` is untouched on failure.
    if (!m_pTop || !probe || probe == m_pTop || !IsAtOrBelow(probe, m_pTop))
        return false;
    CString result = probe->m_name;
    // Climbing meets the names in reverse, so each is put in front: "c" becomes "b/c", then
    // "a/b/c".
    for (const CFakeProbeNode* p = probe->m_pParent; p && p != m_pTop; p = p->m_pParent)
        result = p->m_name + "/" + result;
    path = result;
    return true;
}

bool CFakeNodeResolver::IsInModel(const IModelDocument&, const CObjBase& node) const
{
    return IsAtOrBelow(DynamicDowncast<CFakeProbeNode>(&node), m_pModelRoot);
}
