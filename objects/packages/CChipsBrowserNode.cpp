// The IC packages library nodes: their archive classes and the package node's layout.
#include "objects/packages/CChipsBrowserNode.h"

#include "objects/packages/CChipObjLayout.h"

#include "platform/CArchive.h"

// Gives the library tree nodes their archive classes and lets a package node hold one layout. The
// node keeps no name or type of its own: both are read from the layout, with an empty name and -1
// when there is none. Layouts are shared through reference holders, so a caller's hold and the
// node's can overlap.
IMPLEMENT_SERIAL(CChipsBrowserNode, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CChipsBrowserNode_Dir, CChipsBrowserNode, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CChipsBrowserNode_Chip, CChipsBrowserNode, VERSIONABLE_SCHEMA | 0)

CChipsBrowserNode_Chip* CChipsBrowserNode_Dir::AddPackage(CChipObjLayout* layout)
{
    // Held before the read-only test, so that a refused layout is released and not leaked.
    ObjRefHolder<CChipObjLayout> held(layout);
    if (ReadOnly)
        return nullptr;
    auto* node = new CChipsBrowserNode_Chip(held.Get());
    (void)AddStandardItem(std::unique_ptr<CChipsBrowserNode>(node));
    return node;
}

CChipsBrowserNode_Chip* CChipsBrowserNode_Dir::GetPackage(int i) const
{
    return static_cast<CChipsBrowserNode_Chip*>(GetItem(i));
}

CChipsBrowserNode_Chip::CChipsBrowserNode_Chip(CChipObjLayout* layout) : m_layout(layout)
{
}

CChipsBrowserNode_Chip::~CChipsBrowserNode_Chip() = default;

CChipsBrowserNode* CChipsBrowserNode_Chip::Clone() const
{
    // Keeps the clone alive until the new node has its own hold on it.
    ObjRefHolder<CObjLayout> copy(m_layout ? m_layout->Clone() : nullptr);
    return new CChipsBrowserNode_Chip(static_cast<CChipObjLayout*>(copy.Get()));
}

CString CChipsBrowserNode_Chip::GetName() const
{
    return m_layout ? m_layout->Name : CString();
}

void CChipsBrowserNode_Chip::SetName(const CString& name)
{
    // Without a layout there is nowhere to keep the name, and it is dropped.
    if (m_layout)
        m_layout->Name = name;
}

int CChipsBrowserNode_Chip::GetPackageType() const
{
    return m_layout ? m_layout->GetType() : -1;
}

void CChipsBrowserNode_Chip::SetLayout(CChipObjLayout* layout)
{
    m_layout = ObjRefHolder<CChipObjLayout>(layout);
}

void CChipsBrowserNode_Chip::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CChipsBrowserNode));
        ar.WriteObject(m_layout.Get());
        return;
    }
    CChipsBrowserNode_Dir::ReadBaseClassTag(ar);
    m_layout.Assign(static_cast<CChipObjLayout*>(ar.ReadObject(RUNTIME_CLASS(CChipObjLayout))));
    // A stored null reads back as null. The load then ends with an exception, so a node that loads
    // has a layout.
    if (!m_layout)
        ar.ThrowException(CArchiveException::genericException);
}
