// What the application's headless fixtures share: the program's string table, the headless
// window host, a folder of the test's own and the application started in it. A fixture adds
// its own set-up after this one's and takes its own down before.
#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

/// `App` is the application class started: CAppObj or a test's subclass of it.
template <class App = CAppObj> class THeadlessAppTest : public ::testing::Test
{
protected:
    /// `folderName` names the test's folder below the system's temporary folder.
    explicit THeadlessAppTest(const std::string& folderName) : m_testFolder(folderName) {}

    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
        m_app = std::make_unique<App>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    void TearDown() override
    {
        m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder;
    std::filesystem::path m_folder;
    std::unique_ptr<App> m_app;
};
