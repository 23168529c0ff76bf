// Versions of modules and files, and their text.
#include "foundation/ModuleVersion.h"

#include "platform/Version.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace
{
VS_FIXEDFILEINFO MakeInfo(unsigned int major, unsigned int minor, unsigned int third,
                          unsigned int build)
{
    VS_FIXEDFILEINFO info;
    info.dwFileVersionMS = (major & 0xFFFFu) << 16 | (minor & 0xFFFFu);
    info.dwFileVersionLS = (third & 0xFFFFu) << 16 | (build & 0xFFFFu);
    info.dwProductVersionMS = info.dwFileVersionMS;
    info.dwProductVersionLS = info.dwFileVersionLS;
    return info;
}

/// The version compiled into every program of the build (it has no third field).
VS_FIXEDFILEINFO ProgramInfo()
{
    return MakeInfo(kProgramVersion >> 24, (kProgramVersion >> 16) & 0xFFu, 0,
                    kProgramVersion & 0xFFFFu);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The module name of a file name: without an executable or library extension, in lower case;
/// empty for a file of another kind.
std::string ModuleKey(const std::filesystem::path& path)
{
    const std::string extension = Lower(path.extension().string());
    if (!extension.empty() && extension != ".exe" && extension != ".dll" && extension != ".so")
        return {};
    return Lower(path.stem().string());
}

std::map<std::string, VS_FIXEDFILEINFO>& Modules()
{
    static std::map<std::string, VS_FIXEDFILEINFO> modules = []
    {
        std::map<std::string, VS_FIXEDFILEINFO> known;
        for (const char* name :
             {"sorvik", "quenvale", "solver", "solver8", "rnetcalc", "torvane", "kessel", "mardune"})
            known[name] = ProgramInfo();
        return known;
    }();
    return modules;
}
} // namespace

std::uint32_t PackFileVersion(const VS_FIXEDFILEINFO& info)
{
    return MakePackedVersion(info.dwFileVersionMS >> 16, info.dwFileVersionMS & 0xFFFFu,
                             info.dwFileVersionLS & 0xFFFFu);
}

void RegisterModuleVersion(const char* moduleName, unsigned int major, unsigned int minor,
                           unsigned int third, unsigned int build)
{
    const std::string key = ModuleKey(moduleName ? moduleName : "");
    if (!key.empty())
        Modules()[key] = MakeInfo(major, minor, third, build);
}

std::uint32_t GetModuleVersion(const char* module)
{
    if (!module)
        return PackFileVersion(ProgramInfo());
    return GetFileVersion(module);
}

std::uint32_t GetFileVersion(const char* path, VS_FIXEDFILEINFO* info)
{
    if (!path || !*path)
        return kNoVersion;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kNoVersion;
    const auto it = Modules().find(ModuleKey(path));
    if (it == Modules().end())
        return kNoVersion;
    if (info)
        *info = it->second;
    return PackFileVersion(it->second);
}

CString FormatVersionField(std::uint32_t packed)
{
    const CString text = FormatVersion(packed);
    // The field is as wide for a one-digit major version as for a two-digit one.
    return text[1] == '.' ? " " + text : text;
}

CString FormatVersion(std::uint32_t packed)
{
    return FormatPackedVersion(packed == kNoVersion ? 0 : packed);
}
