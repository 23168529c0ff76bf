// CSharedLibrary: a library opened by name, its functions found and called, and the clear
// failures of a missing library or function, which callers turn into their own messages.
#include "platform/CSharedLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace
{
// The C library's own file, always loaded: opening it again only counts a reference.
constexpr const char* kCLibrary = "libc.so.6";

struct TCApi
{
    decltype(&::getpid) getpid;
};
} // namespace

TEST(CSharedLibraryTest, FunctionsOfAnOpenLibraryAreCalled)
{
    const TSharedLibraryApi<TCApi> c(kCLibrary, [](CSharedLibrary& library, TCApi& api)
                                     { return library.Resolve(api.getpid, "getpid"); });
    ASSERT_NE(c.Get(), nullptr) << c.GetError();
    EXPECT_EQ(c.Get()->getpid(), ::getpid());
    EXPECT_TRUE(c.GetError().empty());
}

TEST(CSharedLibraryTest, MissingLibraryOrFunctionTellsWhich)
{
    {
        CSharedLibrary missing("libsorvik_no_such_library.so.7");
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_NE(missing.GetError().find("libsorvik_no_such_library.so.7"), std::string::npos)
            << missing.GetError();
        EXPECT_EQ(missing.FindSymbol("getpid"), nullptr);
    }
    {
        CSharedLibrary c(kCLibrary);
        ASSERT_TRUE(c.IsOpen()) << c.GetError();
        void (*function)() = nullptr;
        EXPECT_FALSE(c.Resolve(function, "sorvik_no_such_function"));
        EXPECT_NE(c.GetError().find("sorvik_no_such_function"), std::string::npos) << c.GetError();
    }
    // A table with one function missing is no table: the caller gets nullptr and the reason,
    // never a table with a null member.
    const TSharedLibraryApi<TCApi> partial(
        kCLibrary, [](CSharedLibrary& library, TCApi& api)
        { return library.Resolve(api.getpid, "sorvik_no_such_function"); });
    EXPECT_EQ(partial.Get(), nullptr);
    EXPECT_NE(partial.GetError().find(kCLibrary), std::string::npos) << partial.GetError();
    EXPECT_NE(partial.GetError().find("sorvik_no_such_function"), std::string::npos)
        << partial.GetError();
}

TEST(CSharedLibraryTest, ProgramFolderHoldsTheRunningProgram)
{
    const std::filesystem::path folder = CSharedLibrary::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::equivalent(folder / "platform_tests",
                                            std::filesystem::read_symlink("/proc/self/exe")));
}
