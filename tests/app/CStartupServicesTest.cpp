// CStartupServices: every seam of the program is registered by the application's own start-up
// (or by the window layer's back end).
#include "AppTestSupport.h"

#include "app/CStartupServices.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;
using ERegistrar = CStartupServices::ERegistrar;

/// Starts the program headless as it starts for real, with nothing registered by the test.
class CStartupServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_folder = MakeTestFolder("startup-services");
    }
    void TearDown() override
    {
        Stop();
        m_host.Uninstall();
        fs::remove_all(m_folder);
    }
    void Start()
    {
        // The program's main starts the window layer's back end before the application.
        m_host.Install();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    void Stop()
    {
        if (!m_app)
            return;
        m_app->ExitInstance();
        m_app.reset();
    }

    CHeadlessHost m_host;
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
};

} // namespace

TEST_F(CStartupServicesTest, TheTableNamesEachSeamOnceWithItsRegistrar)
{
    std::set<std::string> names;
    for (const CStartupServices::TSeam& seam : CStartupServices::GetSeams())
    {
        SCOPED_TRACE(seam.name);
        EXPECT_TRUE(names.insert(seam.name).second) << "listed twice";
        ASSERT_NE(seam.isRegistered, nullptr);
        // Only the application's rows register through the table; a seam with an
        // implementation names it, and one without has nothing to register.
        EXPECT_EQ(seam.install != nullptr, seam.registrar == ERegistrar::Application);
        EXPECT_EQ(seam.implementer != nullptr, seam.registrar != ERegistrar::Nobody);
    }
}

TEST_F(CStartupServicesTest, StartUpRegistersEverySeamThatHasAnImplementation)
{
    const auto seams = CStartupServices::GetSeams();
    // Nothing stands registered before the program starts: what is registered afterwards is
    // the program's own doing.
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        EXPECT_FALSE(seam.isRegistered());
    }

    Start();
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        // A seam the table says nobody implements must really have nobody: a new
        // implementation belongs in the table, registered by the application.
        EXPECT_EQ(seam.isRegistered(), seam.registrar != ERegistrar::Nobody);
    }

    // The application's end puts back what stood before it.
    Stop();
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        EXPECT_EQ(seam.isRegistered(), seam.registrar == ERegistrar::WindowLayer);
    }
}
