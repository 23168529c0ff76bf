// IPathElementProcessor: the receiver of the elements ParsePath splits a path into, with the
// kinds of element and the element record, whose text points into the parsed string.
#pragma once

#include <cstdint>

/// What one element of a parsed path is. The numbers are the stored kinds.
enum EPathElementKind : std::uint16_t
{
    /// Two separators, a server name and a separator at the start; the text is the name.
    PATH_SERVER = 0,
    /// A drive letter and ":" with no separator after it; the text is the letter.
    PATH_DRIVE = 1,
    /// A drive letter, ":" and a separator; the text is the letter.
    PATH_DRIVE_ROOT = 2,
    /// One separator at the start: the root; no text.
    PATH_ROOT = 3,
    /// A folder name followed by a separator.
    PATH_FOLDER = 4,
    /// "." followed by a separator.
    PATH_DOT = 5,
    /// ".." followed by a separator.
    PATH_DOTDOT = 6,
    /// The last element, with no separator after it.
    PATH_NAME = 7,
};

/// One element of a parsed path. The text is not copied: it points into the parsed string,
/// which must outlive the element.
struct TPathElement
{
    EPathElementKind kind = PATH_NAME;
    std::uint16_t length = 0;
    const char* text = nullptr;
};

class IPathElementProcessor
{
public:
    /// Takes the next element of the path; false refuses it, which ends the parse.
    virtual bool AddElement(EPathElementKind kind, const char* text, std::uint16_t length) = 0;

protected:
    // Processors live with their caller; nobody deletes one through this interface.
    ~IPathElementProcessor() = default;
};
