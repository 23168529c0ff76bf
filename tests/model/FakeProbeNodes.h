// Stand-ins for model-tree nodes in the tests of values bound to probe nodes: a storable node
// with a name and children, and a resolver that finds nodes by slash-separated paths of names
// and knows which nodes form the document's model.
#pragma once

#include "model/CObjBase.h"
#include "model/tree/IBoundNodeResolver.h"
#include "model/IModelDocument.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <set>
#include <vector>

/// A probe node: its name is stored; children are only kept for path lookups.
class CFakeProbeNode : public CObjBase
{
    DECLARE_SERIAL(CFakeProbeNode)

public:
    CFakeProbeNode() = default;
    explicit CFakeProbeNode(const char* name) : m_name(name) {}

    void Serialize(CArchive& ar) override;
    /// Adds a child (the node holds a reference) and returns it.
    CFakeProbeNode* AddChild(const char* name);

    CString m_name;
    CFakeProbeNode* m_pParent = nullptr;
    std::vector<ObjRefHolder<CFakeProbeNode>> m_children;
};

/// Paths run from `m_pTop` (not included) with names joined by slashes; a node is in the
/// model when it lies at or below `m_pModelRoot`.
class CFakeNodeResolver : public IBoundNodeResolver
{
public:
    const CRuntimeClass* GetNodeClass() const override;
    CObjBase* FindNodeByPath(CObjBase& root, const CString& path) const override;
    bool GetPathFromTopNode(const IModelDocument& document, const CObjBase& node,
                            CString& path) const override;
    bool IsInModel(const IModelDocument& document, const CObjBase& node) const override;

    CFakeProbeNode* m_pTop = nullptr;
    CFakeProbeNode* m_pModelRoot = nullptr;
};
