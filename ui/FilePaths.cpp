// Deriving one file name from another.
#include "ui/FilePaths.h"

#include "foundation/PathUtils.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
// Splits paths with the shared name and extension finders and joins the pieces, leaving resolving
// and relativising to the path library. Null arguments are treated as empty strings, apart from
// the path given to GetDistinctPathTail, which comes back as null. Most results are new strings;
// that function instead returns a pointer into its argument, valid only as long as the argument
// is.
int Length(const char* text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool EqualNoCase(const char* a, const char* b, int count)
{
    return strncasecmp(a, b, static_cast<std::size_t>(count)) == 0;
}
} // namespace

CString ChangeFileExtension(const char* path, const char* extension)
{
    const char* text = path ? path : "";
    const char* dot = FindFileExtension(text);
    // "a/b.txt" with "log" gives "a/b.log"; a null or empty extension still leaves the trailing
    // dot, "a/b.".
    return CString(std::string(text, dot)) + "." + (extension ? extension : "");
}

CString GetAbsolutePath(const char* relativePath, const char* base)
{
    // One extra character holds the terminator of a path of the full permitted length.
    std::vector<char> buffer(kMaxResolvedPath + 1);
    if (!MakeAbsolutePath(relativePath ? relativePath : "", base ? base : "", buffer.data(),
                          buffer.size()))
        return CString();
    return CString(buffer.data());
}

CString GetRelativePath(const char* path, const char* base)
{
    std::vector<char> buffer(kMaxResolvedPath + 1);
    if (!MakeRelativePath(path ? path : "", base ? base : "", buffer.data(), buffer.size()))
        return CString();
    return CString(buffer.data());
}

CString CompletePath(const char* partialName, const char* referencePath)
{
    const char* partial = partialName ? partialName : "";
    const char* reference = referencePath ? referencePath : "";
    if (!*partial)
        return CString(reference);
    const char* name = FindFileName(partial);
    // The test on *name keeps a partial ending in a separator out of this branch, since its name
    // is empty. ".log" against "a/b.txt" gives "a/b.log".
    if (*name && name == FindFileExtension(partial))
    {
        const char* dot = FindFileExtension(reference);
        return CString(std::string(reference, dot)) + partial;
    }
    if (name == partial)
    {
        const char* file = FindFileName(reference);
        return CString(std::string(reference, file)) + partial;
    }
    return CString(partial);
}

const char* GetDistinctPathTail(const char* path, const char* referencePath)
{
    if (!path)
        return path;
    const char* reference = referencePath ? referencePath : "";
    const int length = Length(path);
    // Equal paths yield the terminator, an empty string rather than null.
    if (length == Length(reference) && EqualNoCase(path, reference, length))
        return path + length;
    const char* extension = FindFileExtension(path);
    if (extension == path)
        return path;
    const int stem = static_cast<int>(extension - path);
    const int referenceStem = static_cast<int>(FindFileExtension(reference) - reference);
    // Lengths are compared first so that a mere prefix does not match: "a/b.txt" against "a/B.log"
    // gives ".txt".
    if (stem == referenceStem && EqualNoCase(path, reference, stem))
        return extension;
    const char* name = FindFileName(path);
    if (name == path)
        return path;
    const int folder = static_cast<int>(name - path);
    const int referenceFolder = static_cast<int>(FindFileName(reference) - reference);
    // The folder part includes its separator; "a/b.txt" against "A/c.txt" gives "b.txt".
    if (folder == referenceFolder && EqualNoCase(path, reference, folder))
        return name;
    return path;
}
