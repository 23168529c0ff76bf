// CSidePropsSets: making, switching, copying and storing the six side sets.
#include "model/props/CSidePropsSets.h"

#include "model/props/PropsArchiveFields.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <new>

namespace
{
// Keeps one counted property set per side kind, each at the index its kind has in kKinds, so a
// type code leads to its set through that index. Init, CloneFrom and Load fill a local array and
// move it into m_sets as their last step, so an exception on the way leaves the held sets as they
// were. SwitchKind hands out the held set itself and not a copy, so edits made through the
// component are still there on the switch back.
ObjRefHolder<CModelProps> MakeSet(int typeCode)
{
    ObjRefHolder<CModelProps> set(CreateModelProps(typeCode));
    if (!set)
        throw std::bad_alloc();
    return set;
}
} // namespace

void CSidePropsSets::Init()
{
    std::array<ObjRefHolder<CModelProps>, kKindCount> sets;
    for (int i = 0; i < kKindCount; ++i)
        sets[i] = MakeSet(kKinds[i]);
    m_sets = std::move(sets);
}

bool CSidePropsSets::IsComplete() const
{
    for (const ObjRefHolder<CModelProps>& set : m_sets)
        if (!set)
            return false;
    return true;
}

int CSidePropsSets::FindKindIndex(int typeCode)
{
    for (int i = 0; i < kKindCount; ++i)
        if (kKinds[i] == typeCode)
            return i;
    return -1;
}

CModelProps* CSidePropsSets::FindSideProps(int typeCode) const
{
    return GetAt(FindKindIndex(typeCode));
}

CModelProps* CSidePropsSets::GetAt(int index) const
{
    return index >= 0 && index < kKindCount ? m_sets[index].Get() : nullptr;
}

CModelProps* CSidePropsSets::SwitchKind(CModelProps* present, int typeCode)
{
    const int index = FindKindIndex(typeCode);
    if (index < 0)
        return nullptr;
    // Storing the present set comes before the lookup: a switch to the kind it already has then
    // returns that same set, not an older one from its place.
    if (present)
    {
        const int presentIndex = FindKindIndex(present->GetTypeCode());
        if (presentIndex >= 0)
            m_sets[presentIndex].Assign(present);
    }
    return m_sets[index].Get();
}

void CSidePropsSets::CloneFrom(const CSidePropsSets& source, CModelProps* componentSet)
{
    // The index -1 matches no position in the loop, so without a shared kind each set is cloned.
    const int shared = componentSet ? FindKindIndex(componentSet->GetTypeCode()) : -1;
    std::array<ObjRefHolder<CModelProps>, kKindCount> sets;
    for (int i = 0; i < kKindCount; ++i)
    {
        if (i == shared)
            sets[i].Assign(componentSet);
        else if (source.m_sets[i])
            sets[i].Assign(source.m_sets[i]->Clone());
    }
    m_sets = std::move(sets);
}

void CSidePropsSets::Store(CArchive& ar) const
{
    WriteInt32(ar, kKindCount);
    for (const ObjRefHolder<CModelProps>& set : m_sets)
        ar.WriteObject(set.Get());
}

void CSidePropsSets::Load(CArchive& ar)
{
    int count = 0;
    ReadInt32(ar, count);
    if (count < 0 || count > kKindCount)
        ar.ThrowException(CArchiveException::genericException);
    std::array<ObjRefHolder<CModelProps>, kKindCount> sets;
    for (int i = 0; i < count; ++i)
    {
        ObjRefHolder<CModelProps> set(
            static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
        if (!set)
            continue;
        // The place follows from the set's own type code, not from its position in the archive; of
        // two sets of one kind, the later one stays.
        const int index = FindKindIndex(set->GetTypeCode());
        if (index < 0)
            ar.ThrowException(CArchiveException::badClass);
        sets[index] = std::move(set);
    }
    // Fills the places of kinds that were stored as null or not at all, so a successful load
    // leaves the sets complete.
    for (int i = 0; i < kKindCount; ++i)
        if (!sets[i])
            sets[i] = MakeSet(kKinds[i]);
    m_sets = std::move(sets);
}
