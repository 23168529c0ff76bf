// Dialog templates: placement in the grid, styles by name, clear errors for bad templates,
// and finding compiled-in templates by id.
#include "platform/window/CDialogTemplate.h"

#include "platform/CResourceStore.h"

#include <gtest/gtest.h>

namespace
{
// Templates are written as JSON text, handed to CDialogTemplate::Parse together with a source
// name, and checked through the control tree that comes back. Placement is checked for controls
// that flow, controls fixed with "at" and controls laid over another, in the top grid and inside a
// group. A table of faulty texts then checks that Parse throws CTemplateError with the source name
// and a telling phrase. The last test goes through CResourceStore instead: it adds texts under
// file-like names and lets CDialogTemplate::Find pick one by id.
TEST(CDialogTemplateTest, PlacesControlsInReadingOrderAroundFixedCells)
{
    // "at" is row then column, and "span" is rows then columns. The first static takes (0, 0); the
    // edit is fixed at (1, 0) and covers both columns of row 1. The check box flows to (0, 1), and
    // the list box finds row 1 full and lands at (2, 0).
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 5, "caption": "T", "size": [100, 50], "grid": {"columns": 2},
            "controls": [
              {"kind": "static", "text": "A"},
              {"id": 11, "kind": "edit", "at": [1, 0], "span": [1, 2]},
              {"id": 12, "kind": "check", "text": "C"},
              {"id": 13, "kind": "listbox", "style": ["sort", "multiplesel"], "hidden": true},
              {"id": 14, "kind": "group", "text": "G", "collapsible": true}]})",
        "flow");
    // A fatal check, because the lines below index up to c[4] and would read past the end of a
    // shorter vector.
    ASSERT_EQ(tpl.m_controls.size(), 5u);
    const auto& c = tpl.m_controls;
    EXPECT_EQ(std::make_pair(c[0].row, c[0].column), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(c[2].row, c[2].column), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(c[3].row, c[3].column), std::make_pair(2, 0)) << "row 1 is taken";
    EXPECT_EQ(c[1].columnSpan, 2);
    // The button type is a number held in the low style bits, not a flag of its own, so it has to
    // be masked out and compared whole.
    EXPECT_EQ(c[2].style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(c[3].style & LBS_SORT);
    EXPECT_TRUE(c[3].style & LBS_MULTIPLESEL);
    EXPECT_FALSE(c[3].style & WS_VISIBLE);
    EXPECT_TRUE(c[1].style & WS_VISIBLE);
    EXPECT_FALSE(c[3].collapsible) << "hidden alone keeps the control's room";
    EXPECT_TRUE(c[4].collapsible);
    EXPECT_EQ(tpl.m_size, CSize(100, 50));
}

TEST(CDialogTemplateTest, AControlLaidOverAnotherSharesItsCell)
{
    // In the inner grid 21 is fixed at (1, 1) over two columns, 22 takes over that place and span,
    // and 23 is the first control that flows, so it gets (0, 0). In the outer grid the group takes
    // (0, 0), 30 takes (0, 1), 31 shares it, and 32 moves on to (1, 0).
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 6, "grid": {"columns": 2}, "controls": [
              {"id": 20, "kind": "group", "grid": {"columns": 3}, "controls": [
                {"id": 21, "kind": "edit", "at": [1, 1], "span": [1, 2]},
                {"id": 22, "kind": "edit", "over": 21, "hidden": true},
                {"id": 23, "kind": "static", "text": "next"}]},
              {"id": 30, "kind": "check", "text": "Shown"},
              {"id": 31, "kind": "check", "text": "Or this", "over": 30},
              {"id": 32, "kind": "edit"}]})",
        "over");
    const auto& top = tpl.m_controls;
    ASSERT_EQ(top.size(), 4u);
    const auto& group = top[0].children;
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[1].over, 21);
    EXPECT_EQ(std::make_pair(group[1].row, group[1].column), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(group[1].rowSpan, group[1].columnSpan), std::make_pair(1, 2));
    EXPECT_FALSE(group[1].style & WS_VISIBLE);
    EXPECT_EQ(std::make_pair(group[2].row, group[2].column), std::make_pair(0, 0))
        << "the shared cell does not move the reading order";
    EXPECT_EQ(top[2].over, 30);
    EXPECT_EQ(std::make_pair(top[2].row, top[2].column), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(top[3].row, top[3].column), std::make_pair(1, 0));
    // Zero stands for a control that lies over nothing, while the others hold the id of the
    // control beneath them.
    EXPECT_EQ(group[0].over, 0);
}

TEST(CDialogTemplateTest, BadTemplatesSayWhatIsWrong)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Each text is meant to fail for one reason, named by the phrase beside it. Without a "grid"
    // the dialog has a single column, which is why "at": [0, 1] is already outside, while with two
    // columns a span of 2 starting at column 1 runs past the end. The "over" cases cover a later
    // control, one inside another group, a negative id, and a control that itself lies over
    // another.
    const Case cases[] = {
        {R"({"id": 1, "controls": [)", "JSON"},
        {R"({"caption": "x"})", "no \"id\""},
        {R"({"id": 70000})", "1 to 65535"},
        {R"({"id": 1, "controls": [{"kind": "knob"}]})", "unknown kind \"knob\""},
        {R"({"id": 1, "controls": [{"kind": "edit", "style": ["sort"]}]})",
         "unknown style \"sort\""},
        {R"({"id": 1, "controls": [{"kind": "edit", "at": [0, 1]}]})", "outside the grid"},
        {R"({"id": 1, "grid": {"columns": 2}, "controls": [{"kind": "edit", "at": [0, 1],
            "span": [1, 2]}]})",
         "past the last column"},
        {R"({"id": 1, "controls": [{"kind": "edit", "at": [0, 0]},
            {"kind": "edit", "at": [0, 0]}]})",
         "taken twice"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit"}, {"id": 5, "kind": "edit"}]})",
         "id 5 is used twice"},
        {R"({"id": 1, "controls": [{"kind": "edit", "controls": []}]})", "only a group"},
        {R"({"id": 1, "controls": [{"kind": "group", "collapsible": 1}]})",
         "\"collapsible\" must be true or false"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit", "over": 6},
            {"id": 6, "kind": "edit"}]})",
         "not an earlier control of the same grid"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "group", "controls": [
            {"id": 6, "kind": "edit"}]}, {"id": 7, "kind": "edit", "over": 6}]})",
         "not an earlier control of the same grid"},
        {R"({"id": 1, "controls": [{"kind": "edit"}, {"kind": "edit", "over": -1}]})",
         "not an earlier control of the same grid"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit"},
            {"id": 6, "kind": "edit", "over": 5, "at": [1, 0]}]})",
         "no \"at\" or \"span\""},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit"},
            {"id": 6, "kind": "edit", "over": 5}, {"id": 7, "kind": "edit", "over": 6}]})",
         "which lies over another"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit"},
            {"id": 6, "kind": "edit", "over": "5"}]})",
         "expected a whole number"},
        {R"({"id": 1, "controls": [{"id": 5, "kind": "edit"},
            {"id": 6, "kind": "group", "over": 5}]})",
         "a group cannot lie over"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        try
        {
            CDialogTemplate::Parse(c.json, "bad.json");
            // Reached only when Parse accepts the text; without it a missing error would let the
            // case pass unnoticed.
            ADD_FAILURE() << "no error";
        }
        catch (const CTemplateError& e)
        {
            const std::string message = e.what();
            // The source name must be in the message as well as the reason, so that a reader can
            // tell which template is at fault.
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(CDialogTemplateTest, FindsCompiledInTemplatesByTheIdInTheirName)
{
    // The three names set traps for the lookup: 42430 begins with the digits of 4243, and the file
    // named 4244 holds id 4245 inside.
    CResourceStore::Add("dialogs/4243-probe.json", R"({"id": 4243, "caption": "Probe"})");
    CResourceStore::Add("dialogs/42430-other.json", R"({"id": 42430})");
    CResourceStore::Add("dialogs/4244-wrong.json", R"({"id": 4245})");
    const CDialogTemplate* tpl = CDialogTemplate::Find(4243);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->m_caption, "Probe");
    // The same address both times shows that the second call returns the stored template and does
    // not parse again.
    EXPECT_EQ(CDialogTemplate::Find(4243), tpl) << "read once";
    // 424 is only the beginning of the registered numbers, so a match by prefix would wrongly find
    // one here.
    EXPECT_EQ(CDialogTemplate::Find(424), nullptr);
    // A name and content that disagree about the id are an error, not a "not found", so this
    // throws where the line above gives null.
    EXPECT_THROW(CDialogTemplate::Find(4244), CTemplateError);
}
} // namespace
