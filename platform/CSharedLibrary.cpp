// Opening shared libraries through the dynamic loader.
#include "platform/CSharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

CSharedLibrary::CSharedLibrary(const std::string& name) : m_name(name)
{
    // RTLD_LOCAL: the library's symbols stay out of the global scope, so a library the
    // program links as well (tests build archives with libzip directly) never shadows ours.
    m_handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
    {
        const char* const why = ::dlerror();
        m_error = why ? why : name + ": cannot be opened";
    }
}

CSharedLibrary::~CSharedLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void* CSharedLibrary::FindSymbol(const char* symbol)
{
    if (!m_handle)
        return nullptr;
    ::dlerror();
    void* const address = ::dlsym(m_handle, symbol);
    if (!address)
    {
        const char* const why = ::dlerror();
        m_error = why ? why : std::string(symbol) + ": not found";
    }
    return address;
}

std::string CSharedLibrary::GetProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}
