// File versions of programs and libraries and the packed version word made of them:
// major << 24 | minor << 16 | build (the third field left out), -1 for no version, shown as
// "5.55.0500". On this platform executables carry no version resource; a file's version is the
// version compiled into it, and every program built from this source tree carries the same one.
// So the version of our own program is its compiled-in version, and another file has a
// version when it is one of the programs or libraries the build makes (a fixed list of module
// names, see RegisterModuleVersion) and exists.
#pragma once

#include "platform/CString.h"

#include <cstdint>

/// The packed word of a missing version.
inline constexpr std::uint32_t kNoVersion = 0xFFFFFFFFu;

/// The fixed part of a version resource, with the platform's field names.
struct VS_FIXEDFILEINFO
{
    std::uint32_t dwSignature = 0xFEEF04BDu;
    std::uint32_t dwStrucVersion = 0x00010000u;
    std::uint32_t dwFileVersionMS = 0; ///< major << 16 | minor
    std::uint32_t dwFileVersionLS = 0; ///< third field << 16 | build
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};

/// The packed word of a fixed file info: the low 8 bits of major and minor, the low 16 bits of
/// the build.
std::uint32_t PackFileVersion(const VS_FIXEDFILEINFO& info);

/// Makes the file named `moduleName` (compared without letter case and without an extension
/// ".exe", ".dll" or ".so") a module with the given four-field version. The modeller, the
/// viewer, the stand-ins of the solvers ("sorvik", "quenvale", "Solver", "Solver8",
/// "rnetcalc", "Torvane"), the Kessel library and the Mardune calculator are known from the
/// start with the program version; other stand-ins add themselves here.
void RegisterModuleVersion(const char* moduleName, unsigned int major, unsigned int minor,
                           unsigned int third, unsigned int build);

/// The packed version of a module: null for the running program, otherwise a path as for
/// GetFileVersion. kNoVersion when it has none.
std::uint32_t GetModuleVersion(const char* module);

/// The packed version of the file at `path`, and a copy of its fixed file info when `info` is
/// given. kNoVersion, with `info` untouched, when the file does not exist or carries no version.
std::uint32_t GetFileVersion(const char* path, VS_FIXEDFILEINFO* info = nullptr);

/// "%2.2d.%2.2d.%4.4d" of major, minor and build with a leading zero shown as a blank
/// (" 5.55.0500", "10.02.0007"); " 0.00.0000" for kNoVersion.
CString FormatVersionField(std::uint32_t packed);
/// FormatVersionField without its leading blank: "5.55.0500", "0.00.0000" for kNoVersion.
CString FormatVersion(std::uint32_t packed);
