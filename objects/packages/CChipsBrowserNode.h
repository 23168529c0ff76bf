// CChipsBrowserNode: the nodes of an IC packages library tree: the base node with its read-only
// flag, the folder (CChipsBrowserNode_Dir, sub-folders first, then packages) and the package
// (CChipsBrowserNode_Chip, one package layout). The tree and file operations are the library
// family's (TLibFolder); these classes give them their names in the library files.
#pragma once

#include "model/library/TLibFolder.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"
#include "platform/CString.h"

class CChipObjLayout;
class CChipsBrowserNode_Chip;

class CChipsBrowserNode : public CObject
{
    DECLARE_SERIAL(CChipsBrowserNode)

public:
    CChipsBrowserNode() = default;
    ~CChipsBrowserNode() override = default;

    /// A copy of the node and all below it, writable.
    virtual CChipsBrowserNode* Clone() const { return new CChipsBrowserNode; }
    /// ELibNodeKind: -1 here, 0 folder, 1 library, 2 package.
    virtual int GetKind() const { return LIB_NODE_NONE; }
    /// The node's name; empty here.
    virtual CString GetName() const { return {}; }
    virtual void SetName(const CString& /*name*/) {}
    /// The base part stores nothing.
    void Serialize(CArchive& /*ar*/) override {}

    /// 1 for the nodes of the standard library: no edit reaches them.
    int ReadOnly = 0;
};

class CChipsBrowserNode_Dir : public TLibFolder<CChipsBrowserNode, CChipsBrowserNode_Dir>
{
    DECLARE_SERIAL(CChipsBrowserNode_Dir)

public:
    using TLibFolder::TLibFolder;
    CChipsBrowserNode_Dir() = default;

    CChipsBrowserNode* Clone() const override { return new CChipsBrowserNode_Dir(*this); }

    /// A new writable package node holding the layout (taken), after the last child; null (the
    /// layout dropped) in a read-only folder.
    CChipsBrowserNode_Chip* AddPackage(CChipObjLayout* layout);
    int GetPackageCount() const { return GetItemCount(); }
    /// The i-th package; null outside 0 .. package count - 1.
    CChipsBrowserNode_Chip* GetPackage(int i) const;
};

class CChipsBrowserNode_Chip : public CChipsBrowserNode
{
    DECLARE_SERIAL(CChipsBrowserNode_Chip)

public:
    /// Without a layout (the archive's creation).
    CChipsBrowserNode_Chip() = default;
    /// Holding the layout (taken).
    explicit CChipsBrowserNode_Chip(CChipObjLayout* layout);
    ~CChipsBrowserNode_Chip() override;

    /// A copy holding a clone of the layout.
    CChipsBrowserNode* Clone() const override;
    int GetKind() const override { return LIB_NODE_ITEM; }
    /// The layout's package name.
    CString GetName() const override;
    void SetName(const CString& name) override;
    /// The base class tag, then the layout as an object, which must be a package layout.
    void Serialize(CArchive& ar) override;

    /// The layout's package type; -1 without a layout.
    int GetPackageType() const;
    CChipObjLayout* GetLayout() const { return m_layout.Get(); }
    /// Drops the layout held and takes this one.
    void SetLayout(CChipObjLayout* layout);

private:
    ObjRefHolder<CChipObjLayout> m_layout;
};
