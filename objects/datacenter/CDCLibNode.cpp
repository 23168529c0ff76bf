// The data-centre library nodes: their archive classes and the item's equipment object.
#include "objects/datacenter/CDCLibNode.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"

#include "platform/CArchive.h"

// Gives the library tree its archive classes and ties each item to one piece of equipment. Name
// and equipment type are read through the item's object, and a folder counts types by asking its
// items and sub-folders.
IMPLEMENT_SERIAL(CDCLibNode, CObject, 0)
IMPLEMENT_SERIAL(CDCLibDir, CDCLibNode, 0)
IMPLEMENT_SERIAL(CDCLibItem, CDCLibNode, 0)

CDCLibItem* CDCLibDir::AddEquipment(CCoolMdl* object)
{
    // Held from the start so that the early return for a read-only folder also disposes of the
    // object.
    ObjRefHolder<CCoolMdl> held(object);
    if (ReadOnly || !object)
        return nullptr;
    auto* item = new CDCLibItem(held.Get());
    (void)AddStandardItem(std::unique_ptr<CDCLibNode>(item));
    return item;
}

CDCLibItem* CDCLibDir::GetEquipment(int i) const
{
    return static_cast<CDCLibItem*>(GetItem(i));
}

int CDCLibDir::CountItemsOfType(int type) const
{
    // Recursive: a folder with 2 matching items and a sub-folder with 3 gives 5.
    int count = 0;
    for (int i = 0; i < GetFolderCount(); ++i)
        count += GetFolder(i)->CountItemsOfType(type);
    for (int i = 0; i < GetItemCount(); ++i)
    {
        if (GetEquipment(i)->GetEquipmentType() == type)
            ++count;
    }
    return count;
}

CDCLibItem::CDCLibItem(CCoolMdl* object) : m_object(object)
{
}

CDCLibItem::~CDCLibItem() = default;

CDCLibNode* CDCLibItem::Clone() const
{
    // The holder keeps the clone alive until the new item has taken its own hold. An item without
    // an object yields another empty item.
    ObjRefHolder<CNodeObj> copy(m_object ? m_object->Clone() : nullptr);
    return new CDCLibItem(static_cast<CCoolMdl*>(copy.Get()));
}

CString CDCLibItem::GetName() const
{
    return m_object ? m_object->GetName() : CString();
}

void CDCLibItem::SetName(const CString& name)
{
    if (m_object)
        m_object->SetName(name);
}

int CDCLibItem::GetEquipmentType() const
{
    const CCoolMdlLayout* layout = m_object ? m_object->GetCoolLayout() : nullptr;
    return layout ? layout->GetEquipmentType() : CCoolMdlLayout::EQUIPMENT_UNKNOWN;
}

void CDCLibItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The base class tag comes first because loading consumes it before reading the object.
        ar.WriteClass(RUNTIME_CLASS(CDCLibNode));
        ar.WriteObject(m_object.Get());
        return;
    }
    CDCLibDir::ReadBaseClassTag(ar);
    // Each item owns its object: a reference back to another item's is a damaged file.
    m_object.Assign(static_cast<CCoolMdl*>(ar.ReadOwnedObject(RUNTIME_CLASS(CCoolMdl))));
    // A null record is refused, so a successfully loaded item has an object.
    if (!m_object)
        ar.ThrowException(CArchiveException::genericException);
}
