// The modeller's file dialogs on the headless host: title and filter from the string table,
// the default extension, cancel, and a selection larger than the file-name buffer.
#include "ui/CFileDialogExtBuf.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Runs the file prompts against scripted answers. Handlers registered with the host stand in for
// the user: they record the request, fill in paths and return true for OK or false for cancel.
// Several handlers answer successive dialogs in the order they were added. The file-name buffer
// size and the current string table are shared beyond a single dialog, so the fixture sets both up
// front and resets them afterwards.
constexpr UINT kTitle = 900;
constexpr UINT kFilter = 901;

class CFileDialogExtBufTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        // Each line is an id, a tab and the text. The filter text alternates label and pattern,
        // separated by bars and closed by two, and 657 is the message shown when a selection does
        // not fit.
        SetCurrentStringTable(CStringTable::Parse(
            "900\tOpen Power File\n901\tPower Files (*.csv)|*.csv|All Files (*.*)|*.*||\n"
            "657\tToo many files selected.\n",
            "test"));
        // The size grows as a side effect of a large selection, so it is saved here. The fixed
        // 16384 gives the overflow test a known limit.
        m_savedSize = GetFileDialogBufferSize();
        SetFileDialogBufferSize(16384);
    }
    void TearDown() override
    {
        SetFileDialogBufferSize(m_savedSize);
        SetCurrentStringTable("sorvik");
    }

    CHeadlessHost m_host;
    int m_savedSize = 0;
};

TEST_F(CFileDialogExtBufTest, TitleFilterAndDefaultExtension)
{
    CFileDialogRequest seen;
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            // Copied before the answer is filled in, so it holds what the prompt asked for.
            seen = r;
            // The answer has no extension on purpose: the default "csv" must be added, giving
            // "/work/power.csv".
            r.paths = {"/work/power"};
            return true;
        });
    CString path;
    EXPECT_TRUE(PromptFileName(FALSE, kTitle, kFilter, OFN_ALLOWMULTISELECT, "csv", "start", path));
    EXPECT_EQ(path, "/work/power.csv");
    EXPECT_EQ(seen.title, "Open Power File");
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[0].second, "*.csv");
    EXPECT_EQ(seen.fileName, "start");
    // The multiple-selection flag was passed in but must be dropped, because this prompt returns a
    // single path.
    EXPECT_FALSE(seen.multiSelect);
}

TEST_F(CFileDialogExtBufTest, MustExistAndOverwritePromptReachTheDialog)
{
    std::vector<CFileDialogRequest> seen;
    // One handler for each of the two prompts below. Both cancel, as the recorded requests are
    // what matters.
    for (int i = 0; i < 2; ++i)
    {
        m_host.OnFileDialog(
            [&](CFileDialogRequest& r)
            {
                seen.push_back(r);
                return false;
            });
    }
    CString path;
    EXPECT_FALSE(PromptFileName(TRUE, kTitle, kFilter, OFN_FILEMUSTEXIST, "csv", nullptr, path));
    EXPECT_FALSE(
        PromptFileName(FALSE, kTitle, kFilter, OFN_OVERWRITEPROMPT, "csv", nullptr, path));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].open);
    EXPECT_TRUE(seen[0].mustExist);
    EXPECT_FALSE(seen[1].open);
    EXPECT_TRUE(seen[1].overwritePrompt);
}

TEST_F(CFileDialogExtBufTest, CancelReturnsFalseAndEmptiesTheName)
{
    CString path = "/old";
    // No handler is registered, and the host then answers as if the user had cancelled. The old
    // path must be cleared so that a caller cannot mistake it for a choice.
    EXPECT_FALSE(PromptFileName(TRUE, kTitle, kFilter, 0, nullptr, nullptr, path));
    EXPECT_TRUE(path.IsEmpty());
    std::vector<CString> paths;
    EXPECT_FALSE(
        PromptFileNames(TRUE, kTitle, kFilter, OFN_ALLOWMULTISELECT, nullptr, nullptr, paths));
    EXPECT_TRUE(paths.empty());
}

TEST_F(CFileDialogExtBufTest, SelectionLargerThanTheBufferIsAskedAgainWithALargerOne)
{
    // 2000 names of 10 characters: the folder, 2000 × 11 and a terminator exceed 16384.
    std::vector<CString> many;
    // Counting from 100000 keeps each number at six digits, so with ".csv" every name is 10
    // characters long and the sizes below come out exact.
    for (int i = 0; i < 2000; ++i)
        many.push_back(CString("/d/") + std::to_string(100000 + i).c_str() + ".csv");
    std::vector<CFileDialogRequest> requests;
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            requests.push_back(r);
            r.paths = many;
            return true;
        });
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            requests.push_back(r);
            // The second answer is small, so the result shows which of the two dialogs the
            // returned paths came from.
            r.paths = {many[0], many[1]};
            return true;
        });
    std::vector<CString> paths;
    ASSERT_TRUE(
        PromptFileNames(TRUE, kTitle, kFilter, OFN_ALLOWMULTISELECT, nullptr, "first", paths));
    EXPECT_EQ(paths, (std::vector<CString>{many[0], many[1]}));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fileName, "first");
    // The initial name is offered the first time and left out when the dialog is opened again.
    EXPECT_EQ(requests[1].fileName, "");
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "Too many files selected.");
    // Typed length: 2000 quoted names of 10 characters with blanks between, + 260.
    EXPECT_EQ(GetFileDialogBufferSize(), 2000 * 13 - 1 + 260);

    // The next dialog starts with that size: the same selection fits at once.
    m_host.OnFileDialog(
        [&](CFileDialogRequest& r)
        {
            r.paths = many;
            return true;
        });
    paths.clear();
    ASSERT_TRUE(
        PromptFileNames(TRUE, kTitle, kFilter, OFN_ALLOWMULTISELECT, nullptr, nullptr, paths));
    EXPECT_EQ(paths.size(), 2000u);
    // Still the one message from before: the selection needs about 22000 characters and the buffer
    // now holds 26259, so nothing is asked twice.
    EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u);
}

TEST_F(CFileDialogExtBufTest, BufferOnlyGrowsAndKeepsTheName)
{
    CFileDialogExtBuf dialog(TRUE, nullptr, "abcdefgh");
    EXPECT_EQ(dialog.GetBufferSize(), CFileDialogExtBuf::kBuiltInBufferSize);
    // A request below the current size is ignored. The same holds for 500 after the buffer has
    // grown to 1000.
    SetFileNameBufferSize(dialog, 100);
    EXPECT_EQ(dialog.GetBufferSize(), CFileDialogExtBuf::kBuiltInBufferSize);
    SetFileNameBufferSize(dialog, 1000);
    EXPECT_EQ(dialog.GetBufferSize(), 1000);
    SetFileNameBufferSize(dialog, 500);
    EXPECT_EQ(dialog.GetBufferSize(), 1000);
    // The name must survive the move to a larger buffer.
    EXPECT_EQ(dialog.GetInitialFileName(), "abcdefgh");
    // With multiple selection the folder comes first, then the bare names, each with a terminator,
    // and one more at the end: "/d" takes 3, "a.csv" 6 and "bb.csv" 7, which makes 17.
    EXPECT_EQ(CFileDialogExtBuf::GetRequiredBufferSize({"/d/a.csv", "/d/bb.csv"}, true),
              3 + 6 + 7 + 1);
    // A single selection is stored as one full path: 8 characters and a terminator.
    EXPECT_EQ(CFileDialogExtBuf::GetRequiredBufferSize({"/d/a.csv"}, false), 9);
}
} // namespace
