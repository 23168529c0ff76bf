// CAppObj and the support package: the program log gathered over several sessions of a
// project ends up whole and in order in "<title>-support.zip" beside it, with the system
// report and numbered project copies; a package that cannot be written keeps the log beside
// the project (and says so once) until it can; an untitled project packs nothing.
#include "AppTestSupport.h"

#include "app/SystemReport.h"

#include "document/CSorvikDoc.h"
#include "document/IProgramLog.h"

#include "platform/CScriptedUiService.h"
#include "platform/IUiService.h"

#include "tests/app/SupportZipTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

class CAppObjSupportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        m_work = m_folder / "work";
        fs::create_directories(m_work);
        m_projectPath = m_work / "Fan.hcc";
        m_package = m_work / "Fan-support.zip";
    }
    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
    }

    CSorvikDoc& StartSession()
    {
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        EXPECT_TRUE(m_app->InitInstance());
        return *m_app->GetDocument();
    }
    void EndSession()
    {
        m_app->GetDocument()->CloseDocument();
        m_app->ExitInstance();
        m_app.reset();
    }

    std::vector<std::string> Entries() const { return ReadSupportZipEntries(m_package); }
    std::string EntryText(const std::string& name) const
    {
        return ReadSupportZipEntry(m_package, m_folder / "out", name);
    }
    // The texts of the log's lines, each checked for its local-time stamp and tab.
    static std::vector<std::string> LogTexts(const std::string& log)
    {
        static const std::regex line(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\t([^\n]*)\n)");
        std::vector<std::string> texts;
        std::size_t covered = 0;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line);
             it != std::sregex_iterator(); ++it)
        {
            EXPECT_EQ(static_cast<std::size_t>(it->position()), covered);
            covered += static_cast<std::size_t>(it->length());
            texts.push_back((*it)[2]);
        }
        EXPECT_EQ(covered, log.size());
        return texts;
    }

    TempFolder m_testFolder{"app-support"};
    fs::path m_folder;
    fs::path m_work;
    fs::path m_projectPath;
    fs::path m_package;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CAppObjSupportTest, LogLinesOfEverySessionStayInOrder)
{
    // A package left by an earlier project of the same name is not continued.
    WriteTextFile(m_package, "an earlier project's package");

    CSorvikDoc& first = StartSession();
    EXPECT_EQ(&TRegistry<IProgramLog>::Get(), static_cast<IProgramLog*>(&m_app->GetProgramLog()));
    ASSERT_TRUE(first.DoSave(m_projectPath.c_str()));
    EXPECT_FALSE(fs::exists(m_package));
    m_app->GetProgramLog().AppendSessionLog("one");
    m_app->GetProgramLog().AppendSessionLog("two");
    EndSession();
    EXPECT_FALSE(TRegistry<IProgramLog>::IsRegistered());
    EXPECT_FALSE(fs::exists(m_work / "Fan.log"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Fan.log", "support.csi"}));

    CSorvikDoc& second = StartSession();
    ASSERT_TRUE(second.OpenDocumentFile(m_projectPath.c_str()));
    m_app->GetProgramLog().AppendSessionLog("three");
    // The solver run's copies of the project: one at the start, one at the end.
    const fs::path copy = fs::path(m_app->GetTempFolder().GetString()) / "Fan.hcc";
    fs::copy_file(m_projectPath, copy);
    m_app->GetProgramLog().UpdateSupportPackage(copy.c_str(), true);
    m_app->GetProgramLog().AppendSessionLog("four");
    m_app->GetProgramLog().UpdateSupportPackage(copy.c_str(), true);
    EndSession();

    EXPECT_FALSE(fs::exists(m_work / "Fan.log"));
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"Fan.log", "support.csi", "Fan.hcc", "Fan-2.hcc"}));
    const std::string opened = "The document '" + m_work.string() + "//Fan' was opened.";
    EXPECT_EQ(LogTexts(EntryText("Fan.log")),
              (std::vector<std::string>{"one", "two", opened, "three", "four"}));
    EXPECT_EQ(EntryText("Fan-2.hcc"), ReadTextFile(m_projectPath));

    std::string report = EntryText("support.csi");
    ScrambleSupportBytes(report);
    EXPECT_EQ(report.substr(0, 5), "CSI\n\n");
    EXPECT_NE(report.find("\nPre-processor version:\t"), std::string::npos);
    EXPECT_NE(report.find("\nTotal number of commands: "), std::string::npos);
}

TEST_F(CAppObjSupportTest, DamagedPackageKeepsTheLogBesideTheProject)
{
    CSorvikDoc& document = StartSession();
    ASSERT_TRUE(document.DoSave(m_projectPath.c_str()));
    const std::string damaged = "PK\x03\x04 damaged beyond repair";
    WriteTextFile(m_package, damaged);

    m_app->GetProgramLog().AppendSessionLog("a");
    m_app->GetProgramLog().StoreSessionLog();
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    const CString& text = m_ui.GetBoxes()[0].text;
    EXPECT_NE(text.Find(m_package.c_str()), -1);
    EXPECT_NE(text.Find((m_work / "Fan.log").c_str()), -1);
    EXPECT_EQ(ReadTextFile(m_package), damaged);
    EXPECT_EQ(LogTexts(ReadTextFile(m_work / "Fan.log")), (std::vector<std::string>{"a"}));

    // Told once; the file beside the project is continued, not replaced.
    m_app->GetProgramLog().AppendSessionLog("b");
    m_app->GetProgramLog().StoreSessionLog();
    EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(LogTexts(ReadTextFile(m_work / "Fan.log")), (std::vector<std::string>{"a", "b"}));

    // Once the package can be written, the kept lines go into it and leave the disk.
    fs::remove(m_package);
    m_app->GetProgramLog().AppendSessionLog("c");
    m_app->GetProgramLog().StoreSessionLog();
    EXPECT_FALSE(fs::exists(m_work / "Fan.log"));
    EXPECT_TRUE(m_app->GetProgramLog().GetSessionLog().GetText().IsEmpty());
    EXPECT_EQ(LogTexts(EntryText("Fan.log")), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CAppObjSupportTest, UnreadableFolderKeepsTheLinesInMemory)
{
    CSorvikDoc& document = StartSession();
    ASSERT_TRUE(document.DoSave(m_projectPath.c_str()));
    // The log file's name is taken by a folder: neither the log nor the package can be made.
    fs::create_directories(m_work / "Fan.log");
    m_app->GetProgramLog().AppendSessionLog("kept");
    m_app->GetProgramLog().StoreSessionLog();
    EXPECT_NE(m_app->GetProgramLog().GetSessionLog().GetText().Find("\tkept\n"), -1);
    fs::remove(m_work / "Fan.log");
    m_app->GetProgramLog().StoreSessionLog();
    EXPECT_EQ(LogTexts(EntryText("Fan.log")), (std::vector<std::string>{"kept"}));
}

TEST_F(CAppObjSupportTest, UntitledProjectPacksNothing)
{
    StartSession();
    m_app->GetProgramLog().AppendSessionLog("untitled work");
    EXPECT_FALSE(m_app->GetProgramLog().AddToSupportZip(m_projectPath.c_str(), false));
    m_app->GetProgramLog().StoreSessionLog();
    m_app->GetProgramLog().UpdateSupportPackage(m_projectPath.c_str(), true);
    EXPECT_NE(m_app->GetProgramLog().GetSessionLog().GetText().Find("\tuntitled work\n"), -1);
    for (const auto& entry : fs::recursive_directory_iterator(m_folder))
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();
}

TEST_F(CAppObjSupportTest, StalePackageOnlyForProjectFiles)
{
    StartSession();
    const struct
    {
        const char* project;
        const char* package;
        bool deleted;
    } cases[] = {
        {"Fan.hcc", "Fan-support.zip", true},
        {"Box.HCC", "Box-support.zip", true},
        {"Pcb.hcb", "Pcb-support.zip", false},
        {"hcc", "-support.zip", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.project);
        WriteTextFile(m_work / c.package, "old");
        m_app->GetProgramLog().DeleteStaleSupportZip((m_work / c.project).c_str());
        EXPECT_EQ(fs::exists(m_work / c.package), !c.deleted);
    }
}
} // namespace
