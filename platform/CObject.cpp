// Run-time class registry and kind tests.
#include "platform/CObject.h"

#include "platform/CArchive.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Maps class names to their descriptions under one mutex, for Register and FromName. Kind tests
// need no registry: they follow the base links from an object's run-time class.
struct ClassRegistry
{
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

// The function-local static is built on first use, so static initialisers in other source files
// can register classes whatever order they run in.
ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)),
                                             NON_SERIAL_SCHEMA, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObjectForLoading() const
{
    return m_pfnCreateForLoading ? m_pfnCreateForLoading() : CreateObject();
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Compares addresses, not names; a class counts as derived from itself, and a null base gives
    // false.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    ClassRegistry& r = Registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.byName.find(std::string_view(className));
    return it == r.byName.end() ? nullptr : it->second;
}

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    ClassRegistry& r = Registry();
    const std::lock_guard lock(r.mutex);
    r.byName[cls->m_lpszClassName] = cls;
}

bool CLoadMark::DeferReleaseSlow(CObject& object)
{
    // Bit 0 of the mark means listed and the rest is the generation: generation 5 is stored as 10,
    // or 11 once listed.
    if (!CArchive::DeferRelease(object, m_nMark >> 1, (m_nMark & kListed) != 0))
        return false;
    m_nMark |= kListed;
    return true;
}
