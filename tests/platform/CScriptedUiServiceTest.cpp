// The scripted user-interface service and the message-box functions it stands behind:
// scripted answers, default answers once the script runs out, registration for a scope,
// and boxes by string id.
#include "platform/CScriptedUiService.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

// Checks that AfxMessageBox is answered by the IUiService registered at that moment, and that the
// scripted service records the boxes it receives. Queued answers are used up in order, after which
// the box's default button decides. A registration lasts for its block, so the service is declared
// before it and outlives it.
TEST(CScriptedUiServiceTest, AnswersFromScriptThenWithDefaultButton)
{
    CScriptedUiService ui{IDNO, IDCANCEL};
    const TScopedRegistration<IUiService> registration(ui);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Really?", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);
    // With the script used up, MB_DEFBUTTON2 makes the second button, Cancel, the answer.
    EXPECT_EQ(AfxMessageBox("Retry?", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Done"), IDOK);

    ui.QueueAnswers({IDYES});
    EXPECT_EQ(AfxMessageBox("Again?", MB_YESNO), IDYES);

    const auto& boxes = ui.GetBoxes();
    // Scripted and default answers are recorded alike: four boxes before QueueAnswers and one
    // after.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "Save changes?");
    EXPECT_EQ(boxes[0].caption, GetAppTitle());
    EXPECT_EQ(boxes[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[2].answer, IDCANCEL);
    EXPECT_EQ(boxes[3].text, "Done");
    EXPECT_EQ(boxes[3].type, MB_OK);

    ui.Reset();
    EXPECT_TRUE(ui.GetBoxes().empty());
}

TEST(CScriptedUiServiceTest, RegistrationsNestAndRestore)
{
    CScriptedUiService outer;
    CScriptedUiService inner;
    {
        const TScopedRegistration<IUiService> first(outer);
        {
            const TScopedRegistration<IUiService> second(inner);
            AfxMessageBox("to inner");
        }
        AfxMessageBox("to outer");
    }
    // Get returns a reference even with both registrations gone, so the test can only check that
    // it is no longer outer.
    EXPECT_NE(&TRegistry<IUiService>::Get(), static_cast<IUiService*>(&outer));
    ASSERT_EQ(inner.GetBoxes().size(), 1u);
    EXPECT_EQ(inner.GetBoxes()[0].text, "to inner");
    ASSERT_EQ(outer.GetBoxes().size(), 1u);
    EXPECT_EQ(outer.GetBoxes()[0].text, "to outer");
}

TEST(CScriptedUiServiceTest, BoxByIdTakesTextFromCurrentStringTable)
{
    // Holding the pointer keeps the previous table available while the test's own is current.
    const auto savedTable = GetCurrentStringTable();
    SetCurrentStringTable(CStringTable::Parse("60010\tDelete the object?\n", "test"));
    CScriptedUiService ui{IDYES};
    {
        const TScopedRegistration<IUiService> registration(ui);
        EXPECT_EQ(AfxMessageBox(60010u, MB_YESNO | MB_ICONQUESTION), IDYES);
        // The single scripted answer went to the first box, so this plain OK box answers with its
        // default.
        EXPECT_EQ(AfxMessageBox(60011u), IDOK);
    }
    // Put back before the ASSERT below, which would leave the test early on failure.
    SetCurrentStringTable(*savedTable);

    ASSERT_EQ(ui.GetBoxes().size(), 2u);
    EXPECT_EQ(ui.GetBoxes()[0].text, "Delete the object?");
    EXPECT_EQ(ui.GetBoxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    // A missing text still gives a box that says which message it was.
    EXPECT_EQ(ui.GetBoxes()[1].text, "Message 60011");
}
