// The import window in STEP mode on the real converter library: an assembly of three boxes
// comes in as three bodies named after the file and numbered from 0, in millimetres; a
// confirmed Cancel after the first part keeps that part and says the file was not imported;
// a window without the converter does nothing.
#include "tests/external/tarrow/StepReadBack.h"
#include "tests/external/tarrow/TarrowLibrary.h"

#include "exchange/model/CStlImportWnd.h"
#include "exchange/model/CTarrowConverter.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace tarrowtest;

namespace
{
class StepImportWindowTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        doc.InitNewDocument();
        m_dir = m_temp.Path();
        m_step = m_dir / "three.step";
        ASSERT_TRUE(WriteBoxesStep(m_step, {{{0, 0, 0}, {10, 10, 10}},
                                            {{20, 0, 0}, {5, 5, 5}},
                                            {{40, 0, 0}, {2, 2, 2}}}));
        m_converter.SetLibrary(&Library());
        m_window.SetConverter(&m_converter);
        m_window.SetTempFolder(CString(m_dir.c_str()));
        ASSERT_TRUE(m_window.CreateImportWnd(&doc, nullptr));
        m_window.SetImportMode(CStlImportWnd::kModeStep);
    }
    void TearDown() override
    {
        m_window.SetImportMode(CStlImportWnd::kModeStl);
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        m_host.Uninstall();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    CHeadlessHost m_host;
    CSorvikDoc doc;
    TempFolder m_temp{"step_window"};
    fs::path m_dir;
    fs::path m_step;
    CTarrowConverter m_converter;
    CStlImportWnd m_window;
};
} // namespace

TEST_F(StepImportWindowTest, ThreePartsBecomeThreeBodiesInMillimetres)
{
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            EXPECT_FALSE(request.multiSelect);
            request.paths.emplace_back(m_step.c_str());
            return true;
        });
    m_window.SendMessage(WM_COMMAND, ID_TBSTL_OPENFILE, 0);
    const auto& bodies = m_window.GetBodies();
    ASSERT_EQ(bodies.size(), 4u);
    const double corners[3] = {0.0, 20.0, 40.0};
    const double sizes[3] = {10.0, 5.0, 2.0};
    for (int i = 0; i < 3; ++i)
    {
        const CStlObject& body = *bodies[static_cast<std::size_t>(i + 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(body.m_name.GetString()), "three.step-" + std::to_string(i));
        EXPECT_NEAR(body.m_min[0], corners[i], 1e-3);
        EXPECT_NEAR(body.m_max[0] - body.m_min[0], sizes[i], 1e-3);
        EXPECT_NEAR(body.m_max[2] - body.m_min[2], sizes[i], 1e-3);
        // The shapes are recognised as they are after an STL Open.
        EXPECT_EQ(body.m_importType, kStlSolidBlock);
        EXPECT_EQ(m_window.GetTree().GetItemText(m_window.FindItem(&body)), body.m_name);
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(m_window.IsWindowEnabled());
    EXPECT_NE(std::string(m_window.GetStatusText().GetString()).find("Max{42; 10; 10}"),
              std::string::npos)
        << m_window.GetStatusText().GetString();
}

TEST_F(StepImportWindowTest, CancelAfterTheFirstPartKeepsThatPart)
{
    // The "Please Wait..." dialog: once the first part has been handed over, Cancel, and Yes
    // to the question.
    m_host.OnModal(
        [&](CDialog& legend)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (m_window.GetPendingStepParts() < 1 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(m_window.IsWindowEnabled());
            m_host.AnswerMessageBox(IDYES);
            CHeadlessHost::Click(legend, IDCANCEL);
            EXPECT_TRUE(m_window.IsStepConversionCancelled());
        });
    EXPECT_TRUE(m_window.ConvertStepFile(CString(m_step.c_str())));
    ASSERT_EQ(m_window.GetBodies().size(), 2u);
    EXPECT_EQ(std::string(m_window.GetBodies()[1]->m_name.GetString()), "three.step-0");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure?",
                                                    "Unable to import STEP file three.step."}));
    EXPECT_TRUE(m_window.IsWindowEnabled());
}

TEST_F(StepImportWindowTest, WithoutTheConverterNothingHappens)
{
    m_window.SetConverter(nullptr);
    EXPECT_FALSE(m_window.ConvertStepFile(CString(m_step.c_str())));
    CTarrowConverter unloaded;
    m_window.SetConverter(&unloaded);
    EXPECT_FALSE(m_window.ConvertStepFile(CString(m_step.c_str())));
    EXPECT_EQ(m_window.GetBodies().size(), 1u);
    EXPECT_TRUE(Messages().empty());
}
