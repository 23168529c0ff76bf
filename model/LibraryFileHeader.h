// The header of the library files: the 20-byte file-type text, the writing program's version
// in a 12-byte field and, from version 7.00.0036 on, a bracketed text with the versions of the
// programs installed beside it. The UI library writes the same header for its files; this pair
// stands in for its ReadFileHeader / WriteFileHeader until they sit in a layer the model can
// use, and should then be replaced by them.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CArchive;

/// The file-type text of every library file.
inline constexpr const char* kLibraryFileType = "Sorvik Library File ";
/// The last version whose files have no versions text (7.00.0035).
inline constexpr std::uint32_t kLastLibVersionWithoutVersionsText = 0x07000023u;

/// Writes the 20 bytes of the type text, at most 10 characters of the version text in a
/// zero-filled 12-byte field, and the versions text without a terminator.
void WriteLibraryFileHeader(CArchive& ar, const char* fileType, const char* versionText,
                            const CString& versionsText);

/// Reads the header; false when the type text differs, the version field does not hold
/// "%2d.%2d.%4d", or (above 7.00.0035) no ")" ends the versions text within 256 bytes. On
/// success `version` holds major << 24 | minor << 16 | build.
[[nodiscard]] bool ReadLibraryFileHeader(CArchive& ar, const char* fileType,
                                         std::uint32_t& version);

/// "(Kesl %s, Quenvale %s, Solver %s)" filled with the versions of the files beside the
/// running program: the Kessel library (0.00.0000 without one), the viewer and the solver
/// (empty without them).
CString MakeLibraryVersionsText();
