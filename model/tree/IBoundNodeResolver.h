// IBoundNodeResolver: what dependent values bound to probe nodes need of the model tree:
// the class of its nodes, finding a node by its path and the path of a node, and whether a
// node belongs to a document's model. The tree code registers its implementation; without
// one no node is found, no path is known and no node counts as part of a model.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CObjBase;
class IModelDocument;
struct CRuntimeClass;

class IBoundNodeResolver
{
public:
    /// The class of tree nodes: a bound node read from an archive must be of it.
    virtual const CRuntimeClass* GetNodeClass() const = 0;
    /// The node that `path` (node names separated by slashes) names below `root`; null when
    /// there is none.
    virtual CObjBase* FindNodeByPath(CObjBase& root, const CString& path) const = 0;
    /// The path of `node` from the document's top node (hidden levels skipped); false with
    /// the path untouched when the document has no top node or the node is not below it.
    virtual bool GetPathFromTopNode(const IModelDocument& document, const CObjBase& node,
                                    CString& path) const = 0;
    /// Whether `node` is the document's model root or lies below it.
    virtual bool IsInModel(const IModelDocument& document, const CObjBase& node) const = 0;

protected:
    IBoundNodeResolver() = default;
    IBoundNodeResolver(const IBoundNodeResolver&) = default;
    IBoundNodeResolver& operator=(const IBoundNodeResolver&) = default;
    ~IBoundNodeResolver() = default;
};

/// Headless: nodes are of the tree's node class, but none is found by path, none has a path and
/// none counts as part of a model.
template <> IBoundNodeResolver& TRegistry<IBoundNodeResolver>::Headless();
