// The anchor of a mate: its members, the pruning of faces that have left the model, and its
// archive form.
#include "model/tree/CMateAnchor.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cstdint>

IMPLEMENT_SERIAL(CMateAnchor, CMateObj, VERSIONABLE_SCHEMA | CMateAnchor::kSchema)

void CMateAnchor::Reset()
{
    ReleaseAll();
    CMateObj::Reset();
}

bool CMateAnchor::IsValid()
{
    if (!IsFaceInModel())
    {
        ReleaseAll();
        return false;
    }
    for (int i = m_mates.GetCount() - 1; i >= 0; --i)
    {
        if (!m_mates[i] || !m_mates[i]->IsValid())
            m_mates.RemoveAt(i);
    }
    return true;
}

void CMateAnchor::AddMate(CMateObj* mate)
{
    // An anchor among the members could hold its own holder and never be freed.
    if (!mate || mate->IsKindOf(RUNTIME_CLASS(CMateAnchor)))
        return;
    m_mates.Add(ObjRefHolder<CMateObj>(mate));
}

void CMateAnchor::RemoveMate(int index)
{
    if (index >= 0 && index < m_mates.GetCount())
        m_mates.RemoveAt(index);
}

void CMateAnchor::ReleaseAll()
{
    ReleaseNodes();
    m_mates.RemoveAll();
}

void CMateAnchor::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CMateObj), [&] { CMateObj::Serialize(ar); });
        ar << static_cast<std::int32_t>(m_mates.GetCount());
        for (const ObjRefHolder<CMateObj>& mate : m_mates)
            ar.WriteObject(mate.Get());
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    ReleaseAll();
    if (schema == 0)
    {
        ar.SetObjectSchema(0);
        CMateObj::Serialize(ar);
    }
    else
    {
        // The face is stored as a plain mate: a tag of any other class, a derived one included,
        // is refused.
        unsigned int baseSchema = 0;
        if (ar.ReadClass(RUNTIME_CLASS(CMateObj), &baseSchema) != RUNTIME_CLASS(CMateObj))
            ar.ThrowException(CArchiveException::badClass);
        const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
        ar.SetObjectSchema(baseSchema);
        CMateObj::Serialize(ar);
    }

    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Every member takes at least its two-byte tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    m_mates.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CMateObj));
        if (!object)
            continue;
        // Also an object read before: this anchor itself, or another anchor.
        if (object->IsKindOf(RUNTIME_CLASS(CMateAnchor)))
            ar.ThrowException(CArchiveException::badClass);
        m_mates.Add(ObjRefHolder<CMateObj>(static_cast<CMateObj*>(object)));
    }
}
