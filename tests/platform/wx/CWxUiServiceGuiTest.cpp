// The toolkit's message boxes meet queued answers first: the program's own registered service
// takes them, records each box it answered and hands back the queued button, in order.
#include "platform/wx/CWxUiService.h"

#include "tests/platform/wx/WxTestApp.h"

#include "platform/IUiService.h"
#include "platform/TRegistry.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <iterator>

TEST(CWxUiServiceGuiTest, QueuedAnswersTakeTheBoxesOfTheRegisteredService)
{
    ASSERT_TRUE(StartWxForTests());
    auto* app = dynamic_cast<CWxApp*>(wxTheApp);
    ASSERT_NE(app, nullptr);
    // The answers reach the service the program itself registered, not one of the test's.
    ASSERT_EQ(&TRegistry<IUiService>::Get(), &app->GetUiService());

    CWxBoxAnswers answers;
    const struct
    {
        const char* text;
        unsigned int type;
        int answer;
    } boxes[] = {
        {"Save changes?", MB_YESNOCANCEL, IDCANCEL},
        // Not the default button: the queue decides, not the box.
        {"Start the viewer?", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"Done.", MB_OK | MB_ICONINFORMATION, IDOK},
        {"Try again?", MB_RETRYCANCEL | MB_DEFBUTTON2, IDRETRY},
    };
    for (const auto& box : boxes)
        answers.Queue({box.answer});
    for (const auto& box : boxes)
    {
        SCOPED_TRACE(box.text);
        EXPECT_EQ(AfxMessageBox(box.text, box.type), box.answer);
    }
    ASSERT_EQ(answers.GetBoxes().size(), std::size(boxes));
    for (std::size_t i = 0; i < std::size(boxes); ++i)
    {
        SCOPED_TRACE(boxes[i].text);
        EXPECT_EQ(answers.GetBoxes()[i].text, boxes[i].text);
        EXPECT_EQ(answers.GetBoxes()[i].caption, GetAppTitle());
        EXPECT_EQ(answers.GetBoxes()[i].type, boxes[i].type);
        EXPECT_EQ(answers.GetBoxes()[i].answer, boxes[i].answer);
    }
    EXPECT_EQ(app->GetUiService().GetQueuedAnswers().GetPendingAnswerCount(), 0U);
}

TEST(CWxUiServiceGuiTest, AnswersOfOneTestDoNotReachTheNext)
{
    ASSERT_TRUE(StartWxForTests());
    auto* app = dynamic_cast<CWxApp*>(wxTheApp);
    ASSERT_NE(app, nullptr);
    CScriptedUiService& queue = app->GetUiService().GetQueuedAnswers();
    {
        // A test that queued more than its boxes took fails, and its answers go with it.
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            CWxBoxAnswers answers;
            answers.Queue({IDYES, IDNO});
            EXPECT_EQ(AfxMessageBox("First?", MB_YESNO), IDYES);
        }
        EXPECT_EQ(failures.size(), 1);
    }
    EXPECT_EQ(queue.GetPendingAnswerCount(), 0U);
    EXPECT_TRUE(queue.GetBoxes().empty());
}
