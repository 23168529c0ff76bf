// TRegistry: the one registry behind every seam through which lower code calls a higher layer
// (the active document, message boxes, dialogs, the window host). The higher layer registers its
// implementation of the seam's interface; until it does, and in tests and batch runs, the seam's
// headless default answers, so a caller never meets a null.
//
// A seam declares itself beside its interface, in its header:
//
//     template <> IFoo& TRegistry<IFoo>::Headless();
//
// and defines that headless default in its .cpp. A seam the program reads but never changes
// registers a const interface (TRegistry<const IFoo>).
#pragma once

#include <atomic>
#include <type_traits>

template <class Interface> class TRegistry
{
public:
    /// Registers `instance` (not owned; it must outlive its registration); null puts the
    /// headless default back. Returns the instance registered before, null when the default
    /// stood.
    static Interface* Set(Interface* instance) noexcept { return s_registered.exchange(instance); }

    /// The registered instance, or the seam's headless default: never null.
    static Interface& Get()
    {
        Interface* const registered = s_registered.load();
        return registered ? *registered : Headless();
    }

    /// Whether an instance is registered: for the few callers whose answer without one is
    /// "nothing to take", not the headless default's.
    static bool IsRegistered() noexcept { return s_registered.load() != nullptr; }

    /// The seam's headless default, defined once by each seam (see above).
    static Interface& Headless();

private:
    // Atomic because worker threads ask the window host and the message boxes while the
    // program starts and ends; constant-initialised, so it is usable before main.
    inline static std::atomic<Interface*> s_registered{nullptr};
};

/// Registers an instance for the lifetime of this object and then puts back the one before;
/// registrations nest. The interface is named, never deduced from the instance's own class:
/// `TScopedRegistration<IFoo> registration(fake);`.
template <class Interface> class TScopedRegistration
{
public:
    explicit TScopedRegistration(std::type_identity_t<Interface>& instance)
        : m_previous(TRegistry<Interface>::Set(&instance))
    {
    }
    ~TScopedRegistration() { TRegistry<Interface>::Set(m_previous); }
    TScopedRegistration(const TScopedRegistration&) = delete;
    TScopedRegistration& operator=(const TScopedRegistration&) = delete;

private:
    Interface* m_previous;
};
