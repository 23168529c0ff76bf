// Node paths and model membership for values bound to probe nodes: finding a bound node by the
// path an old file stored, the path that names a bound node to the user, and whether a bound
// node still belongs to a document's model.
#pragma once

#include "platform/CString.h"

class CObjBase;
class IModelDocument;

/// The node that `path` (node names after slashes, as GetNodePath writes them) names below
/// `root`. Paths of the oldest files may lack the leading slash or use backslashes; both name
/// the same node as the tree's own form. Null when there is none or `root` is no tree node.
CObjBase* FindBoundNodeByPath(CObjBase& root, const CString& path);

/// The path of `node` from the document's model root (hidden levels left out); false with
/// `path` untouched when the document has no model root or the node is no tree node at or
/// below it.
bool GetBoundNodePath(const IModelDocument& document, const CObjBase& node, CString& path);

/// Whether `node` is a tree node that is the document's model root or lies below it.
bool IsNodeInModel(const IModelDocument& document, const CObjBase& node);
