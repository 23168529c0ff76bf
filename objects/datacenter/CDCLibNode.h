// CDCLibNode: the nodes of a data-centre library tree: the base node with its read-only flag,
// the folder (CDCLibDir, sub-folders first, then items) and the item (CDCLibItem, one piece of
// equipment owned outright). The tree and file operations are the library family's
// (TLibFolder); these classes give them their names in the .dcl files.
#pragma once

#include "model/library/TLibFolder.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"
#include "platform/CString.h"

class CCoolMdl;
class CDCLibItem;

class CDCLibNode : public CObject
{
    DECLARE_SERIAL(CDCLibNode)

public:
    CDCLibNode() = default;
    ~CDCLibNode() override = default;

    /// A copy of the node and all below it, writable.
    virtual CDCLibNode* Clone() const { return new CDCLibNode; }
    /// ELibNodeKind: -1 here, 0 folder, 1 library, 2 item.
    virtual int GetKind() const { return LIB_NODE_NONE; }
    int GetNodeType() const { return GetKind(); }
    /// The node's name; empty here.
    virtual CString GetName() const { return {}; }
    virtual void SetName(const CString& /*name*/) {}
    /// The base part stores nothing.
    void Serialize(CArchive& /*ar*/) override {}

    /// 1 for the nodes of the standard library: no edit reaches them.
    int ReadOnly = 0;
};

class CDCLibDir : public TLibFolder<CDCLibNode, CDCLibDir>
{
    DECLARE_SERIAL(CDCLibDir)

public:
    using TLibFolder::TLibFolder;
    CDCLibDir() = default;

    CDCLibNode* Clone() const override { return new CDCLibDir(*this); }

    /// A new writable item holding the object (taken), after the last child; null (the object
    /// deleted) in a read-only folder.
    CDCLibItem* AddEquipment(CCoolMdl* object);
    /// The i-th item; null outside 0 .. item count - 1.
    CDCLibItem* GetEquipment(int i) const;
    /// How many items of the equipment type this folder and all below it hold.
    int CountItemsOfType(int type) const;
};

class CDCLibItem : public CDCLibNode
{
    DECLARE_SERIAL(CDCLibItem)

public:
    /// Without an object (the archive's creation).
    CDCLibItem() = default;
    /// Holding the object (taken).
    explicit CDCLibItem(CCoolMdl* object);
    ~CDCLibItem() override;

    /// A copy holding a clone of the object, writable.
    CDCLibNode* Clone() const override;
    int GetKind() const override { return LIB_NODE_ITEM; }
    /// The object's node name.
    CString GetName() const override;
    void SetName(const CString& name) override;
    /// The base class tag, then the object's record, which must be data-centre equipment.
    void Serialize(CArchive& ar) override;

    /// The object's equipment type (CCoolMdlLayout::EQUIPMENT_*); -1 without one.
    int GetEquipmentType() const;
    CCoolMdl* GetObject() const { return m_object.Get(); }

private:
    ObjRefHolder<CCoolMdl> m_object;
};
