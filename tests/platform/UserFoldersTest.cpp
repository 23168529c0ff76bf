// User folders: the XDG variable wins when set and not empty, else the usual name under
// $HOME, else nothing; each folder has its own variable and name.
#include "platform/UserFolders.h"
#include "tests/platform/CScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Each row gives one value for the XDG variable and one for HOME, and the loop applies it to the
// documents folder and then to the downloads folder. The environment is process-wide, so it is
// changed through scoped objects that live just as long as the check that needs them.
struct TFolderCase
{
    const char* xdg;  ///< null: not set
    const char* home; ///< null: not set
    const char* expectedDocuments;
    const char* expectedDownloads;
};
} // namespace

TEST(UserFoldersTest, VariableElseHomeElseNothing)
{
    // An empty variable counts as unset, for HOME too. An XDG value is returned as it stands, even
    // a relative one, and needs no HOME.
    const TFolderCase cases[] = {
        {"/data/mine", "/home/u", "/data/mine", "/data/mine"},
        {"relative/too", "/home/u", "relative/too", "relative/too"},
        {"", "/home/u", "/home/u/Documents", "/home/u/Downloads"},
        {nullptr, "/home/u", "/home/u/Documents", "/home/u/Downloads"},
        {"/data/mine", nullptr, "/data/mine", "/data/mine"},
        {nullptr, "", "", ""},
        {nullptr, nullptr, "", ""},
    };
    for (const TFolderCase& c : cases)
    {
        // Null is replaced before it reaches std::string, which cannot be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        const CScopedEnvironment home("HOME", c.home);
        {
            const CScopedEnvironment documents("XDG_DOCUMENTS_DIR", c.xdg);
            // Unset explicitly, so that a value from the surrounding session plays no part.
            const CScopedEnvironment downloads("XDG_DOWNLOAD_DIR", nullptr);
            EXPECT_EQ(GetUserFolder(EUserFolder::Documents).string(), c.expectedDocuments);
        }
        {
            const CScopedEnvironment documents("XDG_DOCUMENTS_DIR", nullptr);
            const CScopedEnvironment downloads("XDG_DOWNLOAD_DIR", c.xdg);
            EXPECT_EQ(GetUserFolder(EUserFolder::Downloads).string(), c.expectedDownloads);
        }
    }
}

// With all three variables set at once to different values, a mix-up shows in the result.
TEST(UserFoldersTest, EachFolderReadsOnlyItsOwnVariable)
{
    const CScopedEnvironment home("HOME", "/home/u");
    const CScopedEnvironment documents("XDG_DOCUMENTS_DIR", "/docs");
    const CScopedEnvironment downloads("XDG_DOWNLOAD_DIR", "/loads");
    EXPECT_EQ(GetUserFolder(EUserFolder::Documents), "/docs");
    EXPECT_EQ(GetUserFolder(EUserFolder::Downloads), "/loads");
}
