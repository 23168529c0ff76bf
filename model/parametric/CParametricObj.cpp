// Parametric objects: the generated children and their flags, the layout reference, the
// multi-object edit and the archive form with its older schemas.
#include "model/parametric/CParametricObj.h"

#include "model/ModelArchive.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CParametricObj, CGroupObj, VERSIONABLE_SCHEMA | CParametricObj::kSchema)

CParametricObj::CParametricObj() = default;

CParametricObj::CParametricObj(CObjLayout* layout) : m_layout(layout)
{
}

CParametricObj::CParametricObj(const CParametricObj& other)
    : CGroupObj(other), m_layout(CloneLayout(other.m_layout.Get()))
{
}

CParametricObj::~CParametricObj()
{
    // The layout goes first, the group part (with the children) after it.
    m_layout.Clear();
}

CNodeObj* CParametricObj::Clone() const
{
    return new CParametricObj(*this);
}

void CParametricObj::SetLayout(CObjLayout* layout)
{
    m_layout.Assign(layout);
}

void CParametricObj::AddGeneratedChild(CNodeObj* child)
{
    if (!child)
        return;
    const int index = GetGeneratedCount();
    InsertChild(this, index, child, true);
    SetFixedCount(index + 1);
}

void CParametricObj::RemoveGeneratedChildren()
{
    const int count = GetGeneratedCount();
    if (count < 1)
        return;
    for (int i = count - 1; i >= 0; --i)
        RemoveChildAt(i);
    SetFixedCount(0);
}

void CParametricObj::Regenerate()
{
    if (!m_layout)
        return;
    // The layout may be shared and released by nothing during the build, but a kind's Build
    // may replace it (SetLayout); keep it alive until the build returns.
    const ObjRefHolder<CObjLayout> layout = m_layout;
    // The build removes the old parts, but they are given back only after it: when thousands
    // of parts were freed first, the allocator made the new ones from the freed blocks at
    // several times the cost of the rest of the build, where new blocks first and the old ones
    // freed afterwards cost it little (a heat sink of 10^4 pins rebuilt in a quarter of the
    // time).
    std::vector<ObjRefHolder<CNodeObj>> previous;
    const int count = std::min(GetGeneratedCount(), GetChildCount());
    previous.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        previous.emplace_back(GetChild(i));
    layout->Build(this);
    MarkGeneratedChildren(false);
}

void CParametricObj::MarkGeneratedChildren(bool allChildren)
{
    if (allChildren)
        SetFixedCount(GetChildCount());
    const std::uint32_t set = kGeneratedPartFlags | (GetFlags() & NODE_DISABLED);
    const int count = std::min(GetGeneratedCount(), GetChildCount());
    for (int i = 0; i < count; ++i)
        ModifyFlagsTree(GetChild(i), set, 0);
}

void CParametricObj::SetDefaults(IModelDocument* document)
{
    if (!m_layout)
        return;
    m_layout->SetDefaults(document);
    Regenerate();
}

void CParametricObj::TakeColorFromChild(CNodeObj* child)
{
    if (m_layout)
        m_layout->TakeColorFromChild(child);
}

bool CParametricObj::Edit(CWnd* parent)
{
    return EditProperties(nullptr, parent) == 1;
}

void CParametricObj::ApplyFrom(CNodeObj* node)
{
    CParametricObj* source = node ? node->AsParametricObj() : nullptr;
    if (!source)
        return;
    SetLayout(source->GetLayout());
    Regenerate();
}

bool CParametricObj::FromJson(const nlohmann::json& value)
{
    const bool result = CGroupObj::FromJson(value);
    SetFixedCount(0);
    return result;
}

void CParametricObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
        ar << static_cast<std::int32_t>(GetGeneratedCount());
        ar.WriteObject(m_layout.Get());
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // All ones (a direct call without a record) reads the current form.
    const bool current = schema > kSchema;
    if (current || schema >= 3)
    {
        LoadBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    }
    else
    {
        const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
        ar.SetObjectSchema(0);
        CGroupObj::Serialize(ar);
    }
    SetFixedCount(0);

    std::int32_t generated = GetChildCount();
    if (current || schema >= 2)
    {
        ar >> generated;
        // Only the current form keeps the stored count; it must name leading children.
        if ((current || schema == kSchema) && (generated < 0 || generated > GetChildCount()))
            ar.ThrowException(CArchiveException::genericException);
    }

    if (current || schema >= 1)
    {
        m_layout.Assign(static_cast<CObjLayout*>(ar.ReadObject(RUNTIME_CLASS(CObjLayout))));
    }
    else if (m_layout)
    {
        // The oldest files store the layout's fields in place, for the layout the kind's
        // constructor made.
        const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
        ar.SetObjectSchema(0);
        m_layout->Serialize(ar);
    }

    if (current || schema == kSchema)
        SetFixedCount(generated);
    else
        MarkGeneratedChildren(true);
}

unsigned int CParametricObj::SerializeParametricPart(CArchive& ar, unsigned int highestKnown,
                                                     unsigned int firstTaggedSchema)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CParametricObj), [&] { CParametricObj::Serialize(ar); });
        return ~0u;
    }
    const unsigned int schema = CheckArchiveSchema(ar, highestKnown);
    if (schema > highestKnown || schema >= firstTaggedSchema)
    {
        LoadBasePart(ar, RUNTIME_CLASS(CParametricObj), [&] { CParametricObj::Serialize(ar); });
        return schema;
    }
    const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
    ar.SetObjectSchema(schema);
    CParametricObj::Serialize(ar);
    return schema;
}

ObjRefHolder<CObjLayout> CloneLayout(const CObjLayout* layout)
{
    if (!layout)
        return {};
    return ObjRefHolder<CObjLayout>(layout->Clone());
}

CParametricObj* FindParametricOwner(const CNodeObj* node)
{
    for (CGroupObj* up = node ? node->GetParent() : nullptr; up; up = up->GetParent())
    {
        if (CParametricObj* owner = up->AsParametricObj())
            return owner;
    }
    return nullptr;
}
