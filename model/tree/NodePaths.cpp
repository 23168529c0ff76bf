// Bound probe nodes found and named in the model tree.
#include "model/tree/NodePaths.h"

#include "model/IModelDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <string>

namespace
{
/// The document's model root when `node` is a tree node at or below it; null otherwise.
const CNodeObj* ModelRootAbove(const IModelDocument& document, const CObjBase& node)
{
    const CNodeObj* root = document.GetModelRoot();
    const auto* child = dynamic_cast<const CNodeObj*>(&node);
    if (!root || !child || !(child == root || child->IsDescendantOf(root)))
        return nullptr;
    return root;
}
} // namespace

CObjBase* FindBoundNodeByPath(CObjBase& root, const CString& path)
{
    auto* start = dynamic_cast<CNodeObj*>(&root);
    if (!start)
        return nullptr;
    std::string text = path.str();
    std::replace(text.begin(), text.end(), '\\', '/');
    if (!text.empty() && text.front() != '/')
        text.insert(text.begin(), '/');
    return FindNodeByPath(start, text.c_str());
}

bool GetBoundNodePath(const IModelDocument& document, const CObjBase& node, CString& path)
{
    const CNodeObj* root = ModelRootAbove(document, node);
    if (!root)
        return false;
    path = GetNodePath(dynamic_cast<const CNodeObj*>(&node), root, true);
    return true;
}

bool IsNodeInModel(const IModelDocument& document, const CObjBase& node)
{
    return ModelRootAbove(document, node) != nullptr;
}
