// PCB component types and their archive form.
#include "objects/pcb/CPcbCompsContainer.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_SERIAL(CPcbCompsContainer, CObject, 1)

void CPcbCompsContainer::Add(CObjBase* type)
{
    if (type)
        m_types.emplace_back(type);
}

bool CPcbCompsContainer::Remove(CObjBase* type)
{
    const auto it =
        std::find_if(m_types.begin(), m_types.end(),
                     [type](const ObjRefHolder<CObjBase>& t) { return t.Get() == type; });
    if (it == m_types.end())
        return false;
    m_types.erase(it);
    return true;
}

void CPcbCompsContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_types.size());
        for (const ObjRefHolder<CObjBase>& type : m_types)
            ar.WriteObject(type.Get());
        return;
    }
    m_types.clear();
    std::int32_t count = 0;
    ar >> count;
    // Each record takes at least its two-byte tag.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Anything but a counted model object raises badClass before it is made.
        auto* type = static_cast<CObjBase*>(ar.ReadObject(RUNTIME_CLASS(CObjBase)));
        if (type)
            m_types.emplace_back(type);
    }
}
