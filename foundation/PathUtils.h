// Path helpers: the extension and the name of a path, its root, and the conversion between
// absolute and relative paths through a parsed list of elements. Paths stored in files may
// come from Windows, so "\" and "/" both separate elements and drive letters and server names
// still parse; composed paths use "/" and names compare case-sensitively, as on this system
// (drive letters alone ignore case).
#pragma once

#include "foundation/IPathElementProcessor.h"

#include "platform/CString.h"

#include <cstddef>

/// The separator of composed paths.
inline constexpr char kPathSeparator = '/';

constexpr bool IsPathSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

/// The dot that starts the extension of the last element, or the terminating NUL when it has
/// none. A name whose only dot is its first character is all extension (".profile"); a colon
/// ends the search only where it follows a leading drive letter. Null for a null path.
const char* FindFileExtension(const char* path);
/// The last element: the character after the last separator (or after a leading drive
/// letter's colon), else the start. Null for a null path.
const char* FindFileName(const char* path);
/// For a path beginning with two separators, a server name and a separator, the length of
/// that prefix; otherwise 0.
int GetUncPrefixLength(const char* path);

/// The root of a path: "X:/" for a leading drive letter; "//server/share/" for a network
/// path; "/" for a path beginning with a separator. False, with root untouched, for a path
/// that has none (a relative path).
[[nodiscard]] bool GetPathRoot(const char* path, CString& root);

/// Splits a path into elements and hands them to the processor in order. False when the
/// processor refuses one, when two separators stand together (other than at the start of a
/// network path), or when an element is longer than 65535 bytes.
[[nodiscard]] bool ParsePath(const char* path, IPathElementProcessor& processor);

/// Writes the composed forms of the elements [first, end) at pos, then a NUL; pos ends on
/// that NUL. False when an element and the NUL after it would not fit before bufferEnd: the
/// text stops, terminated, before that element.
[[nodiscard]] bool ComposePath(const TPathElement* first, const TPathElement* end, char*& pos,
                               char* bufferEnd);

/// The path made absolute against a base, which names a folder (a trailing separator) or a
/// file in it. A path that has a root (or a drive) comes back composed as it is. ".." never
/// climbs above the base's root; against a relative base it stays in the result. False when
/// a path cannot be parsed, has more than 32 elements, or the result does not fit in size
/// bytes.
[[nodiscard]] bool MakeAbsolutePath(const char* path, const char* base, char* buffer,
                                    std::size_t size);

/// The path as seen from the base's folder (the base names a folder, or a file in it): the
/// elements both share are left out and one "../" stands for each of the base's remaining
/// folders. A path that shares nothing with the base comes back composed whole. False when a
/// path cannot be parsed or the result does not fit in size bytes.
[[nodiscard]] bool MakeRelativePath(const char* path, const char* base, char* buffer,
                                    std::size_t size);
