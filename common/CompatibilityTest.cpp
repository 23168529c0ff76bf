// The compatibility test. The system's version is that of the C library, which stands where
// the system's kernel library stands on the system the test was made for: the base library
// every program calls into, whose file version follows the system's releases.
#include "common/CompatibilityTest.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <cctype>

int CompareSystemCompatibility(std::uint32_t compatible, std::uint32_t system)
{
    return compatible < system ? kSystemTooNew : 0;
}

std::uint32_t ReadDeclaredCompatibleVersion(const char* library)
{
    if (!library || !*library)
        return kDefaultCompatibleVersion;
    void* const handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return kDefaultCompatibleVersion;
    std::uint32_t version = kDefaultCompatibleVersion;
    using TEntry = unsigned int (*)();
    if (const auto entry = reinterpret_cast<TEntry>(::dlsym(handle, kCompatibilityEntry)))
        version = entry();
    ::dlclose(handle);
    return version;
}

namespace
{
// Reads one decimal part below 0x10000; false when there is none or it is too large.
bool ReadVersionPart(const char*& text, std::uint32_t& value)
{
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
        if (value > 0xFFFF)
            return false;
    }
    return true;
}
} // namespace

std::uint32_t ParseSystemVersion(const char* text)
{
    if (!text)
        return 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    if (!ReadVersionPart(text, major) || *text++ != '.' || !ReadVersionPart(text, minor))
        return 0;
    return major << 16 | minor;
}

std::uint32_t GetSystemLibraryVersion()
{
    return ParseSystemVersion(::gnu_get_libc_version());
}

int CheckSystemCompatibility(const char* library)
{
    return CompareSystemCompatibility(ReadDeclaredCompatibleVersion(library),
                                      GetSystemLibraryVersion());
}
