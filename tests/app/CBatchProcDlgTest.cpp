// The batch queue dialog on the headless host, opened by the application's command: how rows
// and status lines shorten long texts, the status texts of each state, the rows' state and
// restart pictures, the tip of a shortened row, the order of added cases, and when Remove may
// act.
#include "THeadlessAppTest.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/CBatchList.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CScriptedUiService.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <cstdint>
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

constexpr std::uint32_t kKey = 0xFF00FF;
/// The fills of the state frames (waiting, running, done, failed), the marker and the
/// restart frames (from scratch, restart).
constexpr std::uint32_t kStateFills[] = {0x808080, 0x0000C0, 0x00C000, 0xC00000};
constexpr std::uint32_t kMarkerFill = 0x101010;
constexpr std::uint32_t kRestartFills[] = {0xE0E0E0, 0x2040A0};

/// A strip of frames, each filled by `pixel` (frame, x, y).
template <class Fn> void StoreStrip(UINT id, int frameWidth, int frames, int height, Fn pixel)
{
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, frameWidth * frames, height));
    std::vector<std::uint32_t> row(static_cast<size_t>(frameWidth * frames));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < frameWidth * frames; ++x)
            row[static_cast<size_t>(x)] = pixel(x / frameWidth, x % frameWidth, y);
        strip.WriteRowRgb(y, row.data(), nullptr);
    }
    AddResourceBitmap(id, strip);
}

class CBatchProcDlgTest : public THeadlessAppTest<>
{
protected:
    CBatchProcDlgTest() : THeadlessAppTest("batch-dialog") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
        // The program loads its pictures at start; here each frame is one colour, and the
        // marker covers only the left third of its frame.
        StoreStrip(CBatchProcDlg::kStateBitmap, 16, 4, 14,
                   [](int frame, int, int) { return kStateFills[frame]; });
        StoreStrip(CBatchProcDlg::kMarkerBitmap, 27, 2, 14,
                   [](int frame, int x, int) { return frame == 1 && x < 9 ? kMarkerFill : kKey; });
        StoreStrip(CBatchProcDlg::kRestartBitmap, 18, 2, 16,
                   [](int frame, int x, int) { return x == 0 ? kKey : kRestartFills[frame]; });
    }
    void TearDown() override
    {
        m_ui.reset();
        for (UINT id : {CBatchProcDlg::kStateBitmap, CBatchProcDlg::kMarkerBitmap,
                        CBatchProcDlg::kRestartBitmap})
            AddResourceBitmap(id, CBitmap());
        THeadlessAppTest::TearDown();
    }
    /// A pixel (0xAARRGGBB) of the picture a list shows for a row: its state image or its
    /// small image.
    static std::uint32_t RowPixel(CListCtrl& list, int row, bool state, int x, int y)
    {
        const CImageList* images = list.GetImageList(state ? LVSIL_STATE : LVSIL_SMALL);
        const int index =
            state ? static_cast<int>(list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) - 1
                  : list.GetItemImage(row);
        if (!images || index < 0 || index >= images->GetImageCount())
            return 0x12345678u;
        const CImageEntry& entry = images->GetImage(index);
        return entry.pixels.at(static_cast<size_t>(y * entry.width + x));
    }
    CBatchList& Queue() { return m_app->GetBatchQueue().GetBatchList(); }
    CBatchProcDlg& Open()
    {
        m_app->OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
        auto* dialog = dynamic_cast<CBatchProcDlg*>(m_app->GetBatchQueue().GetBatchDialog());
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
        const CString shown =
            ShortenStatusText(c.text, c.head, c.mode, c.width, CharacterWidth, shortened);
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
        m_app->GetBatchQueue().SendBatchHint(kHintBatchStates);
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
    m_host.OnFileDialog(
        [](CFileDialogRequest& request)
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
    EXPECT_EQ(m_app->GetBatchQueue().GetBatchDialog(), nullptr);
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(CBatchProcDlgTest, RowsShowTheirStateTheCurrentCaseAndTheRestartOption)
{
    struct Case
    {
        int state;
        int restart;
        /// The state frame shown: any other state shows as waiting.
        int shown;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}, {7, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases)
    {
        BatchItem& item = Add("/p/case.hcc");
        item.state = c.state;
        item.restart = c.restart;
    }
    Queue().SetCurrent(1);
    CBatchProcDlg& dialog = Open();
    CListCtrl& list = dialog.GetList();
    ASSERT_EQ(list.GetImageList(LVSIL_STATE)->GetImageSize(), CSize(28, 16));
    ASSERT_EQ(list.GetImageList(LVSIL_SMALL)->GetImageSize(), CSize(18, 16));
    const auto check = [&](int current)
    {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        {
            SCOPED_TRACE(testing::Message() << "row " << i << ", current " << current);
            const Case& c = cases[i];
            // The state lies at x 12 to 28 and y 1 to 15, the marker from x 1.
            EXPECT_EQ(RowPixel(list, i, true, 20, 8), 0xFF000000u | kStateFills[c.shown]);
            EXPECT_EQ(RowPixel(list, i, true, 12, 1), 0xFF000000u | kStateFills[c.shown]);
            EXPECT_EQ(RowPixel(list, i, true, 9, 8), i == current ? 0xFF000000u | kMarkerFill : 0u);
            EXPECT_EQ(RowPixel(list, i, true, 10, 8), 0u) << "the marker's clear part";
            EXPECT_EQ(RowPixel(list, i, true, 1, 1), i == current ? 0xFF000000u | kMarkerFill : 0u);
            EXPECT_EQ(RowPixel(list, i, true, 0, 8), 0u) << "clear beside the layers";
            EXPECT_EQ(RowPixel(list, i, true, 20, 0), 0u);
            EXPECT_EQ(RowPixel(list, i, false, 9, 8), 0xFF000000u | kRestartFills[c.restart]);
            EXPECT_EQ(RowPixel(list, i, false, 0, 8), 0u) << "the key colour is clear";
        }
    };
    check(1);
    // The runner takes another case: the marker moves with the news.
    Queue().SetCurrent(4);
    m_app->GetBatchQueue().SendBatchHint(kHintBatchStates);
    check(4);
    // The restart option of the selected case switches its picture.
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dialog.SendMessage(WM_COMMAND, 10025);
    EXPECT_EQ(Queue().GetItem(2)->restart, 1);
    EXPECT_EQ(list.GetItemImage(2), 1);
}

TEST_F(CBatchProcDlgTest, AShortenedRowShowsItsWholePathInATipAfterTheMouseRests)
{
    std::string longPath = "/projects";
    while (longPath.size() < 110)
        longPath += "/thermal-study";
    longPath += "/board.hcc";
    Add(longPath.c_str());
    Add("/p/short.hcc");
    CBatchProcDlg& dialog = Open();
    CListCtrl& list = dialog.GetList();
    CMonitorProbeTip& tip = dialog.GetListTip();
    ASSERT_EQ(list.GetItemData(0) & CBatchProcDlg::kFitsBit, 0u) << "the long path is shortened";
    ASSERT_NE(list.GetItemData(1) & CBatchProcDlg::kFitsBit, 0u);
    EXPECT_EQ(list.GetItemText(0, 0).Left(25), CString(longPath.substr(0, 25).c_str()));

    const auto rest = [&](int row, UINT part)
    {
        CRect rect;
        EXPECT_TRUE(list.GetItemRect(row, &rect, part));
        CPoint point(rect.left + 2, rect.CenterPoint().y);
        CPoint screen = point;
        list.ClientToScreen(&screen);
        m_host.SetCursorScreenPos(screen);
        EXPECT_TRUE(CHeadlessHost::MouseMove(list, point));
        return screen;
    };
    const CPoint screen = rest(0, LVIR_LABEL);
    m_host.AdvanceTime(399);
    EXPECT_FALSE(tip.IsWindowVisible());
    m_host.AdvanceTime(1);
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_strText.str(), longPath);
    EXPECT_EQ(tip.m_nItem, 0);
    EXPECT_EQ(tip.m_ptOrigin, CPoint(screen.x + 14, screen.y + 14));
    // Resting on the row's restart picture keeps the tip where it is.
    rest(0, LVIR_ICON);
    m_host.AdvanceTime(1000);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_ptOrigin, CPoint(screen.x + 14, screen.y + 14));
    // A row shown whole has no tip: the check after a second hides it.
    rest(1, LVIR_LABEL);
    m_host.AdvanceTime(1000);
    EXPECT_FALSE(tip.IsWindowVisible());
    // The wait starts again with the next move.
    rest(0, LVIR_LABEL);
    m_host.AdvanceTime(400);
    EXPECT_TRUE(tip.IsWindowVisible());
}

TEST_F(CBatchProcDlgTest, AShortenedStatusLineShowsItsWholeTextInATipUntilTheMouseLeaves)
{
    std::string message = "Unable to start project - ";
    while (message.size() < 200)
        message += "Insufficient amount of disk space. ";
    BatchItem& item = Add("/p/a.hcc");
    item.state = BatchItem::kFailed;
    item.message = message.c_str();
    CBatchProcDlg& dialog = Open();
    CTippedStatic& line = dialog.GetStatusLine(2);
    CMonitorProbeTip& tip = line.GetTip();
    ASSERT_TRUE(line.IsShortened());
    EXPECT_EQ(line.GetFullText().str(), "Failed: " + message);
    EXPECT_EQ(line.GetShownText().Right(3), "...");

    const auto moveTo = [&](CPoint point)
    {
        CPoint screen = point;
        line.ClientToScreen(&screen);
        m_host.SetCursorScreenPos(screen);
        EXPECT_TRUE(CHeadlessHost::MouseMove(line, point));
        return screen;
    };
    const CPoint first = moveTo(CPoint(10, 3));
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_strText, line.GetFullText());
    EXPECT_EQ(tip.m_nItem, 1);
    EXPECT_EQ(tip.m_ptOrigin, CPoint(first.x + 14, first.y + 14));
    // A shown tip stays where it first came while the mouse moves on the line.
    moveTo(CPoint(40, 4));
    EXPECT_EQ(tip.m_ptOrigin, CPoint(first.x + 14, first.y + 14));
    line.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_nItem, -1);
    EXPECT_TRUE(tip.m_strText.IsEmpty());
    // A line shown whole has no tip.
    item.message = "gone";
    m_app->GetBatchQueue().SendBatchHint(kHintBatchStates);
    ASSERT_FALSE(line.IsShortened());
    moveTo(CPoint(10, 3));
    EXPECT_FALSE(tip.IsWindowVisible());
}
