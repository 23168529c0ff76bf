// The batch queue dialog on the headless host, opened by the application's command: how rows
// and status lines shorten long texts, the status texts of each state, the order of added
// cases, and when Remove may act.
#include "THeadlessAppTest.h"

#include "solver/BatchCommandIds.h"
#include "solver/CBatchList.h"
#include "solver/CBatchProcDlg.h"

#include "document/CommandIds.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/CCmdTarget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
/// One pixel a character: widths read as character counts.
int CharacterWidth(const CString& text)
{
    return static_cast<int>(text.GetLength());
}

class CBatchProcDlgTest : public THeadlessAppTest<>
{
protected:
    CBatchProcDlgTest() : THeadlessAppTest("batch-dialog") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
    }
    CBatchList& Queue() { return m_app->GetBatchList(); }
    CBatchProcDlg& Open()
    {
        m_app->OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
        CBatchProcDlg* dialog = m_app->GetBatchDialog();
        if (!dialog)
            throw std::runtime_error("the dialog did not open");
        return *dialog;
    }
    BatchItem& Add(const char* path)
    {
        auto* item = new BatchItem(path);
        Queue().InsertItem(Queue().GetCount(), item);
        return *item;
    }
    static bool Enabled(CBatchProcDlg& dialog, int id)
    {
        return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE;
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
};
} // namespace

TEST(BatchRowTextTest, LongPathKeepsItsHeadAndAsMuchOfItsEndAsFits)
{
    std::string path = "/projects/thermal/";
    while (path.size() < 120)
        path += "abcdefghij";
    path.resize(120);
    struct Case
    {
        int width;
        std::string expected;
        bool fits;
    };
    const Case cases[] = {
        {200, path, true},
        {120, path, true},
        {60, path.substr(0, 25) + "..." + path.substr(120 - 35), false},
        // Not even the head and one more character: the head and "...".
        {25, path.substr(0, 25) + "...", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        bool fits = !c.fits;
        EXPECT_EQ(ShortenRowText(path.c_str(), c.width, CharacterWidth, fits).str(), c.expected);
        EXPECT_EQ(fits, c.fits);
    }
}

TEST(BatchRowTextTest, ShortenedTextsAreCutBetweenCharacters)
{
    // Two bytes a character: an odd width would cut a character in half.
    std::string path = "/";
    for (int i = 0; i < 60; ++i)
        path += "\xC3\xA9";
    for (int width = 60; width < 66; ++width)
    {
        SCOPED_TRACE(width);
        bool fits = true;
        const std::string row = ShortenRowText(path.c_str(), width, CharacterWidth, fits).str();
        const std::size_t tail = row.find("...") + 3;
        ASSERT_LT(tail, row.size());
        EXPECT_NE(static_cast<unsigned char>(row[tail]) & 0xC0, 0x80);
        bool shortened = false;
        const std::string line =
            ShortenStatusText(path.c_str(), 0, 0, width, CharacterWidth, shortened).str();
        const std::size_t end = line.find("...");
        ASSERT_NE(end, std::string::npos);
        EXPECT_NE(static_cast<unsigned char>(line[end - 1]) & 0xC0, 0xC0);
    }
}

TEST(BatchStatusTextTest, ShortensAtTheEndOrInTheMiddleAfterItsHead)
{
    struct Case
    {
        const char* text;
        int head;
        int mode;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"Waiting for processing", 0, 0, 40, "Waiting for processing"},
        {"Failed: Unable to start project", 0, 0, 12, "Failed: U..."},
        {"Restart from '/a/b/c/d.fld'", 14, 1, 23, "Restart from '...d.fld'"},
        // The head alone does not fit: it is left out.
        {"Restart from '/a/b/c/d.fld'", 14, 1, 10, ".../d.fld'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        bool shortened = false;
        const CString shown = ShortenStatusText(c.text, c.head, c.mode, c.width, CharacterWidth,
                                                shortened);
        EXPECT_EQ(shown.str(), c.expected);
        EXPECT_EQ(shortened, std::string(c.text) != c.expected);
    }
}

TEST_F(CBatchProcDlgTest, StatusLinesTellEachCasesRestartAndState)
{
    struct Case
    {
        int state;
        const char* server;
        int runTimeMs;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {0, "", 0, "", "Waiting for processing"},
        {1, "", 0, "", "Running"},
        {1, "ssh:srv1", 0, "", "Running at ssh:srv1"},
        {2, "", 0, "", "Successfully completed"},
        {2, "ssh:srv1", 12345, "", "Successfully completed at ssh:srv1 during 12 seconds"},
        {2, "ssh:srv1", 12500, "", "Successfully completed at ssh:srv1 during 13 seconds"},
        {3, "", 0, "Unable to load project", "Failed: Unable to load project"},
        {3, "slurm:n1", 0, "gone", "Failed at slurm:n1: gone"},
    };
    BatchItem& item = Add("/work/box.hcc");
    CBatchProcDlg& dialog = Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        item.state = c.state;
        item.serverName = c.server;
        item.runTimeMs = c.runTimeMs;
        item.message = c.message;
        m_app->SendBatchHint(kBatchHintStates);
        EXPECT_EQ(dialog.GetStatusLine(2).GetFullText().str(), c.expected);
    }
    EXPECT_EQ(dialog.GetStatusLine(1).GetFullText(), "Start from scratch");
    EXPECT_FALSE(Enabled(dialog, 10024));
    // The restart option (Space in the list) switches the line and the restart file button.
    dialog.SendMessage(WM_COMMAND, 10025);
    EXPECT_EQ(item.restart, 1);
    EXPECT_EQ(dialog.GetStatusLine(1).GetFullText(), "Restart from '/work/box.fld'");
    EXPECT_TRUE(Enabled(dialog, 10024));
}

TEST_F(CBatchProcDlgTest, AddedFilesFollowTheQueueInReverseOrder)
{
    Add("/p/one.hcc");
    Add("/p/two.hcc");
    CBatchProcDlg& dialog = Open();
    m_host.OnFileDialog([](CFileDialogRequest& request)
                        {
                            request.paths = {"/p/A.hcc", "/p/B.hcc", "/p/C.hcc"};
                            return true;
                        });
    dialog.SendMessage(WM_COMMAND, 10018);
    std::vector<std::string> order;
    for (int i = 0; i < Queue().GetCount(); ++i)
        order.push_back(Queue().GetItem(i)->projectPath.str());
    EXPECT_EQ(order, (std::vector<std::string>{"/p/one.hcc", "/p/two.hcc", "/p/C.hcc", "/p/B.hcc",
                                               "/p/A.hcc"}));
    EXPECT_EQ(dialog.GetList().GetItemCount(), 5);
}

TEST_F(CBatchProcDlgTest, RemoveActsOnlyOnACaseThatDoesNotRun)
{
    Add("/p/running.hcc").state = BatchItem::kRunning;
    Add("/p/waiting.hcc");
    Add("/p/last.hcc");
    Queue().SetCurrent(2);
    CBatchProcDlg& dialog = Open();

    // One running case: a waiting case may go, and the current index follows it.
    dialog.GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(Enabled(dialog, 10022));
    EXPECT_FALSE(Enabled(dialog, 10023));
    dialog.SendMessage(WM_COMMAND, 10022);
    ASSERT_EQ(Queue().GetCount(), 2);
    EXPECT_EQ(Queue().GetCurrent(), 1);
    EXPECT_EQ(Queue().GetItem(1)->projectPath, "/p/last.hcc");

    // The running case itself stays.
    dialog.GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(Enabled(dialog, 10022));
    dialog.SendMessage(WM_COMMAND, 10022);
    EXPECT_EQ(Queue().GetCount(), 2);

    // Two running cases: nothing may go.
    Queue().GetItem(1)->state = BatchItem::kRunning;
    Add("/p/more.hcc");
    dialog.Refresh(2);
    EXPECT_FALSE(Enabled(dialog, 10022));
    dialog.SendMessage(WM_COMMAND, 10022);
    EXPECT_EQ(Queue().GetCount(), 3);
}

TEST_F(CBatchProcDlgTest, NewEmptiesTheListAndAnUnchangedQueueClosesWithoutAQuestion)
{
    Add("/p/a.hcc");
    CBatchProcDlg& dialog = Open();
    EXPECT_EQ(dialog.GetList().GetItemCount(), 1);
    m_app->OnCmdMsg(ID_BATCH_NEW, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
    EXPECT_EQ(dialog.GetWindowText(), "Batch Queue - ");
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_app->GetBatchDialog(), nullptr);
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}
