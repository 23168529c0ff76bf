// User folders: the XDG variable wins when set and not empty, else the usual name under
// $HOME, else nothing; each folder has its own variable and name.
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
/// Sets or clears an environment variable and puts back its old value at the end.
class CEnvGuard
{
public:
    CEnvGuard(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_saved = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CEnvGuard()
    {
        if (m_saved)
            ::setenv(m_name, m_saved->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    CEnvGuard(const CEnvGuard&) = delete;
    CEnvGuard& operator=(const CEnvGuard&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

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
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        const CEnvGuard home("HOME", c.home);
        {
            const CEnvGuard documents("XDG_DOCUMENTS_DIR", c.xdg);
            const CEnvGuard downloads("XDG_DOWNLOAD_DIR", nullptr);
            EXPECT_EQ(GetUserFolder(EUserFolder::Documents).string(), c.expectedDocuments);
        }
        {
            const CEnvGuard documents("XDG_DOCUMENTS_DIR", nullptr);
            const CEnvGuard downloads("XDG_DOWNLOAD_DIR", c.xdg);
            EXPECT_EQ(GetUserFolder(EUserFolder::Downloads).string(), c.expectedDownloads);
        }
    }
}

TEST(UserFoldersTest, EachFolderReadsOnlyItsOwnVariable)
{
    const CEnvGuard home("HOME", "/home/u");
    const CEnvGuard documents("XDG_DOCUMENTS_DIR", "/docs");
    const CEnvGuard downloads("XDG_DOWNLOAD_DIR", "/loads");
    EXPECT_EQ(GetUserFolder(EUserFolder::Documents), "/docs");
    EXPECT_EQ(GetUserFolder(EUserFolder::Downloads), "/loads");
}
