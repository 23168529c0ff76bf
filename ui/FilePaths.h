// Deriving one file name from another: replacing the extension, resolving a path against or
// expressing it relative to another file's folder, completing a partial name from a reference
// path, and finding the part of a path that differs from another. Both "/" and "\" separate
// elements, so names written on Windows work too.
#pragma once

#include "platform/CString.h"

/// The longest path the resolving helpers produce: the system's path limit, since mounted
/// folders easily nest deeper than the old 260 characters.
inline constexpr int kMaxResolvedPath = 4096;

/// The path up to the dot of its last element's extension (the whole path when it has
/// none), a dot, and `extension` (given without its dot).
CString ChangeFileExtension(const char* path, const char* extension);

/// The relative path resolved against the folder of `base` (the base's last element is a
/// file name unless the base ends with a separator); a path with a root comes back as it
/// is. Empty when it cannot be resolved or would be longer than kMaxResolvedPath.
CString GetAbsolutePath(const char* relativePath, const char* base);

/// The path as seen from the folder of `base`; empty when it cannot be expressed.
CString GetRelativePath(const char* path, const char* base);

/// Completes a partial name from a reference path: empty gives the reference; an extension
/// alone (".log") replaces the reference's extension; a bare file name goes into the
/// reference's folder; anything else stays as it is.
CString CompletePath(const char* partialName, const char* referencePath);

/// The part of `path` worth showing next to `referencePath` (compared without regard to
/// case): nothing for equal paths, the extension when only the extensions differ, the file
/// name when the folders are equal, otherwise the whole path. A position inside `path`.
const char* GetDistinctPathTail(const char* path, const char* referencePath);
