// PCB component types held by a project or a library, and their archive form.
#include "objects/pcb/CPcbCompsContainer.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Keeps component types in order, holding a reference to each. Insert and Remove recognise a type
// by its address, FindEqual by its values. Null never enters the list, as Insert refuses it and
// loading skips it, and FindEqual and the name checker rely on that when they use entries without
// a test.
IMPLEMENT_SERIAL(CPcbCompsContainer, CObject, 1)

int CPcbCompsContainer::Insert(CPcbComp_Box* type, CPcbComp_Box* key, int before)
{
    if (!type)
        return 0;
    auto at = before ? m_types.begin() : m_types.end();
    if (key)
    {
        at = std::find_if(m_types.begin(), m_types.end(),
                          [key](const ObjRefHolder<CPcbComp_Box>& t) { return t.Get() == key; });
        if (at == m_types.end())
            return 0;
        // Emplacing puts the new entry in front of the iterator, so it steps past the key first: X
        // inserted after A in the list A, B goes in front of B.
        if (!before)
            ++at;
    }
    m_types.emplace(at, type);
    return 1;
}

bool CPcbCompsContainer::Remove(CPcbComp_Box* type)
{
    const auto it =
        std::find_if(m_types.begin(), m_types.end(),
                     [type](const ObjRefHolder<CPcbComp_Box>& t) { return t.Get() == type; });
    if (it == m_types.end())
        return false;
    // This may drop the last reference, so a caller who still needs the type must hold one of its
    // own.
    m_types.erase(it);
    return true;
}

int CPcbCompsContainer::FindEqual(const CPcbComp_Box& type) const
{
    for (std::size_t i = 0; i < m_types.size(); ++i)
    {
        if (m_types[i]->IsEqual(type))
            return static_cast<int>(i);
    }
    return -1;
}

void CPcbCompsContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_types.size());
        for (const ObjRefHolder<CPcbComp_Box>& type : m_types)
            ar.WriteObject(type.Get());
        return;
    }
    m_types.clear();
    std::int32_t count = 0;
    ar >> count;
    // Each record takes at least its two-byte tag.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // A count of 1000 needs at least 2000 bytes still to come, so a damaged count is caught before
    // the loop starts.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Anything but a component type raises badClass before it is made.
        auto* type = static_cast<CPcbComp_Box*>(ar.ReadObject(RUNTIME_CLASS(CPcbComp_Box)));
        // A null record is passed over, so the list can end up shorter than the stored count.
        if (type)
            m_types.emplace_back(type);
    }
}

bool IsValidPcbName(const char* name)
{
    // Null and empty names are ruled out before any character is examined. The bracket is barred
    // only in front: "R[1]" passes, "[R1" does not.
    return name && *name && *name != '[' && !std::strchr(name, '/') && !std::strchr(name, '\\');
}

bool CPcbCompNameChecker::IsValid(const char* name) const
{
    return IsValidPcbName(name);
}

bool CPcbCompNameChecker::IsUnique(const char* name) const
{
    if (!m_container)
        return true;
    for (int i = 0; i < m_container->GetCount(); ++i)
    {
        const CPcbComp_Box* type = m_container->GetAt(i);
        // The edited type is skipped by address so that it may keep its own name; a null edited
        // type skips none.
        if (type != m_edited && type->Name == name)
            return false;
    }
    return true;
}
