// What the application cleans up after a copy that crashed, and where a crash report of this
// run would go: the private folders of copies that no longer run go at start; a report's copy
// goes beside the saved project, never into the folder the program happened to start in.
#include "THeadlessAppTest.h"

#include "app/CPrivateTempFolder.h"
#include "common/CrashReporting.h"

#include "document/CSorvikDoc.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class CAppObjCleanupTest : public THeadlessAppTest<>
{
protected:
    CAppObjCleanupTest() : THeadlessAppTest("app-cleanup") {}
};

TEST_F(CAppObjCleanupTest, AStartRemovesTheFoldersOfCopiesThatCrashed)
{
    // A copy that made its folder and died without its clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        auto* folder = new CPrivateTempFolder;
        std::_Exit(folder->Create(m_folder.c_str()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The next start leaves only its own folder (and the running test copy's).
    auto next = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    ASSERT_TRUE(next->InitInstance());
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(m_folder))
        if (entry.path().filename().string().rfind(CPrivateTempFolder::kPrefix, 0) == 0)
            folders.push_back(entry.path());
    EXPECT_EQ(folders.size(), 2u);
    for (const fs::path& folder : folders)
    {
        const std::string own = folder.string() + "/";
        EXPECT_TRUE(own == m_app->GetTempFolder().GetString() ||
                    own == next->GetTempFolder().GetString())
            << own;
    }
    next->ExitInstance();
}

TEST_F(CAppObjCleanupTest, CrashReportsGoBesideTheSavedProjectOnly)
{
    // An untitled project has no folder: a report stays in the user's data folder.
    m_app->OnIdle(0);
    EXPECT_EQ(GetCrashReportCopyFolder(), "");

    fs::create_directories(m_folder / "projects");
    const fs::path path = m_folder / "projects" / "Fan.hcc";
    ASSERT_TRUE(m_app->GetDocument()->DoSave(path.c_str()));
    m_app->OnIdle(0);
    EXPECT_EQ(GetCrashReportCopyFolder(), (m_folder / "projects").string() + "/");

    // A new project again has none.
    ASSERT_TRUE(m_app->GetDocument()->NewDocument());
    m_app->OnIdle(0);
    EXPECT_EQ(GetCrashReportCopyFolder(), "");
}
} // namespace
