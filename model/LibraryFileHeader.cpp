// Writing and reading the library file header.
#include "model/LibraryFileHeader.h"

#include "foundation/ModuleVersion.h"

#include "platform/CArchive.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// Writes and reads the header of a library file and composes the versions text stored in it. The
// writer and the reader share these sizes and the order type text, version field, versions text.
// The reader has to consume just what was written, since the content starts right after it.
constexpr unsigned int kTypeSize = 20;
constexpr unsigned int kFieldSize = 12;
constexpr unsigned int kMaxVersionsTextSize = 256;

std::uint32_t CompanionVersion(const std::filesystem::path& folder, const char* file)
{
    if (folder.empty())
        return kNoVersion;
    return GetFileVersion((folder / file).string().c_str());
}
} // namespace

CString MakeLibraryVersionsText()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path() : program.parent_path();
    const std::uint32_t kessel = CompanionVersion(folder, "Kessel.so");
    const std::uint32_t viewer = CompanionVersion(folder, "quenvale");
    const std::uint32_t solver = CompanionVersion(folder, "Solver");
    CString text = "(Kesl ";
    text += FormatVersion(kessel == kNoVersion ? 0 : kessel);
    text += ", Quenvale ";
    if (viewer != kNoVersion)
        text += FormatVersion(viewer);
    text += ", Solver ";
    if (solver != kNoVersion)
        text += FormatVersion(solver);
    text += ")";
    return text;
}

void WriteLibraryFileHeader(CArchive& ar, const char* fileType, const char* versionText,
                            const CString& versionsText)
{
    char type[kTypeSize] = {};
    // The zeroed buffer pads a shorter text. A text of 20 or more characters fills all 20 bytes
    // and leaves no terminator, so the reader compares with a length limit.
    std::memcpy(type, fileType, strnlen(fileType, kTypeSize));
    ar.Write(type, kTypeSize);
    char field[kFieldSize] = {};
    std::snprintf(field, sizeof field, "%.10s", versionText);
    ar.Write(field, kFieldSize);
    // For versions above 7.00.0035 the text's only ")" must be its last character, because the
    // reader stops at the first one.
    ar.WriteString(versionsText);
}

bool ReadLibraryFileHeader(CArchive& ar, const char* fileType, std::uint32_t& version)
{
    char type[kTypeSize];
    if (ar.Read(type, kTypeSize) != kTypeSize || std::strncmp(type, fileType, kTypeSize) != 0)
        return false;
    char field[kFieldSize + 1] = {};
    if (ar.Read(field, kFieldSize) != kFieldSize)
        return false;
    int major = -1;
    int minor = -1;
    int build = -1;
    // "%2d" also accepts a sign: "-7.00.0036" yields three numbers, and the negative major is
    // refused here.
    if (std::sscanf(field, "%2d.%2d.%4d", &major, &minor, &build) != 3 || major < 0 || minor < 0 ||
        build < 0)
        return false;
    // 7.00.0035 packs to 0x07000023; four digits give at most 9999, which fits the low 16 bits.
    const std::uint32_t packed = static_cast<std::uint32_t>(major) << 24 |
                                 static_cast<std::uint32_t>(minor) << 16 |
                                 static_cast<std::uint32_t>(build);
    if (packed > kLastLibVersionWithoutVersionsText)
    {
        // A missing ")" means a damaged file: scanning on would swallow the content.
        for (unsigned int skipped = 0;; ++skipped)
        {
            unsigned char c = 0;
            // The ")" may be the 256th byte at the latest.
            if (skipped == kMaxVersionsTextSize || ar.Read(&c, 1) != 1)
                return false;
            if (c == ')')
                break;
        }
    }
    version = packed;
    return true;
}
