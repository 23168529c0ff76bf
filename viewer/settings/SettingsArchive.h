// The archive chores the viewer's settings objects share: the schema rule for a record newer
// than the reader knows, and the counted strings of the old inline records.
#pragma once

#include "platform/CString.h"

class CArchive;

/// What a settings class does with a record of a schema newer than its own.
enum class ENewerSchema
{
    BadSchema,     ///< refused with the archive's bad-schema error
    Generic,       ///< refused with the archive's generic error
    ReadAsCurrent, ///< read as if it had the newest known layout
};

/// The schema of the record being loaded, at most `current`. All ones (a direct Serialize call
/// with no schema known) counts as `current`; a newer one follows `rule`.
unsigned int LoadSettingsSchema(CArchive& ar, unsigned int current, ENewerSchema rule);

/// A 32-bit length and that many bytes; the text ends at the first zero byte; a length of 0 or
/// less is the empty text. The bytes are the 8-bit code page's.
void ReadCountedString(CArchive& ar, CString& text);
/// The text's length plus one and the text with its terminating zero, or a length of 0 alone
/// for the empty text.
void WriteCountedString(CArchive& ar, const CString& text);

/// Reads and drops `count` 32-bit integers.
void SkipInts(CArchive& ar, int count);
