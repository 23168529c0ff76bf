// Writing and reading the versioned file header.
#include "foundation/FileHeader.h"

#include "foundation/ModuleVersion.h"
#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr unsigned int kVersionsTextId = 1554;
constexpr const char* kDefaultVersionsFormat = "(Kesl %s, Quenvale %s, Solver %s)";

/// Whether a versions format is safe to fill and to read back: exactly three "%s", no other
/// '%', and a ")" as its last character and nowhere else (readers skip up to the first one).
bool IsUsableVersionsFormat(const CString& format)
{
    const std::string& text = format.str();
    if (text.empty() || text.back() != ')' || text.find(')') != text.size() - 1)
        return false;
    int fields = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
            continue;
        if (i + 1 >= text.size() || text[i + 1] != 's')
            return false;
        ++fields;
        ++i;
    }
    return fields == 3;
}

/// The format with its three "%s" replaced by the values in order.
CString FillVersionsFormat(const CString& format, const CString (&values)[3])
{
    std::string text;
    int next = 0;
    const std::string& source = format.str();
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        if (source[i] == '%' && i + 1 < source.size() && source[i + 1] == 's' && next < 3)
        {
            text += values[next++].str();
            ++i;
        }
        else
            text += source[i];
    }
    return CString(std::move(text));
}

/// The folder of the running program's file; empty when the system does not tell.
std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::uint32_t CompanionVersion(const std::filesystem::path& folder, const char* file)
{
    if (folder.empty())
        return kNoVersion;
    return GetFileVersion((folder / file).string().c_str());
}
} // namespace

CString MakeCompanionVersionsText(const char* folder)
{
    const std::filesystem::path where = folder ? std::filesystem::path(folder) : ProgramFolder();
    const std::uint32_t kessel = CompanionVersion(where, kKesselLibraryFile);
    const std::uint32_t viewer = CompanionVersion(where, kViewerProgramFile);
    const std::uint32_t solver = CompanionVersion(where, kSolverProgramFile);
    const CString values[3] = {
        FormatVersion(kessel == kNoVersion ? 0 : kessel),
        viewer == kNoVersion ? CString() : FormatVersion(viewer),
        solver == kNoVersion ? CString() : FormatVersion(solver),
    };
    // A table whose text would not read back (no closing bracket, a stray conversion) must not
    // make every file written from now on unreadable: the built-in text stands in for it.
    CString format = LoadResString(kVersionsTextId);
    if (!IsUsableVersionsFormat(format))
        format = kDefaultVersionsFormat;
    return FillVersionsFormat(format, values);
}

bool WriteFileHeader(CArchive& ar, const char* fileType, const char* versionText)
{
    char type[kFileTypeTextSize] = {};
    if (fileType)
        std::memcpy(type, fileType, std::min<std::size_t>(std::strlen(fileType), sizeof type));
    ar.Write(type, kFileTypeTextSize);

    // At most ten characters, the end-of-text byte 0x1A and a zero byte; the rest of the field
    // is zero-filled, so that no stray bytes follow a short version text.
    char field[kFileVersionFieldSize] = {};
    std::snprintf(field, sizeof field, "%.10s\x1A", versionText ? versionText : "");
    ar.Write(field, kFileVersionFieldSize);

    ar.WriteString(MakeCompanionVersionsText());
    return true;
}

bool ReadFileHeader(CArchive& ar, const char* fileType, std::uint32_t* version)
{
    char type[kFileTypeTextSize];
    if (ar.Read(type, kFileTypeTextSize) != kFileTypeTextSize)
        return false;
    if (std::strncmp(type, fileType ? fileType : "", kFileTypeTextSize) != 0)
        return false;

    // One byte more than the field, so that a field without a zero byte still ends.
    char field[kFileVersionFieldSize + 1] = {};
    if (ar.Read(field, kFileVersionFieldSize) != kFileVersionFieldSize)
        return false;
    int major = -1;
    int minor = -1;
    int build = -1;
    if (std::sscanf(field, "%2d.%2d.%4d", &major, &minor, &build) != 3)
        return false;
    if (major < 0 || minor < 0 || build < 0)
        return false;
    // Packed as every version word is: minor to 8 bits, build to 16, so that no field spills
    // into its neighbour.
    const std::uint32_t packed = static_cast<std::uint32_t>(major) << 24 |
                                 (static_cast<std::uint32_t>(minor) & 0xFFu) << 16 |
                                 (static_cast<std::uint32_t>(build) & 0xFFFFu);

    if (packed > kLastVersionWithoutVersionsText)
    {
        // The versions text is only skipped. It is short; a file without its ")" is damaged,
        // and scanning on would swallow the content behind the header.
        for (unsigned int skipped = 0;; ++skipped)
        {
            unsigned char c = 0;
            if (skipped == kMaxVersionsTextSize || ar.Read(&c, 1) != 1)
                return false;
            if (c == ')')
                break;
        }
    }
    if (version)
        *version = packed;
    return true;
}
