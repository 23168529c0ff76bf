// The project files of the program's oldest generation: an 80-byte header beginning with a
// "ZUZ Version" text, then fixed-size records of single-precision values whose sizes depend on
// that version. They are read whole into a temporary structure first and only then converted
// into the document's current objects, so a damaged file changes nothing. Never written.
#pragma once

#include <cstdint>

class CArchive;
class CSorvikDoc;

/// The size of the old header.
inline constexpr unsigned int kOldHeaderSize = 80;
/// The number of old version texts ("ZUZ Version 0.878" to "ZUZ Version 1.007").
inline constexpr int kOldVersionCount = 8;

/// Reads the 80-byte header. True when its first 18 bytes are one of the old version texts with
/// its terminating zero byte; `version` then holds 2.00.000i (i the text's index). False, and
/// `version` untouched, otherwise (also when the file is shorter than the header).
[[nodiscard]] bool IsOldProjectHeader(CArchive& ar, std::uint32_t& version);

/// Reads the rest of an old file of version 2.00.000i and converts it into `doc`, which gets
/// the defaults of a new project first. Any short read, and any count the bytes left cannot
/// hold, throws CArchiveException::genericException before the document is touched.
void LoadOldProject(CSorvikDoc& doc, CArchive& ar, std::uint32_t version);
