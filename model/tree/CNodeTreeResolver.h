// CNodeTreeResolver: the model tree's answer to what dependent values bound to probe nodes
// need: nodes are tree nodes, paths are the tree's node paths (names after slashes, hidden
// levels left out) and a document's model is its model root with everything below it.
#pragma once

#include "model/tree/IBoundNodeResolver.h"

class CNodeTreeResolver : public IBoundNodeResolver
{
public:
    const CRuntimeClass* GetNodeClass() const override;
    /// Paths of the oldest files may lack the leading slash or use backslashes; both name the
    /// same node as the tree's own form. Null when `root` is no tree node.
    CObjBase* FindNodeByPath(CObjBase& root, const CString& path) const override;
    bool GetPathFromTopNode(const IModelDocument& document, const CObjBase& node,
                            CString& path) const override;
    bool IsInModel(const IModelDocument& document, const CObjBase& node) const override;
};
