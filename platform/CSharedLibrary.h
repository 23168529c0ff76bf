// A shared library opened while the program runs. The libraries that serve rare work (the
// update check, zip packages, crash symbols) are opened when that work first runs, so that
// every start does not pay for loading and relocating them.
#pragma once

#include <string>

class CSharedLibrary
{
public:
    /// Opens the library by file name (searched as the dynamic loader searches) or by path.
    /// A failure is kept, not thrown: IsOpen() is false and GetError() tells why.
    explicit CSharedLibrary(const std::string& name);
    ~CSharedLibrary();
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    /// The name or path the library was opened by.
    const std::string& GetName() const { return m_name; }
    /// Why the library or the last symbol asked for could not be found.
    const std::string& GetError() const { return m_error; }

    /// The address of an exported function or object, or nullptr (GetError() then tells why).
    void* FindSymbol(const char* symbol);

    /// Sets function to the exported function of that name; false when there is none.
    template <class TFunction> bool Resolve(TFunction& function, const char* symbol)
    {
        function = reinterpret_cast<TFunction>(FindSymbol(symbol));
        return function != nullptr;
    }

    /// The folder the running program was started from, where its own modules lie.
    static std::string GetProgramFolder();

private:
    void* m_handle = nullptr;
    std::string m_name;
    std::string m_error;
};

/// A table of a library's functions, resolved once and kept for the program's life with the
/// library. `bind(library, table)` resolves every member and answers false when one is missing.
template <class TApi> class TSharedLibraryApi
{
public:
    template <class TBind> TSharedLibraryApi(const std::string& name, TBind bind) : m_library(name)
    {
        m_ok = m_library.IsOpen() && bind(m_library, m_api);
        if (!m_ok)
            m_error = name + " cannot be loaded: " + m_library.GetError();
    }

    /// The table, or nullptr when the library or one of its functions is missing.
    const TApi* Get() const { return m_ok ? &m_api : nullptr; }
    const std::string& GetError() const { return m_error; }

private:
    CSharedLibrary m_library;
    TApi m_api{};
    bool m_ok = false;
    std::string m_error;
};
