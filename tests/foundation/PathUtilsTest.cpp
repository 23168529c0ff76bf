// Path helpers: extension and name search, roots, the element kinds of parsed paths, and the
// conversions between absolute and relative paths, with Windows-written paths (backslashes,
// drive letters, servers) as well as this system's own.
#include "foundation/PathUtils.h"

#include "foundation/CParsedPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A parsed path as text: each element as kind:text.
std::string Describe(const CParsedPath& parsed)
{
    std::string out;
    for (const TPathElement& e : parsed)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(e.kind) + ":" + std::string(e.text, e.length);
    }
    return out;
}

/// A path of `count` elements: count - 1 folders and a file name.
std::string PathOf(int count)
{
    std::string path;
    for (int i = 1; i < count; ++i)
        path += "d" + std::to_string(i) + "/";
    return path + "f.txt";
}

/// A processor that takes a given number of elements and refuses the next.
class CRefusingProcessor final : public IPathElementProcessor
{
public:
    explicit CRefusingProcessor(int take) : m_take(take) {}
    bool AddElement(EPathElementKind, const char*, std::uint16_t) override
    {
        return m_seen++ < m_take;
    }
    int m_seen = 0;

private:
    int m_take;
};
} // namespace

TEST(PathUtilsTest, FindFileExtensionLooksOnlyAtTheLastElement)
{
    struct Case
    {
        const char* path;
        const char* extension;
    };
    const Case cases[] = {
        {"archive.tar.gz", ".gz"},
        {"folder.old\\readme", ""},
        {"folder.old/readme", ""},
        {".profile", ".profile"},
        {"home/.profile", ".profile"},
        {"", ""},
        {"x", ""},
        {"name.", "."},
        {"dir.d/", ""},
        {"C:x", ""},
        {"C:.hcc", ".hcc"},
        // A colon is part of a name here, not a drive.
        {"/runs/12:30.hcc", ".hcc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const char* found = FindFileExtension(c.path);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found, c.extension);
        EXPECT_GE(found, c.path);
        EXPECT_LE(found, c.path + std::char_traits<char>::length(c.path));
    }
    EXPECT_EQ(FindFileExtension(nullptr), nullptr);
}

TEST(PathUtilsTest, FindFileNameAndServerPrefix)
{
    struct Case
    {
        const char* path;
        const char* name;
        int uncPrefix;
    };
    const Case cases[] = {
        {"/a/b/model.hcc", "model.hcc", 0},
        {"C:\\a\\model.hcc", "model.hcc", 0},
        {"C:model.hcc", "model.hcc", 0},
        {"model.hcc", "model.hcc", 0},
        {"/a/b/", "", 0},
        {"runs/12:30.hcc", "12:30.hcc", 0},
        {"\\\\srv\\share\\f", "f", 6},
        {"//server/", "", 9},
        {"//server", "server", 0},
        {"///x", "x", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(FindFileName(c.path), c.name);
        EXPECT_EQ(GetUncPrefixLength(c.path), c.uncPrefix);
    }
}

TEST(PathUtilsTest, GetPathRootOfEachKindOfPath)
{
    struct Case
    {
        const char* path;
        bool hasRoot;
        const char* root;
    };
    const Case cases[] = {
        {"\\\\srv\\share\\dir\\f", true, "//srv/share/"},
        {"//srv/share", true, "//srv/share/"},
        {"/dir/f", true, "/"},
        {"\\dir\\f", true, "/"},
        {"/", true, "/"},
        {"C:\\proj\\m.hcc", true, "C:/"},
        {"d:m.hcc", true, "d:/"},
        {"proj/m.hcc", false, "untouched"},
        {"", false, "untouched"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        CString root = "untouched";
        EXPECT_EQ(GetPathRoot(c.path, root), c.hasRoot);
        EXPECT_EQ(root, c.root);
    }
}

TEST(PathUtilsTest, ParsePathGivesEachElementItsKind)
{
    struct Case
    {
        const char* path;
        bool parses;
        const char* elements;
    };
    const Case cases[] = {
        {"C:\\a\\.\\..\\f.txt", true, "2:C 4:a 5:. 6:.. 7:f.txt"},
        {"C:f.txt", true, "1:C 7:f.txt"},
        {"\\\\srv\\share\\f", true, "0:srv 4:share 7:f"},
        {"/home/user/", true, "3: 4:home 4:user"},
        {"rel/x", true, "4:rel 7:x"},
        {"..", true, "7:.."},
        {"", true, ""},
        {"/", true, "3:"},
        {"a//b", false, ""},
        {"/a/b//", false, ""},
        // Two separators without a server name and separator after them are no server.
        {"//srv", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        CParsedPath parsed;
        EXPECT_EQ(ParsePath(c.path, parsed), c.parses);
        if (c.parses)
        {
            EXPECT_EQ(Describe(parsed), c.elements);
        }
    }
}

TEST(PathUtilsTest, ParsePathStopsAtTheLimits)
{
    CParsedPath full;
    EXPECT_TRUE(ParsePath(PathOf(CParsedPath::kMaxElements).c_str(), full));
    EXPECT_EQ(full.GetCount(), CParsedPath::kMaxElements);
    CParsedPath over;
    EXPECT_FALSE(ParsePath(PathOf(CParsedPath::kMaxElements + 1).c_str(), over));

    // Element lengths are 16-bit: a longer name is refused rather than cut short.
    CParsedPath longName;
    EXPECT_TRUE(ParsePath(("/" + std::string(65535, 'n')).c_str(), longName));
    EXPECT_EQ(longName.GetLast().length, 65535);
    EXPECT_FALSE(ParsePath(("/" + std::string(65536, 'n')).c_str(), longName));

    CRefusingProcessor refusing(2);
    EXPECT_FALSE(ParsePath("/a/b/c", refusing));
    EXPECT_EQ(refusing.m_seen, 3);
}

TEST(PathUtilsTest, ComposePathWritesWholeElementsOnly)
{
    CParsedPath parsed;
    ASSERT_TRUE(ParsePath("\\\\srv\\d\\.\\..\\f", parsed));
    char buffer[32];
    char* pos = buffer;
    ASSERT_TRUE(ComposePath(parsed.begin(), parsed.end(), pos, buffer + sizeof buffer));
    EXPECT_STREQ(buffer, "//srv/d/./../f");
    EXPECT_EQ(pos, buffer + 14);

    // "//srv/" fits in 8 bytes, "d/" does not: the text stops before it.
    char small[8];
    pos = small;
    EXPECT_FALSE(ComposePath(parsed.begin(), parsed.end(), pos, small + sizeof small));
    EXPECT_STREQ(small, "//srv/");
    // Exactly the text and its NUL fit; one byte less does not.
    char exact[15];
    pos = exact;
    EXPECT_TRUE(ComposePath(parsed.begin(), parsed.end(), pos, exact + 15));
    pos = exact;
    EXPECT_FALSE(ComposePath(parsed.begin(), parsed.end(), pos, exact + 14));
}

TEST(PathUtilsTest, MakeRelativePath)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool converts;
        const char* relative;
    };
    const Case cases[] = {
        {"C:\\a\\b\\c\\x.txt", "C:\\a\\b\\project.hcc", true, "c/x.txt"},
        {"C:\\a\\x.txt", "C:\\a\\b\\c\\", true, "../../x.txt"},
        {"D:\\x.txt", "C:\\a\\", true, "D:/x.txt"},
        // Drive letters ignore case; names do not.
        {"C:\\a\\x.txt", "c:\\a\\f", true, "x.txt"},
        {"C:\\A\\x.txt", "c:\\a\\f", true, "../A/x.txt"},
        {"/home/u/proj/img/t.bmp", "/home/u/proj/m.hcc", true, "img/t.bmp"},
        {"/home/u/lib/t.bmp", "/home/u/proj/models/m.hcc", true, "../../lib/t.bmp"},
        {"/A/x.txt", "/a/f", true, "../A/x.txt"},
        {"/home/u/m.hcc", "/home/u/m.hcc", true, ""},
        // The path ends first: one "../" per folder of the base beyond it.
        {"/home/", "/home/u/proj/m.hcc", true, "../../"},
        {"//srv/share/x", "/home/u/", true, "//srv/share/x"},
        {"rel/x", "/home/u/", true, "rel/x"},
        {"/a//x", "/a/", false, ""},
        {"/a/x", "/a//", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " from " + c.base);
        char buffer[260] = "old";
        EXPECT_EQ(MakeRelativePath(c.path, c.base, buffer, sizeof buffer), c.converts);
        if (c.converts)
        {
            EXPECT_STREQ(buffer, c.relative);
        }
    }
}

TEST(PathUtilsTest, MakeAbsolutePath)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool converts;
        const char* absolute;
    };
    const Case cases[] = {
        {"..\\img\\t.bmp", "C:\\proj\\models\\m.hcc", true, "C:/proj/img/t.bmp"},
        {"C:\\proj\\.\\x", "/home/u/", true, "C:/proj/./x"},
        {"\\\\srv\\share\\x", "/home/u/", true, "//srv/share/x"},
        {"/abs/x", "/home/u/", true, "/abs/x"},
        {"img/./t.bmp", "/home/u/proj/m.hcc", true, "/home/u/proj/img/t.bmp"},
        {"img/t.bmp", "/home/u/proj/", true, "/home/u/proj/img/t.bmp"},
        {"sub/", "/home/u/m.hcc", true, "/home/u/sub/"},
        {"", "/home/u/m.hcc", true, ""},
        // ".." never climbs above the root.
        {"../../../x", "/a/f", true, "/x"},
        {"../x", "/f", true, "/x"},
        {"..\\..\\x", "C:\\a\\", true, "C:/x"},
        // The share belongs to a network path's root.
        {"../../x", "//srv/share/f", true, "//srv/share/x"},
        // Against a relative base the extra ".." stay.
        {"../x", "a/f", true, "x"},
        {"../../x", "a/f", true, "../x"},
        {"../x", "C:f", true, "C:../x"},
        // A final "." or ".." moves like the folder forms.
        {"..", "/a/b/f", true, "/a/"},
        {"sub/.", "/a/f", true, "/a/sub/"},
        {"a//x", "/home/", false, ""},
        {"x", "/home//u/", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " from " + c.base);
        char buffer[260] = "old";
        EXPECT_EQ(MakeAbsolutePath(c.path, c.base, buffer, sizeof buffer), c.converts);
        if (c.converts)
        {
            EXPECT_STREQ(buffer, c.absolute);
        }
    }
}

TEST(PathUtilsTest, ConversionsRefuseWhatDoesNotFit)
{
    // The result and its NUL fit exactly; one byte less fails.
    const std::string absolute = "/home/u/proj/img/t.bmp";
    std::vector<char> buffer(absolute.size() + 1);
    EXPECT_TRUE(MakeAbsolutePath("img/t.bmp", "/home/u/proj/", buffer.data(), buffer.size()));
    EXPECT_EQ(std::string(buffer.data()), absolute);
    EXPECT_FALSE(MakeAbsolutePath("img/t.bmp", "/home/u/proj/", buffer.data(), buffer.size() - 1));

    char relative[9];
    EXPECT_TRUE(MakeRelativePath("/a/x.txt", "/a/b/", relative, sizeof relative));
    EXPECT_STREQ(relative, "../x.txt");
    EXPECT_FALSE(MakeRelativePath("/a/x.txt", "/a/b/", relative, sizeof relative - 1));
    // The "../" themselves do not fit: what is left is still a terminated text.
    char tooSmall[5];
    EXPECT_FALSE(MakeRelativePath("/a/x.txt", "/a/b/c/", tooSmall, sizeof tooSmall));
    EXPECT_STREQ(tooSmall, "../");
    EXPECT_FALSE(MakeRelativePath("/a/x.txt", "/a/", tooSmall, 0));

    // More than 32 elements after appending to the base.
    const std::string deepBase = "/" + PathOf(31);
    char out[512];
    EXPECT_TRUE(MakeAbsolutePath("x", deepBase.c_str(), out, sizeof out));
    EXPECT_FALSE(MakeAbsolutePath("y/x", deepBase.c_str(), out, sizeof out));
}
