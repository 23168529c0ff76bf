// Message boxes by string id: the text from the current string table, the application's
// title as caption, the buttons and icon of each kind, and the answer each kind reports.
#include "foundation/ResMsg.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// The string table, the title and the UI service are shared by the whole process. SetUp saves the
// first two and TearDown puts them back, so other tests are not affected.
class ResMsgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousTable = GetCurrentStringTable();
        // Each line of the table text is an id, a tab and the string.
        SetCurrentStringTable(CStringTable::Parse("4100\tReplace the file?\n", "test"));
        m_previousTitle = GetAppTitle();
        SetAppTitle("Sorvik Test");
    }
    void TearDown() override
    {
        SetCurrentStringTable(*m_previousTable);
        SetAppTitle(m_previousTitle);
    }

    std::shared_ptr<const CStringTable> m_previousTable;
    CString m_previousTitle;
    CScriptedUiService m_ui;
    // Declared after m_ui, so the registration ends before the service it refers to is destroyed.
    TScopedRegistration<IUiService> m_registration{m_ui};
};

TEST_F(ResMsgTest, EachKindShowsItsButtonsAndReportsItsAnswer)
{
    // The error and warning boxes report no answer, so their lambdas return false just to fit the
    // common signature.
    const struct
    {
        const char* name;
        std::function<bool()> show;
        int answer;
        unsigned int type;
        bool result;
    } cases[] = {
        {"yes/no answered yes", [] { return ResMsgYesNo(nullptr, 4100); }, IDYES,
         MB_YESNO | MB_ICONQUESTION, true},
        {"yes/no answered no", [] { return ResMsgYesNo(nullptr, 4100); }, IDNO,
         MB_YESNO | MB_ICONQUESTION, false},
        {"ok/cancel answered ok", [] { return ResMsgOkCancel(nullptr, 4100); }, IDOK,
         MB_OKCANCEL | MB_ICONWARNING, true},
        {"ok/cancel answered cancel", [] { return ResMsgOkCancel(nullptr, 4100); }, IDCANCEL,
         MB_OKCANCEL | MB_ICONWARNING, false},
        {"error",
         []
         {
             ResMsgError(nullptr, 4100);
             return false;
         },
         IDOK, MB_OK | MB_ICONERROR, false},
        {"warning",
         []
         {
             ResMsgWarning(nullptr, 4100);
             return false;
         },
         IDOK, MB_OK | MB_ICONWARNING, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the boxes of the previous case, so that exactly one is expected and index 0 is
        // the box just shown.
        m_ui.Reset();
        m_ui.QueueAnswers({c.answer});
        EXPECT_EQ(c.show(), c.result);
        ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
        const CScriptedUiService::TBox& box = m_ui.GetBoxes()[0];
        EXPECT_EQ(box.text, "Replace the file?");
        EXPECT_EQ(box.caption, "Sorvik Test");
        EXPECT_EQ(box.type, c.type);
    }
}

TEST_F(ResMsgTest, UnansweredQuestionsTakeTheirDefaultButton)
{
    // No answers are queued, so the scripted service falls back on the default button: Yes for the
    // first box and OK for the second, both read as true.
    EXPECT_TRUE(ResMsgYesNo(nullptr, 4100));
    EXPECT_TRUE(ResMsgOkCancel(nullptr, 4100));
}
} // namespace
