// Bound probe nodes found and named in the model tree.
#include "model/tree/CNodeTreeResolver.h"

#include "model/IModelDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <string>

namespace
{
/// The node itself, or null when it is no tree node.
const CNodeObj* AsNode(const CObjBase& object)
{
    // The pointer form of the cast yields null on a mismatch, where the reference form would
    // throw.
    return dynamic_cast<const CNodeObj*>(&object);
}
} // namespace

const CRuntimeClass* CNodeTreeResolver::GetNodeClass() const
{
    return RUNTIME_CLASS(CNodeObj);
}

CObjBase* CNodeTreeResolver::FindNodeByPath(CObjBase& root, const CString& path) const
{
    auto* start = dynamic_cast<CNodeObj*>(&root);
    if (!start)
        return nullptr;
    std::string text = path.str();
    std::replace(text.begin(), text.end(), '\\', '/');
    // "Box\Fan" ends up as "/Box/Fan", while an empty path stays empty and gets no slash.
    if (!text.empty() && text.front() != '/')
        text.insert(text.begin(), '/');
    // The leading :: is needed: without it the name would resolve to this member function, which
    // hides the free one.
    return ::FindNodeByPath(start, text.c_str());
}

bool CNodeTreeResolver::GetPathFromTopNode(const IModelDocument& document, const CObjBase& node,
                                           CString& path) const
{
    const CNodeObj* top = document.GetModelRoot();
    const CNodeObj* child = AsNode(node);
    // The top node is compared separately because IsDescendantOf does not count a node as its own
    // descendant. On failure `path` keeps its old content.
    if (!top || !child || !(child == top || child->IsDescendantOf(top)))
        return false;
    path = GetNodePath(child, top, true);
    return true;
}

bool CNodeTreeResolver::IsInModel(const IModelDocument& document, const CObjBase& node) const
{
    const CNodeObj* root = document.GetModelRoot();
    const CNodeObj* child = AsNode(node);
    // Applies the same membership test as GetPathFromTopNode, so the two must change together.
    return root && child && (child == root || child->IsDescendantOf(root));
}
