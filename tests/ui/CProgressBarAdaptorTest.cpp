// The progress-bar adaptor: stage offsets and scales rounded to whole percents, the yield
// listener, and the component-object answers.
#include "ui/CProgressBarAdaptor.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CProgressCtrl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Counts the adaptor's yields and answers with m_goOn, so a test can both see how often the
// listener is asked and steer what ShouldContinue returns. The first test drives the adaptor
// against a real progress control on the headless host; the second passes no bar and looks only at
// the reference count and the QueryInterface answers.
class CCountingYield : public IYieldControlListener
{
public:
    BOOL YieldControl() override
    {
        ++m_calls;
        return m_goOn;
    }
    int m_calls = 0;
    BOOL m_goOn = TRUE;
};

TEST(CProgressBarAdaptorTest, StagesMoveTheBar)
{
    CHeadlessHost host;
    host.Install();
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9300, "controls": [{"id": 10, "kind": "progress"}]})", "inline");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.SubclassDlgItem(10, &dlg));
    bar.SetRange32(0, 100);
    CCountingYield yield;
    CProgressBarAdaptor adaptor(&bar, &yield);
    // The position is offset + scale * fraction in percent: 0.5 + 0.5 * 0.5 gives 75, while 33.4
    // rounds down to 33 and 33.5 up to 34. A NaN fraction must end at 0.
    const struct
    {
        float offset, scale, fraction;
        int position;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 0},    {0.75f, 0.25f, 1.0f, 100}, {0.0f, 1.0f, 0.334f, 33},
        {0.0f, 1.0f, 0.335f, 34}, {0.5f, 0.5f, 0.5f, 75},    {0.0f, 1.0f, NAN, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        adaptor.m_fOffset = c.offset;
        adaptor.m_fScale = c.scale;
        EXPECT_EQ(adaptor.OnProgress(c.fraction), S_OK);
        EXPECT_EQ(bar.GetPos(), c.position);
    }
    // One yield for each OnProgress, the NaN case included. Read the count before ShouldContinue,
    // which asks the same listener and would raise it.
    EXPECT_EQ(yield.m_calls, 6);
    EXPECT_TRUE(adaptor.ShouldContinue());
    yield.m_goOn = FALSE;
    EXPECT_FALSE(adaptor.ShouldContinue());
    // With no listener there is nobody to ask for a stop.
    EXPECT_TRUE(CProgressBarAdaptor(nullptr).ShouldContinue());
    dlg.DestroyWindow();
}

TEST(CProgressBarAdaptorTest, AnswersForItsInterfacesOnly)
{
    CProgressBarAdaptor adaptor(nullptr);
    void* object = nullptr;
    EXPECT_EQ(adaptor.QueryInterface(IID_IProgressListener, &object), S_OK);
    EXPECT_EQ(object, static_cast<IProgressListener*>(&adaptor));
    EXPECT_EQ(adaptor.QueryInterface(IID_IUnknown, &object), S_OK);
    // Two successful queries make 2. Further down, Release answers 0 while the count is still 1,
    // so its result is not the number of references left.
    EXPECT_EQ(adaptor.GetRefCount(), 2);
    GUID other = IID_IProgressListener;
    // One flipped bit in the last byte shows that the whole identifier is compared. The pointer
    // still holds the previous answer, so the null check proves that a failed query clears it.
    other.Data4[7] ^= 1;
    EXPECT_EQ(adaptor.QueryInterface(other, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(adaptor.Release(), 0u);
    EXPECT_EQ(adaptor.GetRefCount(), 1);
}
} // namespace
