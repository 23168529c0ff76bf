// The header that project and library files begin with: a 20-byte file-type text, the writing
// program's version in a 12-byte field, and (from version 7.00.0036 on) a bracketed text with
// the versions of the Kessel library, the viewer and the solver installed beside the program.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CArchive;

/// Size of the file-type text at the start of the header.
inline constexpr unsigned int kFileTypeTextSize = 20;
/// Size of the version field after it.
inline constexpr unsigned int kFileVersionFieldSize = 12;
/// The last version whose files have no versions text after the version field (7.00.0035).
inline constexpr std::uint32_t kLastVersionWithoutVersionsText = 0x07000023u;
/// The longest versions text a reader skips before it gives the header up.
inline constexpr unsigned int kMaxVersionsTextSize = 256;

/// File names of the companions whose versions the header records, in the program's folder.
inline constexpr const char* kKesselLibraryFile = "Kessel.so";
inline constexpr const char* kViewerProgramFile = "quenvale";
inline constexpr const char* kSolverProgramFile = "Solver";

/// Writes the header: the first 20 bytes of `fileType` (zero bytes after a shorter text), at
/// most 10 characters of `versionText` followed by the byte 0x1A in a 12-byte field filled up
/// with zero bytes, and the
/// versions text (MakeCompanionVersionsText) without a terminator. Always true.
bool WriteFileHeader(CArchive& ar, const char* fileType, const char* versionText);

/// Reads a header written by WriteFileHeader. False when the file ends inside the fixed part,
/// when the type text differs from `fileType` (compared up to 20 characters or the first zero
/// byte), when the version field does not hold three non-negative numbers "%2d.%2d.%4d", or,
/// for a version above 7.00.0035, when no ")" ends the versions text within
/// kMaxVersionsTextSize bytes. On success the archive stands at the first byte after the header
/// and `version`, when given, holds major << 24 | minor << 16 | build; on failure `version` is
/// untouched. The caller raises the error.
[[nodiscard]] bool ReadFileHeader(CArchive& ar, const char* fileType, std::uint32_t* version);

/// The versions text: string 1554 "(Kesl %s, Quenvale %s, Solver %s)" filled with the file
/// versions of the Kessel library ("0.00.0000" when it has none), the viewer and the solver
/// (empty when they have none), all looked up in `folder`, or beside the running program when
/// `folder` is null.
CString MakeCompanionVersionsText(const char* folder = nullptr);
