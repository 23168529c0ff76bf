// Tests of the report list on the headless host: the cell comparison over hexadecimal,
// decimal, percent, dates of the C and a German locale, and text; heading clicks sorting
// ascending then descending; an insertion forgetting the sort; item data and cell colours
// travelling with their rows; the report styles.
#include "viewer/dialogs/CReportCtrl.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CWndPeer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

class CReportHostDlg : public CDialog
{
public:
    CReportHostDlg() { m_bChildWindow = false; }
    std::vector<int> m_clickedColumns;

protected:
    void OnColumnClick(NMHDR* header, LRESULT*)
    {
        m_clickedColumns.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReportHostDlg, CDialog)
ON_NOTIFY(LVN_COLUMNCLICK, 10, OnColumnClick)
END_MESSAGE_MAP()

/// Sets LC_TIME for the scope; false when the locale is not installed.
class TTimeLocale
{
public:
    explicit TTimeLocale(const char* name)
        : m_old(std::setlocale(LC_TIME, nullptr)), m_ok(std::setlocale(LC_TIME, name) != nullptr)
    {
    }
    ~TTimeLocale() { std::setlocale(LC_TIME, m_old.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};

std::vector<std::string> Sorted(std::vector<CString> texts, bool ascending)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        order.push_back(i);
    CReportCtrl::SortOrder(texts, order, ascending);
    std::vector<std::string> out;
    for (const int i : order)
        out.emplace_back(texts[static_cast<std::size_t>(i)].GetString());
    return out;
}

TEST(CReportCtrlCompareTest, FirstRuleThatFitsBothTexts)
{
    struct TCase
    {
        const char* a;
        const char* b;
        int expected;
    };
    const TCase cases[] = {
        {"A", "10", -1},       // hexadecimal: 10 < 16
        {"9", "A", -1},        // 9 < 10
        {"0x1F", "1e", 1},     // 31 > 30
        {" +f", "10", -1},     // blanks and a sign are read
        {"-5", "7", 1},        // a negative number wraps to a large unsigned one
        {"100000000", "FFFFFFFF", 0}, // beyond 32 bits the reading saturates
        {"1.5", "3%", -1},     // decimal, a closing percent allowed
        {"12.25", "3%", 1},
        {"3%%", "4", -1},      // two percent signs: text
        {"-", "20.0", -1},     // a lone minus sign is text
        {"1.5", "", 1},        // an empty text is text
        {"abc", "abd", -1},
        {"g", "G", 1},         // bytes, case-sensitive
        {"12/31/99", "01/02/00", -1}, // dates of the C locale: 1999 before 2000
        {"12/31/99 23:59:59", "12/31/99 00:00:00", 1},
    };
    const TTimeLocale c("C");
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(std::string(t.a) + " vs " + t.b);
        EXPECT_EQ(CReportCtrl::CompareCells(t.a, t.b), t.expected);
        EXPECT_EQ(CReportCtrl::CompareCells(t.b, t.a), -t.expected);
    }
}

TEST(CReportCtrlCompareTest, DatesOfTheUsersLocale)
{
    {
        // In the C locale the German form is no date: compared as text.
        const TTimeLocale c("C");
        EXPECT_EQ(CReportCtrl::CompareCells("31.12.2020", "01.02.2021"), 1);
    }
    const TTimeLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "the German locale is not installed";
    EXPECT_EQ(CReportCtrl::CompareCells("31.12.2020", "01.02.2021"), -1);
    EXPECT_EQ(CReportCtrl::CompareCells("01.02.2021 10:00:00", "01.02.2021 09:30:00"), 1);
    EXPECT_EQ(CReportCtrl::CompareCells("01.02.2021", "01.02.2021"), 0);
}

TEST(CReportCtrlCompareTest, SortOrdersOfTheEdgeCases)
{
    using TTexts = std::vector<CString>;
    using TResult = std::vector<std::string>;
    EXPECT_EQ(Sorted(TTexts{"10", "9", "A"}, true), (TResult{"9", "A", "10"}));
    EXPECT_EQ(Sorted(TTexts{"1.5", "12.25", "3%"}, true), (TResult{"1.5", "3%", "12.25"}));
    EXPECT_EQ(Sorted(TTexts{"1.5", "12.25", "3%"}, false), (TResult{"12.25", "3%", "1.5"}));
    EXPECT_EQ(Sorted(TTexts{"20.0", "-"}, true), (TResult{"-", "20.0"}));
    EXPECT_EQ(Sorted(TTexts{"-5", "7"}, true), (TResult{"7", "-5"}));
    // Texts that do not order consistently still come out whole.
    const TResult mixed = Sorted(TTexts{"3%", "A", "12/31/99", "x", "1.5", "-", "", "10"}, true);
    EXPECT_EQ(mixed.size(), 8u);
}

class CReportCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9301, "grid": {"columns": 1}, "controls": [
                  {"id": 10, "kind": "listview", "style": ["icon", "editlabels"]}]})",
            "report");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        ASSERT_TRUE(m_list.SubclassDlgItem(10, &m_dlg));
        m_list.InsertColumn(0, "Name");
        m_list.InsertColumn(1, "Airflow");
        const char* rows[][2] = {{"c", "2.5"}, {"a", "10.25"}, {"b", "3%"}};
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_EQ(m_list.InsertItem(i, rows[i][0], static_cast<DWORD_PTR>(100 + i)), i);
            m_list.SetItemText(i, 1, rows[i][1]);
        }
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    void ClickHeading(int column)
    {
        NMLISTVIEW info;
        info.iSubItem = column;
        m_list.GetPeer()->NotifyParent(info.hdr, LVN_COLUMNCLICK);
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            texts.emplace_back(m_list.GetItemText(i, column).GetString());
        return texts;
    }

    CHeadlessHost m_host;
    CReportHostDlg m_dlg;
    CReportCtrl m_list;
};

TEST_F(CReportCtrlTest, SubclassingMakesAReportView)
{
    EXPECT_EQ(m_list.GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(m_list.GetStyle() & LVS_EDITLABELS, 0u);
    EXPECT_EQ(m_list.GetExtendedStyle(), CReportCtrl::kOwnExStyle);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES);
    EXPECT_EQ(m_list.GetExtendedStyle(), CReportCtrl::kOwnExStyle | LVS_EX_GRIDLINES);
    EXPECT_EQ(m_list.CountItems(1), 3);
}

TEST_F(CReportCtrlTest, HeadingClicksSortAscendingThenDescending)
{
    m_list.SetCellTextColor(1, 1, 255); // row "a": a red airflow
    ClickHeading(1);
    using TTexts = std::vector<std::string>;
    EXPECT_EQ(Column(1), (TTexts{"2.5", "3%", "10.25"}));
    EXPECT_EQ(m_list.GetSortColumn(), 1);
    EXPECT_TRUE(m_list.IsSortAscending());
    EXPECT_EQ(m_dlg.m_clickedColumns, (std::vector<int>{1})); // the parent hears of it too
    ClickHeading(1);
    EXPECT_EQ(Column(1), (TTexts{"10.25", "3%", "2.5"}));
    EXPECT_FALSE(m_list.IsSortAscending());
    // Item data and the cell's colour moved with the row, in the record and in the list.
    EXPECT_EQ(Column(0), (TTexts{"a", "b", "c"}));
    EXPECT_EQ(m_list.GetItemData(0), 101u);
    EXPECT_EQ(m_list.GetItemData(2), 100u);
    EXPECT_EQ(m_list.GetCellTextColor(0, 1), 255u);
    EXPECT_NE(m_list.GetCellTextColor(2, 1), 255u);
    const CCellLook* look = m_list.GetPeer()->GetCellLook(1, 0);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->textColor, 255u);

    // An insertion forgets the sort: the next click sorts ascending again.
    m_list.InsertItem(3, "d", 103);
    m_list.SetItemText(3, 1, "1");
    EXPECT_EQ(m_list.GetSortColumn(), -1);
    ClickHeading(1);
    EXPECT_EQ(Column(1), (TTexts{"1", "2.5", "3%", "10.25"}));
    // Another column starts ascending.
    ClickHeading(0);
    EXPECT_EQ(Column(0), (TTexts{"a", "b", "c", "d"}));
}

TEST_F(CReportCtrlTest, ClicksOutsideTheColumnsOrWithoutSortHeadersDoNothing)
{
    ClickHeading(2);
    EXPECT_EQ(m_list.GetSortColumn(), -1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "a", "b"}));
    m_list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
    ClickHeading(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(CReportCtrlTest, ColumnsAndDeletionKeepTheRecordsWhole)
{
    m_list.SetCellTextColor(0, 1, 255);
    ASSERT_EQ(m_list.InsertColumn(1, "Type"), 1);
    // The red cell moved right with its column; the new column has the default colour.
    EXPECT_EQ(m_list.GetCellTextColor(0, 2), 255u);
    EXPECT_NE(m_list.GetCellTextColor(0, 1), 255u);
    ASSERT_NE(m_list.GetPeer()->GetCellLook(2, 0), nullptr);
    // Back in the list's own colour, the cell draws as the rest of its row again.
    EXPECT_TRUE(m_list.SetCellTextColor(0, 2, GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(m_list.GetPeer()->GetCellLook(2, 0), nullptr);
    EXPECT_FALSE(m_list.SetCellTextColor(0, 3, 255));
    EXPECT_FALSE(m_list.SetCellTextColor(7, 0, 255));
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetItemData(0), 101u);
    EXPECT_EQ(m_list.DeleteAllRows(), 2);
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_list.GetItemData(0), 0u);
}

TEST_F(CReportCtrlTest, SpaceIsSwallowed)
{
    MSG key;
    key.message = WM_KEYDOWN;
    key.wParam = VK_SPACE;
    EXPECT_TRUE(m_list.PreTranslateMessage(&key));
    key.wParam = 'A';
    EXPECT_FALSE(m_list.PreTranslateMessage(&key));
}

} // namespace
