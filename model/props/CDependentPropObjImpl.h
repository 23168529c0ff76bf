// CDependentPropObjImpl: a dependent value whose table argument is the temperature at probe
// nodes of the model: two bound nodes (T1 and T2), or node 0 together with the constant constC
// for T2. Files of the oldest forms name the nodes by path; those names are resolved against
// the model once it is loaded. Node bindings are held as counted references to model objects
// (node links, which a discarded tree drops) and have no JSON form.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/CNodeLink.h"
#include "model/CObjBase.h"

#include "platform/CString.h"

class CDependentPropObjImpl : public CDependentPropImpl
{
public:
    /// Both bound nodes used.
    static constexpr int kBothNodes = 0;
    /// Node 0 with constC.
    static constexpr int kNodeAndConstant = 1;

    /// The constant `value` (also constC), no table, independent, no bound nodes.
    explicit CDependentPropObjImpl(double value = 0.0);
    /// A copy by Assign.
    CDependentPropObjImpl(const CDependentPropObjImpl& other);
    CDependentPropObjImpl& operator=(const CDependentPropObjImpl& other);
    ~CDependentPropObjImpl() override;

    /// The equality of dependent values, then `other` must also be bound: the same two node
    /// objects, an equal constC and the same argument mode.
    bool IsEqual(const IDependentPropConst& other) const override;

    /// The value's own Assign, then the bound nodes (referenced), constC and the argument mode.
    /// Stored names and their pending state are not copied.
    void Assign(const CDependentPropObjImpl& source);
    /// As Assign, plus the stored names and their pending state: a full copy.
    void AssignWithNames(const CDependentPropObjImpl& source);

    /// Binds node 0 or 1 (any other index does nothing); null unbinds.
    void SetBoundNode(int index, CObjBase* node);
    /// Node 0 or 1; null for another index or when unbound.
    CObjBase* GetBoundNode(int index) const;

    double GetConstC() const { return m_constC; }
    void SetConstC(double value) { m_constC = value; }
    int GetArgumentMode() const { return m_nArgumentMode; }
    void SetArgumentMode(int mode) { m_nArgumentMode = mode; }

    /// Node paths stored by the oldest forms; empty for another index.
    CString GetBoundNodeName(int index) const;
    bool AreNamesPending() const { return m_bNamesPending; }

    /// True when independent. Otherwise false without an active document or when it has no
    /// model root, and false when node 0 (and with both nodes used, node 1) is bound to a node
    /// outside that model.
    bool AreBoundNodesValid() const;
    /// While names are pending: each non-empty name is looked up below `root` and the node
    /// found (or null) is bound. The names stay pending.
    void ResolveBoundNodeNames(CObjBase& root);

private:
    friend void ReadDependentPropObj(CArchive& ar, CDependentPropObjImpl& value);

    CString m_boundNodeNames[2];
    bool m_bNamesPending = false;
    CNodeLink m_boundNodes[2];
    double m_constC;
    int m_nArgumentMode = kBothNodes;
};

/// Archive form, version 2: the version byte, the flag byte, the constant, the table object,
/// the two bound nodes as objects (null tags for none), constC (double) and the argument mode
/// (32 bits).
void WriteDependentPropObj(CArchive& ar, const CDependentPropObjImpl& value);
/// Reads version 2, and the oldest form whose first byte (0 or 1) is the flag itself and whose
/// nodes are stored as two path names, left pending. Bound nodes must be of the tree's node
/// class (CArchiveException::badClass otherwise); a version above 2 raises
/// CArchiveException::badSchema.
void ReadDependentPropObj(CArchive& ar, CDependentPropObjImpl& value);

/// The path of bound node 0 or 1 from the active document's top node; empty for another
/// index, an unbound node, no document, or a node outside the document's tree.
CString GetDependentPropNodePath(const CDependentPropObjImpl& value, int index);
