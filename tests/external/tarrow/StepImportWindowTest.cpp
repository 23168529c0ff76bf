// The import window in STEP mode on the real converter library: an assembly of three boxes
// comes in as three bodies named after the file and numbered from 0, in millimetres; a
// confirmed Cancel after the first part keeps that part and says the file was not imported;
// a window without the converter does nothing; a file the kernel crashes on is a failed import
// that names the file and leaves the model as it was; a converter that hangs, crashes or cannot
// start is a failure with its reason.
#include "tests/external/tarrow/StepReadBack.h"
#include "tests/external/tarrow/TarrowLibrary.h"

#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "foundation/CommandIds.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace tarrowtest;

namespace
{
/// A one-box file of the kernel's writer with one comma left out of its first SURFACE_CURVE
/// record (after the curve): the kernel reads it and then faults converting the edge loop.
bool WriteDamagedStep(const fs::path& path)
{
    // The box is written whole by the kernel first, so the file stays well formed apart from the
    // one character removed below.
    if (!WriteBoxesStep(path, {{{0, 0, 0}, {10, 10, 10}}}))
        return false;
    std::string text;
    {
        // The inner scope closes the input stream before the same path is opened again with trunc,
        // which empties it.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t record = text.find("SURFACE_CURVE('',#");
    if (record == std::string::npos)
        return false;
    // The searched text is 18 characters long, so the search starts on the first digit after '#'
    // and skips the comma inside the match. A record starting "SURFACE_CURVE('',#22,(" thus
    // becomes "SURFACE_CURVE('',#22(", and the two arguments run together.
    const std::size_t comma = text.find(',', record + 18);
    if (comma == std::string::npos)
        return false;
    text.erase(comma, 1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A STEP-mode import window on a headless host, with a fresh document and a three-box file in its
// own folder. Members are destroyed in reverse order, so the window goes before the converter,
// folder, document and host it was given; keep m_window last.
class StepImportWindowTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        // The host is installed before the window is created and, in TearDown, removed only after
        // the window is destroyed, so the window lives entirely on it.
        m_host.Install();
        doc.InitNewDocument();
        m_dir = m_temp.Path();
        m_step = m_dir / "three.step";
        // The boxes lie apart along x and differ in size (10, 5 and 2 mm), so a swapped, missing
        // or wrongly scaled part shows up in the corner and size checks.
        ASSERT_TRUE(WriteBoxesStep(
            m_step, {{{0, 0, 0}, {10, 10, 10}}, {{20, 0, 0}, {5, 5, 5}}, {{40, 0, 0}, {2, 2, 2}}}));
        m_converter.SetLibrary(&Library());
        m_window.SetConverter(&m_converter);
        m_window.SetTempFolder(CString(m_dir.c_str()));
        ASSERT_TRUE(m_window.CreateImportWnd(&doc, nullptr));
        m_window.SetImportMode(CStlImportWnd::kModeStep);
    }
    void TearDown() override
    {
        m_window.SetImportMode(CStlImportWnd::kModeStl);
        // TearDown also runs when an ASSERT in SetUp has failed, so there may be no window to
        // destroy.
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        m_host.Uninstall();
    }
    std::vector<std::string> Messages() const
    {
        // The texts come in the order the host recorded the boxes, and questions are included, so
        // comparing the whole list checks number and order as well as wording.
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

// This test goes through the toolbar command and the file dialog, where the other tests call
// ConvertStepFile directly. SendMessage returns only after the command is handled, so the bodies
// can be examined straight after it.
TEST_F(StepImportWindowTest, ThreePartsBecomeThreeBodiesInMillimetres)
{
    // The handler plays the user: it puts the path in the request, and returning true confirms the
    // dialog.
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            EXPECT_FALSE(request.multiSelect);
            request.paths.emplace_back(m_step.c_str());
            return true;
        });
    m_window.SendMessage(WM_COMMAND, ID_TBSTL_OPENFILE, 0);
    const auto& bodies = m_window.GetBodies();
    // The list holds one entry before any import, so three parts make four, and part i is at index
    // i + 1. For i = 1 that is bodies[2], named "three.step-1", starting at x = 20 and 5 mm wide.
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
    // The maximum spans all three parts: x = 40 + 2 from the last box, y and z = 10 from the
    // first.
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
            // The deadline keeps a conversion that never delivers a part from hanging the test.
            // Cancel is still clicked then, and the body count below fails.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (m_window.GetPendingStepParts() < 1 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(m_window.IsWindowEnabled());
            // The answer has to be in place before the click, because the question is asked and
            // answered within the Click call; the next line already expects the cancelled state.
            m_host.AnswerMessageBox(IDYES);
            CHeadlessHost::Click(legend, IDCANCEL);
            EXPECT_TRUE(m_window.IsStepConversionCancelled());
        });
    // The result is true although the import was cancelled: it tells that a conversion was run,
    // not that it succeeded. The outcome is in the messages.
    EXPECT_TRUE(m_window.ConvertStepFile(CString(m_step.c_str())));
    ASSERT_EQ(m_window.GetBodies().size(), 2u);
    EXPECT_EQ(std::string(m_window.GetBodies()[1]->m_name.GetString()), "three.step-0");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure?",
                                                    "Unable to import STEP file three.step."}));
    EXPECT_TRUE(m_window.IsWindowEnabled());
}

TEST_F(StepImportWindowTest, WithoutTheConverterNothingHappens)
{
    // Two cases count as having no converter: a null pointer, and a converter object that was
    // given no library. Both answer false without a message, and the body list keeps its single
    // initial entry.
    m_window.SetConverter(nullptr);
    EXPECT_FALSE(m_window.ConvertStepFile(CString(m_step.c_str())));
    CTarrowConverter unloaded;
    m_window.SetConverter(&unloaded);
    EXPECT_FALSE(m_window.ConvertStepFile(CString(m_step.c_str())));
    EXPECT_EQ(m_window.GetBodies().size(), 1u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StepImportWindowTest, FileTheKernelCrashesOnIsAFailedImportAndKeepsTheModel)
{
    CCompObj* kept = new CCompObj;
    kept->SetName("kept");
    doc.GetComponentsRoot()->AddChild(kept);
    // Building the tree may have marked the document as modified; clearing the flag here makes the
    // later check speak for the import alone.
    doc.SetModifiedFlag(FALSE);
    const fs::path damaged = m_dir / "damaged.step";
    ASSERT_TRUE(WriteDamagedStep(damaged));

    EXPECT_TRUE(m_window.ConvertStepFile(CString(damaged.c_str())));

    EXPECT_EQ(m_window.GetBodies().size(), 1u);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 yields 0 only if the message starts with this text. It stops after
    // "(SIG" so that the test does not depend on which signal the fault raises.
    EXPECT_EQ(messages[0].rfind("Unable to import STEP file damaged.step.\nThe STEP converter "
                                "ended on a fault (SIG",
                                0),
              0u)
        << messages[0];
    EXPECT_TRUE(m_window.IsWindowEnabled());
    ASSERT_EQ(doc.GetComponentsRoot()->GetChildCount(), 1);
    EXPECT_EQ(doc.GetComponentsRoot()->GetChild(0), kept);
    EXPECT_FALSE(doc.IsModified());
    // The converter's files are all gone; a sound file converts after it.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
        EXPECT_TRUE(entry.path() == m_step || entry.path() == damaged) << entry.path();
    // The same window and converter are used again, so a crash must leave neither of them
    // unusable: 1 initial entry + 3 parts = 4.
    EXPECT_TRUE(m_window.ConvertStepFile(CString(m_step.c_str())));
    EXPECT_EQ(m_window.GetBodies().size(), 4u);
}

TEST_F(StepImportWindowTest, ConverterThatHangsCrashesOrIsMissingFailsWithItsReason)
{
    // Small shell scripts take the place of the converter program, so each way of ending can be
    // produced at will. The unnamed stream is closed at the end of its statement, before the
    // script runs, and the owner needs execute permission for it to start.
    const auto script = [&](const char* name, const char* body)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return CString(path.c_str());
    };
    // The reason is a part of the text to look for; an empty one means that no reason may be given
    // at all.
    struct TCase
    {
        CString program;
        int result;
        const char* reason;
    };
    // With exec, sleep replaces the shell, so stopping the process leaves no child behind. $$ is
    // the shell's own process id, so that script dies of the signal itself. Exit code 3 has a
    // result of its own, while another code such as 7 is a plain failure that quotes the number.
    const TCase cases[] = {
        {script("hangs", "exec sleep 30"), kTarrowFailed,
         "The STEP converter took longer than 1 s and was stopped."},
        {script("aborts", "kill -ABRT $$"), kTarrowFailed,
         "The STEP converter ended on a fault (SIGABRT): the file is damaged or beyond what it "
         "can read."},
        {script("unreadable", "exit 3"), kTarrowUnreadable, ""},
        {script("odd", "exit 7"), kTarrowFailed, "The STEP converter failed (exit code 7)."},
        {CString((m_dir / "missing").c_str()), kTarrowFailed, "could not be started"},
    };
    const std::string stl = (m_dir / "part.stl").string();
    for (const TCase& test : cases)
    {
        SCOPED_TRACE(test.program.GetString());
        CTarrowConverter converter;
        converter.SetStepProgram(test.program);
        converter.SetStepTimeLimit(1);
        // The old text shows whether ConvertStep resets the reason: for exit code 3 it has to come
        // back empty.
        CString reason = "stale";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(
            converter.ConvertStep(m_step.c_str(), stl.c_str(), nullptr, nullptr, nullptr, &reason),
            test.result);
        EXPECT_NE(std::string(reason.GetString()).find(test.reason), std::string::npos)
            << reason.GetString();
        // Searching for an empty string succeeds in any text, so the case without a reason needs
        // this separate check.
        if (test.reason[0] == 0)
        {
            EXPECT_TRUE(reason.IsEmpty()) << reason.GetString();
        }
        // The bound lies between the 1 s limit and the 30 s sleep: a slow machine passes, but
        // waiting for the script to finish does not.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}
