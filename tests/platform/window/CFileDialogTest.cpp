// File dialogs: the framework's filter strings, the default extension, and the overwrite
// question for a name the extension completed.
#include "platform/window/CFileDialog.h"

#include "platform/window/CColorDialog.h"
#include "platform/window/CHeadlessHost.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Three areas are covered: the static helpers of CFileDialog that split filter strings and
// complete names, whole runs of the file dialog, and the colour dialog. The whole runs use a
// CHeadlessHost whose scripts receive the request, may change it, and return true for OK or false
// for Cancel. Scripts are taken in the order they were queued, which lets one DoModal show the
// dialog twice.
TEST(CFileDialogTest, ParsesFilterStrings)
{
    const auto pairs =
        CFileDialog::ParseFilter("Projects (*.hcc)|*.hcc|Pictures|*.png;*.jpg|All Files|*.*||");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].first, "Pictures");
    EXPECT_EQ(pairs[1].second, "*.png;*.jpg");
    EXPECT_TRUE(CFileDialog::ParseFilter(nullptr).empty());
    EXPECT_EQ(CFileDialog::ParseFilter("Only|*.x").size(), 1u) << "no closing bars";
    // A name without a pattern makes no pair and is dropped.
    EXPECT_TRUE(CFileDialog::ParseFilter("Broken|").empty());
}

// The default may be given with or without its dot and yields one dot either way. Another
// extension already typed wins over it, and an empty default adds nothing.
TEST(CFileDialogTest, AddsTheDefaultExtensionOnlyToBareNames)
{
    EXPECT_EQ(CFileDialog::AddDefaultExtension("/tmp/a", "hcc"), "/tmp/a.hcc");
    EXPECT_EQ(CFileDialog::AddDefaultExtension("/tmp/a", ".hcc"), "/tmp/a.hcc");
    EXPECT_EQ(CFileDialog::AddDefaultExtension("/tmp/a.txt", "hcc"), "/tmp/a.txt");
    EXPECT_EQ(CFileDialog::AddDefaultExtension("/tmp/a", ""), "/tmp/a");
}

class CFileDialogHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        // This file must exist before the dialog runs, because "old" completed to "old.hcc" has to
        // collide with it.
        WriteTextFile(m_temp / "old.hcc", "x");
    }

    CHeadlessHost m_host;
    // Each test process gets a folder of its own: the tests run in parallel.
    TempFolder m_temp;
    // A reference into m_temp, so it has to be declared after it: members are initialised in order
    // of declaration.
    const std::filesystem::path& m_folder = m_temp.Path();
};

TEST_F(CFileDialogHostTest, AsksBeforeReplacingAFileTheExtensionNamed)
{
    const CString typed((m_folder / "old").string());
    CFileDialogRequest seen;
    // The first showing returns the bare "old", which is completed to the existing old.hcc and
    // raises the question. The queued No sends the user back to the dialog, where the second
    // script picks "new".
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            // Copied, so that the first request can still be checked after DoModal.
            seen = r;
            r.paths = {typed};
            return true;
        });
    m_host.AnswerMessageBox(IDNO);
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            EXPECT_EQ(r.fileName, typed + ".hcc") << "shown again with the completed name";
            r.paths = {CString((m_folder / "new").string())};
            return true;
        });
    CFileDialog dialog(FALSE, "hcc", "untitled", OFN_OVERWRITEPROMPT,
                       "Projects (*.hcc)|*.hcc|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(seen.open);
    EXPECT_TRUE(seen.overwritePrompt);
    EXPECT_EQ(seen.filters.size(), 2u);
    // Just one question was asked: new.hcc does not exist, so the second choice goes through
    // without one.
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_NE(m_host.GetMessageBoxes()[0].text.Find("old.hcc already exists"), -1);
    EXPECT_EQ(dialog.GetFileName(), "new.hcc");
    EXPECT_EQ(dialog.GetFileExt(), "hcc");
    EXPECT_EQ(dialog.GetFileTitle(), "new");
}

TEST_F(CFileDialogHostTest, CancelLeavesNoPath)
{
    CFileDialog dialog(TRUE, "hcc", nullptr, OFN_FILEMUSTEXIST, "Projects|*.hcc||");
    // Without a queued script the host answers as if the user had cancelled.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

TEST(CColorDialogTest, KeepsCustomColoursAndReturnsBgr)
{
    CHeadlessHost host;
    host.Install();
    COLORREF custom[16] = {};
    host.OnColorDialog(
        [](CColorDialogRequest& r)
        {
            EXPECT_EQ(r.color, RGB(10, 20, 30));
            r.customColors[3] = RGB(1, 2, 3);
            return false;
        });
    CColorDialog cancelled(RGB(10, 20, 30));
    // The dialog works on the caller's own array, so changes made in it can be seen after DoModal
    // returns.
    cancelled.m_cc.lpCustColors = custom;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A COLORREF keeps red in the lowest byte, so RGB(1, 2, 3) is 0x030201.
    EXPECT_EQ(custom[3], 0x030201u) << "custom colours edited before Cancel are kept";
    EXPECT_EQ(cancelled.GetColor(), RGB(10, 20, 30));
    host.OnColorDialog(
        [](CColorDialogRequest& r)
        {
            r.color = RGB(255, 0, 0);
            return true;
        });
    CColorDialog chosen;
    EXPECT_EQ(chosen.DoModal(), IDOK);
    // Pure red is 0x0000FF in this order; 0xFF0000 would mean that red and blue were swapped.
    EXPECT_EQ(chosen.GetColor(), 0x0000FFu);
}
} // namespace
