// CObject and CRuntimeClass: run-time class information for the object model. Each class
// names its class, its stored schema, its declared base (which the archive format and kind
// tests follow; it may differ from the C++ base) and, when it can be made by name, a factory.
// Classes with a factory, and abstract serial classes, register themselves by name at start-up.
#pragma once

#include <concepts>
#include <cstdint>

class CArchive;
class CObject;

/// Or'ed into a class's schema: the reader is handed the stored schema instead of refusing
/// a schema other than its own.
inline constexpr unsigned int VERSIONABLE_SCHEMA = 0x80000000u;
/// Schema of classes that cannot be stored.
inline constexpr unsigned int NON_SERIAL_SCHEMA = 0xFFFFu;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned int m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    /// A small number of the class's own, given by the first storing archive that writes the
    /// class (0 until then): archives keep their class indexes in an array indexed by it.
    /// Shared by every archive of every thread, hence set once and atomically.
    mutable std::uint32_t m_nClassNumber = 0;
    /// Makes an object that a loading archive is about to read, when the class has a cheaper
    /// way than its factory (see CreateObjectForLoading); null otherwise.
    CObject* (*m_pfnCreateForLoading)() = nullptr;

    /// A new object of this class, or null when the class has no factory.
    CObject* CreateObject() const;
    /// A new object whose Serialize is called next, loading: the factory's object, or one made
    /// by the class's loading factory. That one may lack parts that the stored form always
    /// replaces (a sub-object made only to be thrown away), provided the class's Serialize
    /// supplies them however the reading ends, so that no one else ever sees them missing.
    CObject* CreateObjectForLoading() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    /// The schema written with the class (the versionable flag removed).
    unsigned int GetStoredSchema() const { return m_wSchema & ~VERSIONABLE_SCHEMA; }
    bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }
    bool IsSerializable() const { return GetStoredSchema() != NON_SERIAL_SCHEMA; }

    /// A registered class (one with a factory, or an abstract serial class) by name; null
    /// when unknown.
    static const CRuntimeClass* FromName(const char* className);
    /// Adds a class to the by-name registry; the static initialiser of the class macros
    /// calls it. A second class of the same name replaces the first.
    static void Register(const CRuntimeClass* cls);
};

class CObject
{
public:
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    // Lifetime hooks of a loading archive. The archive cannot name the reference-counted
    // classes of the layers above it, so it asks each object it makes. A counted object (the
    // counted base answers these hooks through a CLoadMark) stays alive for as long as the
    // archive can hand it out again, through a later reference in the file: the archive marks
    // it when it makes it, and while that archive loads, the last Release of a marked object
    // leaves it to the archive instead of deleting it. The archive frees those objects when it
    // is closed or destroyed, together with any object nobody took (its file was damaged), so
    // an object somebody holds is never visited again. A plain object keeps these defaults: it
    // is the caller's once ReadObject returned it, and the archive deletes it when its data
    // cannot be read.

    /// True for an object whose lifetime a reference count governs.
    virtual bool IsRefCounted() const { return false; }
    /// Marks a counted object as made by the loading archive of that generation.
    virtual void MarkLoaded(std::uint32_t /*generation*/) {}
    /// A counted object that nobody holds and that is not yet left to its archive becomes
    /// so left: true when it did (the archive then lists it).
    virtual bool LeaveToArchive() { return false; }
    /// The archive is done with an object left to it: freed unless it was taken again since.
    virtual void EndArchiveHold() {}

protected:
    CObject() = default;
    // The archive stamp belongs to the object itself: a copy, or an object assigned to, has
    // been stored by no archive.
    CObject(const CObject&) noexcept {}
    CObject& operator=(const CObject&) noexcept { return *this; }

private:
    friend class CArchive;
    /// Which storing archive wrote the object and under which index, so that writing it again
    /// needs no look-up in a map (a model holds hundreds of thousands of objects); 0 when no
    /// archive has stored the object. Only CArchive uses it, and only one storing archive at a
    /// time, process-wide, stamps objects: the others keep a map (see CArchive.cpp).
    mutable std::uint64_t m_nArchiveStamp = 0;
};

/// The loading archive's mark on a counted object (see CObject's lifetime hooks): the
/// generation of the archive that made the object, and whether the object is on that
/// archive's list of objects to free. The counted base keeps one and answers the hooks with
/// it; its last Release asks DeferRelease before deleting.
class CLoadMark
{
public:
    CLoadMark() = default;
    // A copy is a new object, which no archive made.
    CLoadMark(const CLoadMark&) noexcept {}
    CLoadMark& operator=(const CLoadMark&) noexcept { return *this; }

    void Mark(std::uint32_t generation) { m_nMark = generation << 1; }
    /// The last reference of `object` was given back: true when the loading archive that made
    /// it is still loading on this thread and keeps it (listing it once), so that it must not
    /// be deleted now.
    bool DeferRelease(CObject& object)
    {
        return m_nMark != 0 && DeferReleaseSlow(object);
    }
    /// LeaveToArchive for an object of `count` references.
    bool Leave(std::int64_t count)
    {
        if (count != 0 || (m_nMark & kListed) != 0)
            return false;
        m_nMark |= kListed;
        return true;
    }
    /// Off the archive's list; true when the object is to be deleted (nobody holds it).
    bool EndHold(std::int64_t count)
    {
        m_nMark &= ~kListed;
        return count == 0;
    }

private:
    static constexpr std::uint32_t kListed = 1;
    bool DeferReleaseSlow(CObject& object);
    std::uint32_t m_nMark = 0;
};

/// Registers a class at static initialisation.
struct CClassInit
{
    explicit CClassInit(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                                                       \
public:                                                                                            \
    static const CRuntimeClass class##cls;                                                         \
    static const CRuntimeClass* GetThisClass() { return &class##cls; }                             \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls)                                                                     \
    DECLARE_DYNAMIC(cls)                                                                           \
    static CObject* CreateObject();

// A serial class also gets `ar >> pointer` for pointers to itself (defined once CArchive is
// complete, in the code that uses it): the stored object must be of the class or derived.
#define SORVIK_DECLARE_READ_OPERATOR(cls)                                                          \
    template <class TArchive>                                                                      \
    requires std::same_as<TArchive, CArchive>                                                      \
    friend TArchive& operator>>(TArchive& ar, cls*& object)                                        \
    {                                                                                              \
        object = static_cast<cls*>(ar.ReadObject(RUNTIME_CLASS(cls)));                             \
        return ar;                                                                                 \
    }

#define DECLARE_SERIAL(cls)                                                                        \
    DECLARE_DYNCREATE(cls)                                                                         \
    SORVIK_DECLARE_READ_OPERATOR(cls)

// An abstract serial class is stored as the base part of the classes derived from it: it has
// a schema and readers of its class tag find it by name, but it is never made by name.
#define DECLARE_SERIAL_ABSTRACT(cls)                                                               \
    DECLARE_DYNAMIC(cls)                                                                           \
    SORVIK_DECLARE_READ_OPERATOR(cls)

#define SORVIK_IMPLEMENT_CLASS(cls, base, schema, create)                                          \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), schema, create,    \
                                           RUNTIME_CLASS(base)};                                   \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_DYNAMIC(cls, base) SORVIK_IMPLEMENT_CLASS(cls, base, NON_SERIAL_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                                             \
    CObject* cls::CreateObject() { return new cls; }                                               \
    SORVIK_IMPLEMENT_CLASS(cls, base, NON_SERIAL_SCHEMA, cls::CreateObject)                        \
    static const CClassInit sorvikInit##cls(RUNTIME_CLASS(cls));

#define IMPLEMENT_SERIAL(cls, base, schema)                                                        \
    CObject* cls::CreateObject() { return new cls; }                                               \
    SORVIK_IMPLEMENT_CLASS(cls, base, schema, cls::CreateObject)                                   \
    static const CClassInit sorvikInit##cls(RUNTIME_CLASS(cls));

// A serial class with a loading factory of its own: the class declares
// `static CObject* CreateObjectForLoading();` (see CRuntimeClass::CreateObjectForLoading).
#define IMPLEMENT_SERIAL_WITH_LOADING(cls, base, schema)                                           \
    CObject* cls::CreateObject() { return new cls; }                                               \
    const CRuntimeClass cls::class##cls = {#cls,          static_cast<int>(sizeof(cls)),           \
                                           schema,        cls::CreateObject,                       \
                                           RUNTIME_CLASS(base), 0,                                 \
                                           cls::CreateObjectForLoading};                           \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }               \
    static const CClassInit sorvikInit##cls(RUNTIME_CLASS(cls));

#define IMPLEMENT_SERIAL_ABSTRACT(cls, base, schema)                                               \
    SORVIK_IMPLEMENT_CLASS(cls, base, schema, nullptr)                                             \
    static const CClassInit sorvikInit##cls(RUNTIME_CLASS(cls));

/// `obj` as a `T*` when its run-time class is T or derived from it; null otherwise.
template <class T> T* DynamicDowncast(CObject* obj)
{
    return (obj && obj->IsKindOf(T::GetThisClass())) ? static_cast<T*>(obj) : nullptr;
}
template <class T> const T* DynamicDowncast(const CObject* obj)
{
    return (obj && obj->IsKindOf(T::GetThisClass())) ? static_cast<const T*>(obj) : nullptr;
}
#define DYNAMIC_DOWNCAST(cls, obj) DynamicDowncast<cls>(obj)
