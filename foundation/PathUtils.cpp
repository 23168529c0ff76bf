// Path helpers: searching a path's text, parsing it into elements and composing elements.
#include "foundation/PathUtils.h"

#include "foundation/CParsedPath.h"

#include <cstring>
#include <limits>

namespace
{
// Splits path text into typed elements, joins elements back into text, and answers small questions
// about a path's extension, name and root. ParsePath pushes elements into a processor, and
// ComposePath writes them out again with "/" as the separator. The absolute and relative
// conversions both parse their two inputs into CParsedPath lists, work on whole elements and
// finish in ComposePath, so the rule for what fits in a buffer sits mostly there. The functions
// share no changing state and can be called in any order.
constexpr bool IsAsciiLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Works on ASCII letters alone, so the result does not depend on the locale; other characters come
// back unchanged.
constexpr char ToLowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

/// A leading drive letter and its colon.
bool HasDrive(const char* path)
{
    return IsAsciiLetter(path[0]) && path[1] == ':';
}

/// Elements that anchor a path: a server, a drive (with or without root) or the root.
constexpr bool IsAnchor(EPathElementKind kind)
{
    return kind == PATH_SERVER || kind == PATH_DRIVE || kind == PATH_DRIVE_ROOT ||
           kind == PATH_ROOT;
}

constexpr std::size_t kMaxElementLength = std::numeric_limits<std::uint16_t>::max();

// The length is checked before it is narrowed to 16 bits: 65536 would otherwise wrap to 0 and
// reach the processor as an empty element.
bool Add(IPathElementProcessor& processor, EPathElementKind kind, const char* text,
         std::size_t length)
{
    return length <= kMaxElementLength &&
           processor.AddElement(kind, text, static_cast<std::uint16_t>(length));
}

/// The composed form of one element as up to three pieces: before, the text, after.
struct TComposed
{
    const char* before = "";
    const char* text = "";
    std::size_t length = 0;
    const char* after = "";
};

// Only points at the element's text and at literals, so nothing is copied until Put runs. False
// for a drive whose text is not exactly one letter and for a kind outside the list.
bool Compose(const TPathElement& element, TComposed& out)
{
    const char* text = element.text ? element.text : "";
    switch (element.kind)
    {
    case PATH_SERVER:
        out = {"//", text, element.length, "/"};
        return true;
    case PATH_DRIVE:
        out = {"", text, 1, ":"};
        return element.length == 1;
    case PATH_DRIVE_ROOT:
        out = {"", text, 1, ":/"};
        return element.length == 1;
    case PATH_ROOT:
        out = {"", "", 0, "/"};
        return true;
    case PATH_FOLDER:
        out = {"", text, element.length, "/"};
        return true;
    case PATH_DOT:
        out = {"./", "", 0, ""};
        return true;
    case PATH_DOTDOT:
        out = {"../", "", 0, ""};
        return true;
    case PATH_NAME:
        out = {"", text, element.length, ""};
        return true;
    }
    return false;
}

/// Writes text at pos when it fits before end; false (nothing written) otherwise.
bool Put(char*& pos, char* end, const char* text, std::size_t length)
{
    // Compares against the room left instead of computing pos + length, so no pointer past the
    // buffer is formed. pos must not lie beyond end.
    if (length > static_cast<std::size_t>(end - pos))
        return false;
    std::memcpy(pos, text, length);
    pos += length;
    return true;
}

/// Two elements name the same thing: same kind and the same text. Drive letters are the
/// one part that ignores case, as drives always did.
bool SameElement(const TPathElement& a, const TPathElement& b)
{
    if (a.kind != b.kind || a.length != b.length)
        return false;
    // Elements without text, such as the root, are equal by kind alone; returning here also keeps
    // their text pointers from being read.
    if (a.length == 0)
        return true;
    if (a.kind == PATH_DRIVE || a.kind == PATH_DRIVE_ROOT)
        return ToLowerAscii(a.text[0]) == ToLowerAscii(b.text[0]);
    return std::memcmp(a.text, b.text, a.length) == 0;
}

/// A final name "." or ".." moves like the folder forms do.
EPathElementKind MoveKind(const TPathElement& element)
{
    // ParsePath marks text without a separator after it as a name, so the last element of "a/.."
    // arrives as PATH_NAME, while in "a/../" it is already PATH_DOTDOT.
    if (element.kind == PATH_NAME && element.text)
    {
        if (element.length == 1 && element.text[0] == '.')
            return PATH_DOT;
        if (element.length == 2 && element.text[0] == '.' && element.text[1] == '.')
            return PATH_DOTDOT;
    }
    return element.kind;
}

const TPathElement kDotDot{PATH_DOTDOT, 2, ".."};
} // namespace

const char* FindFileExtension(const char* path)
{
    if (!path)
        return nullptr;
    const std::size_t length = std::strlen(path);
    const char* const end = path + length;
    // An empty text must leave here, as length - 1 below would wrap around.
    if (length == 0)
        return end;
    const bool drive = HasDrive(path);
    // Walks back from the end, so "a.tar.gz" yields ".gz" and "dir.d/name" stops at the separator
    // with no extension. The index is unsigned and stops at 1; the first character is judged after
    // the loop.
    for (std::size_t i = length - 1; i >= 1; --i)
    {
        const char ch = path[i];
        if (ch == '.')
            return path + i;
        if (IsPathSeparator(ch) || (ch == ':' && i == 1 && drive))
            return end;
    }
    return path[0] == '.' ? path : end;
}

const char* FindFileName(const char* path)
{
    if (!path)
        return nullptr;
    const char* name = HasDrive(path) ? path + 2 : path;
    for (const char* p = name; *p; ++p)
    {
        if (IsPathSeparator(*p))
            name = p + 1;
    }
    return name;
}

// The count covers both leading separators and the one after the server: "//srv/x" gives 6. A
// missing server name ("///x") or a missing separator after it ("//srv") gives 0.
int GetUncPrefixLength(const char* path)
{
    if (!path || !IsPathSeparator(path[0]) || !IsPathSeparator(path[1]))
        return 0;
    const char* p = path + 2;
    while (*p && !IsPathSeparator(*p))
        ++p;
    if (p == path + 2 || !*p)
        return 0;
    const std::size_t length = static_cast<std::size_t>(p - path) + 1;
    return length <= static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(length)
               : 0;
}

bool GetPathRoot(const char* path, CString& root)
{
    if (!path)
        return false;
    if (HasDrive(path))
    {
        root = CString(path, 1) + ":/";
        return true;
    }
    // Asked before the single separator test, since a network path starts with a separator too and
    // would otherwise get "/" as its root.
    if (const int prefix = GetUncPrefixLength(path))
    {
        const char* share = path + prefix;
        const char* shareEnd = share;
        while (*shareEnd && !IsPathSeparator(*shareEnd))
            ++shareEnd;
        // Three of the prefix's characters are separators, so for "//srv/" the server name has 6 -
        // 3 = 3 characters. The closing "/" is added whether or not the path goes on after the
        // share.
        root = "//" + CString(path + 2, prefix - 3) + "/" +
               CString(share, static_cast<int>(shareEnd - share)) + "/";
        return true;
    }
    if (IsPathSeparator(path[0]))
    {
        root = "/";
        return true;
    }
    return false;
}

// Takes an anchor off the front first, then cuts at each separator: "C:/a/./b.txt" becomes a drive
// root "C", the folder "a", a dot and the name "b.txt". A null path parses like an empty one and
// yields no elements. When it returns false, the processor may already have taken the elements
// before the fault.
bool ParsePath(const char* path, IPathElementProcessor& processor)
{
    const char* p = path ? path : "";
    if (HasDrive(p))
    {
        // Reading the third character is within bounds: HasDrive found a colon before it, so it is
        // at worst the NUL.
        const bool rooted = IsPathSeparator(p[2]);
        if (!Add(processor, rooted ? PATH_DRIVE_ROOT : PATH_DRIVE, p, 1))
            return false;
        p += rooted ? 3 : 2;
    }
    else if (const int prefix = GetUncPrefixLength(p))
    {
        if (!Add(processor, PATH_SERVER, p + 2, static_cast<std::size_t>(prefix - 3)))
            return false;
        p += prefix;
    }
    else if (IsPathSeparator(*p))
    {
        if (!Add(processor, PATH_ROOT, p, 0))
            return false;
        ++p;
    }
    for (;;)
    {
        const char* start = p;
        while (*p && !IsPathSeparator(*p))
            ++p;
        const std::size_t length = static_cast<std::size_t>(p - start);
        // Text that runs to the NUL is the final name. Nothing left here means the path ended in a
        // separator or was just an anchor, which is valid and adds no name.
        if (!*p)
            return length == 0 || Add(processor, PATH_NAME, start, length);
        if (length == 0)
            return false;
        EPathElementKind kind = PATH_FOLDER;
        if (length == 1 && start[0] == '.')
            kind = PATH_DOT;
        else if (length == 2 && start[0] == '.' && start[1] == '.')
            kind = PATH_DOTDOT;
        if (!Add(processor, kind, start, length))
            return false;
        ++p;
    }
}

// Advances the caller's pos, so a caller can write text of its own first and continue from there,
// as MakeRelativePath does with its "../" steps.
bool ComposePath(const TPathElement* first, const TPathElement* end, char*& pos, char* bufferEnd)
{
    if (!pos || bufferEnd < pos)
        return false;
    bool fits = true;
    for (const TPathElement* element = first; element != end && fits; ++element)
    {
        TComposed c;
        if (!Compose(*element, c))
        {
            fits = false;
            break;
        }
        const std::size_t before = std::strlen(c.before);
        const std::size_t after = std::strlen(c.after);
        // The element goes in whole, with room left for the NUL, or not at all.
        if (before + c.length + after >= static_cast<std::size_t>(bufferEnd - pos))
        {
            fits = false;
            break;
        }
        Put(pos, bufferEnd, c.before, before);
        Put(pos, bufferEnd, c.text, c.length);
        Put(pos, bufferEnd, c.after, after);
    }
    // Each element written leaves at least one byte free, so this holds only when there was no
    // room from the start; not even the NUL can be written then.
    if (pos == bufferEnd)
        return false;
    *pos = '\0';
    return fits;
}

// With the base "C:/a/b/c.txt" and the path "../x.txt", the name "c.txt" is dropped, ".." removes
// "b" and the name is appended, giving "C:/a/x.txt". The buffer is not touched until the final
// ComposePath, so a path that fails to parse leaves it as it was.
bool MakeAbsolutePath(const char* path, const char* base, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return false;
    char* pos = buffer;
    char* const end = buffer + size;
    CParsedPath parsed;
    if (!ParsePath(path, parsed))
        return false;
    // The emptiness test must come first, as it guards the access to element 0. An empty path
    // composes to an empty text without looking at the base.
    if (parsed.IsEmpty() || IsAnchor(parsed[0].kind))
        return ComposePath(parsed.begin(), parsed.end(), pos, end);

    CParsedPath result;
    if (!ParsePath(base, result))
        return false;
    if (!result.IsEmpty() && result.GetLast().kind == PATH_NAME)
        result.RemoveLast();
    for (const TPathElement& element : parsed)
    {
        switch (MoveKind(element))
        {
        case PATH_DOT:
            break;
        case PATH_DOTDOT:
        {
            // Above a root (a network path's share included) there is nothing: the root
            // stays. Above a relative base the ".." is still needed.
            const bool atShare = result.GetCount() == 2 && result[0].kind == PATH_SERVER &&
                                 result[1].kind == PATH_FOLDER;
            // An empty result counts as ending in "..", which leads to the append below. For the
            // base "a/" and the path "../../x", the first ".." removes "a", the second is kept,
            // and the result is "../x".
            const EPathElementKind last = result.IsEmpty() ? PATH_DOTDOT : result.GetLast().kind;
            if (atShare || last == PATH_SERVER || last == PATH_DRIVE_ROOT || last == PATH_ROOT)
                break;
            if (last == PATH_FOLDER)
                result.RemoveLast();
            else if (!result.Append(kDotDot))
                return false;
            break;
        }
        default:
            if (!result.Append(element))
                return false;
            break;
        }
    }
    return ComposePath(result.begin(), result.end(), pos, end);
}

// For "C:/a/b/x.txt" seen from "C:/a/c/d.txt", the drive root and "a" match. The base has three
// elements besides its file name, so one "../" is written for "c", followed by "b/x.txt".
bool MakeRelativePath(const char* path, const char* base, char* buffer, std::size_t size)
{
    CParsedPath parsed;
    CParsedPath from;
    if (!ParsePath(path, parsed) || !ParsePath(base, from))
        return false;
    if (!buffer || size == 0)
        return false;
    char* pos = buffer;
    char* const end = buffer + size;
    *pos = '\0';

    int matched = 0;
    while (matched < parsed.GetCount() && matched < from.GetCount() &&
           SameElement(parsed[matched], from[matched]))
        ++matched;
    // The whole base matched, so there is nothing to climb. Past this point the base has at least
    // one unmatched element, which is what makes GetLast below valid.
    if (matched == from.GetCount())
        return ComposePath(parsed.begin() + matched, parsed.end(), pos, end);

    // The base's own file name is no folder to climb out of.
    const int baseFolders = from.GetCount() - (from.GetLast().kind == PATH_NAME ? 1 : 0);
    if (matched == parsed.GetCount() || matched > 0)
    {
        for (int i = matched; i < baseFolders; ++i)
        {
            if (!Put(pos, end, "../", 3))
            {
                // Leave a terminated (if shortened) text behind.
                *(pos < end ? pos : end - 1) = '\0';
                return false;
            }
        }
        return ComposePath(parsed.begin() + matched, parsed.end(), pos, end);
    }
    // Nothing in common (another drive or server): the path stays as it is.
    return ComposePath(parsed.begin(), parsed.end(), pos, end);
}
