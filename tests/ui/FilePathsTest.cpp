// Deriving file names: extension changes, resolving and relating paths with either separator,
// completing partial names, and the distinct tail of a path next to another.
#include "ui/FilePaths.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Four table-driven tests, each feeding literal paths through one of the path functions; the
// absolute path test also covers the way back with GetRelativePath and very long paths. The
// functions work on strings alone here: the expected values come from the text of the arguments.
// No state passes between the tests. SCOPED_TRACE names the input of the row that failed, because
// the loops carry on after a failed EXPECT.
TEST(FilePathsTest, ChangeFileExtension)
{
    const struct
    {
        // The extension is passed without its dot. A dot in a folder name does not count, so
        // "/work/v1.2/case" gains ".txt" at its end, and "case.tar.gz" loses just its last part.
        const char *path, *extension, *expected;
    } cases[] = {
        {"/work/case.hcc", "log", "/work/case.log"},
        {"/work/case", "txt", "/work/case.txt"},
        {"/work/v1.2/case", "txt", "/work/v1.2/case.txt"},
        {"C:\\Models\\v1.2\\fan", "scf", "C:\\Models\\v1.2\\fan.scf"},
        {"/work/case.tar.gz", "zip", "/work/case.tar.zip"},
        {"", "hcc", ".hcc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ChangeFileExtension(c.path, c.extension), c.expected);
    }
}

TEST(FilePathsTest, AbsoluteAndRelativePaths)
{
    const struct
    {
        // The base names a file, whose last part is dropped before joining; "/work/" ends in a
        // separator and so stands for the folder itself.
        const char *relative, *base, *expected;
    } cases[] = {
        {"power.csv", "/home/ann/models/case.hcc", "/home/ann/models/power.csv"},
        {"../lib/parts.lib", "/media/ann/usb/models/case.hcc", "/media/ann/usb/lib/parts.lib"},
        {"./a/./b.txt", "/work/", "/work/a/b.txt"},
        {"sub\\power.csv", "/work/case.hcc", "/work/sub/power.csv"},
        {"/mnt/data/x.csv", "/work/case.hcc", "/mnt/data/x.csv"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(GetAbsolutePath(c.relative, c.base), c.expected);
    }
    EXPECT_EQ(GetRelativePath("/media/ann/usb/lib/parts.lib", "/media/ann/usb/models/case.hcc"),
              "../lib/parts.lib");
    EXPECT_EQ(GetRelativePath("/work/power.csv", "/work/case.hcc"), "power.csv");
    // Mounted folders nest deeper than 260 characters.
    const std::string deep = "/mnt/" + std::string(300, 'd') + "/case.hcc";
    EXPECT_EQ(GetAbsolutePath("power.csv", deep.c_str()),
              ("/mnt/" + std::string(300, 'd') + "/power.csv").c_str());
    // This base is already kMaxResolvedPath + 2 characters long, and the result is an empty
    // string, not a shortened path.
    const std::string tooLong = "/" + std::string(kMaxResolvedPath, 'x') + "/";
    EXPECT_EQ(GetAbsolutePath("a.txt", tooLong.c_str()), "");
}

TEST(FilePathsTest, CompletePath)
{
    const struct
    {
        // An empty partial takes the whole reference, a leading dot swaps the extension, a bare
        // name takes the folder, and a partial with a separator stays as it is.
        const char *partial, *reference, *expected;
    } cases[] = {
        {"", "/work/case.hcc", "/work/case.hcc"},
        {".log", "/work/case.hcc", "/work/case.log"},
        {".log", "/work/case", "/work/case.log"},
        {"report.htm", "/work/case.hcc", "/work/report.htm"},
        {"report.htm", "C:\\Work\\case.hcc", "C:\\Work\\report.htm"},
        {"out/report.htm", "/work/case.hcc", "out/report.htm"},
        {"/abs/report.htm", "/work/case.hcc", "/abs/report.htm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.partial);
        EXPECT_EQ(CompletePath(c.partial, c.reference), c.expected);
    }
}

TEST(FilePathsTest, DistinctPathTail)
{
    const struct
    {
        const char *path, *reference, *expected;
    } cases[] = {
        {"/work/case.hcc", "/work/case.hcc", ""},
        {"/Work/Case.HCC", "/work/case.hcc", ""},
        {"/work/case.log", "/work/case.hcc", ".log"},
        {"/work/CASE.log", "/work/case", ".log"},
        {"/work/other.hcc", "/work/case.hcc", "other.hcc"},
        {"/elsewhere/case.log", "/work/case.hcc", "/elsewhere/case.log"},
        {"/work2/case.log", "/work/case.hcc", "/work2/case.log"},
        {".profile", "/work/case.hcc", ".profile"},
        {"case.log", "/work/case.hcc", "case.log"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const char* tail = GetDistinctPathTail(c.path, c.reference);
        // The tail is compared with the start of the path as a pointer, which also stops a null
        // result from reaching the string comparison.
        ASSERT_GE(tail, c.path);
        EXPECT_STREQ(tail, c.expected);
    }
}
} // namespace
