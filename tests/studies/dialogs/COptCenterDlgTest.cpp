// The optimiser sheet on the headless host: its pages and the page it starts on, the Study
// Type page's values stored into the study and the document's settings with every range
// check, the optimisation options following the study type, and closing: refused while a
// study runs or a value is out of range, otherwise the application told and the study freed.
#include "studies/dialogs/COptCenterDlg.h"

#include "studies/dialogs/COptCenterMethodPage.h"

#include "studies/COptCenter.h"
#include "studies/IStudyRunHost.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Page = COptCenterMethodPage;

// Each test opens at most one sheet at a time on a fresh document. The release handler set in
// Open() is the link between sheet and test: it empties the sheet pointer and counts the release,
// so a null pointer means the sheet has closed and a non-null one means that closing was refused.
class COptCenterDlgTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        doc.InitNewDocument();
        doc.SetUnitsTable(m_units);
        study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        ASSERT_NE(study, nullptr);
        // The last page is static and outlives both sheet and document, so without this reset a
        // test would start on whatever page an earlier one closed on.
        COptCenterDlg::SetLastPage(0);
    }
    void TearDown() override
    {
        // A sheet refuses to close while a study runs, so the flag is dropped first; a test that
        // stopped halfway could otherwise leave its sheet open past the base teardown.
        TRegistry<IStudyRunHost>::Get().SetStudyRunning(false);
        if (sheet)
            sheet->OnClose();
        CDialogTest::TearDown();
    }
    /// A modeless sheet, as the application opens it; it counts its releases.
    COptCenterDlg& Open()
    {
        // The fixture holds a bare pointer and does no delete of its own. The handler clears it on
        // release, which lets TearDown() skip a sheet that the test has already closed.
        sheet = new COptCenterDlg(doc, nullptr);
        sheet->SetReleaseHandler(
            [this]
            {
                ++released;
                sheet = nullptr;
            });
        sheet->SetPlacementStore(&placement);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(sheet->Create(nullptr));
        return *sheet;
    }
    // Dereferences the sheet, so it may be called only between Open() and the release.
    Page& Method() { return sheet->GetMethodPage(); }
    // A failed ASSERT in here leaves only this helper, not the test that called it; the test goes
    // on with its next line.
    void TypeInto(int id, const char* text) { ASSERT_TRUE(CHeadlessHost::Type(Method(), id, text)); }

    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    // Members are destroyed in reverse order, so the registration ends before the source it names,
    // and the source before the document it points to.
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    COptCenter* study = nullptr;
    COptCenterDlg* sheet = nullptr;
    int released = 0;
    WINDOWPLACEMENT placement;
};
} // namespace

TEST_F(COptCenterDlgTest, StudyTypePageShowsAndStoresTheStudyAndTheSettings)
{
    // The study must be an optimisation here, because the cases and precision fields typed into
    // below are disabled for a parametric study.
    study->SetStudyType(COptCenter::kOptimizationStudy);
    study->SetCasesPerParameter(4);
    study->SetUnconvergedPrecision(0.02);
    study->SetOptimizationPrecision(0.05);
    study->SetFixCloselySpaced(false);
    doc.GetSolverSettings()->nMaxIterations = 120;
    doc.GetSolverSettings()->fConvergPrec = 0.001;
    doc.GetProjectSettings()->fCloseSpacingThreshold = 0.0005;
    Open();
    EXPECT_EQ(sheet->GetWindowText(), "Tunewell");
    EXPECT_EQ(Method().GetCaption(), "Study Type");
    // The call looks through the ids from the first to the last given, so the two radio buttons
    // need ids in that order with no other checked button between them.
    EXPECT_EQ(Method().GetCheckedRadioButton(Page::IDC_PARAMETRIC, Page::IDC_OPTIMIZATION),
              Page::IDC_OPTIMIZATION);
    EXPECT_EQ(Method().GetDlgItemText(Page::IDC_MAX_ITERATIONS), "120");
    EXPECT_EQ(Method().GetDlgItemText(Page::IDC_CONVERGENCE), "0.001");
    EXPECT_EQ(Method().GetDlgItemText(Page::IDC_UNCONVERGED), "0.02");
    EXPECT_EQ(Method().GetDlgItemText(Page::IDC_CASES_PER_PARAMETER), "4");
    EXPECT_EQ(Method().GetDlgItemText(Page::IDC_OPT_PRECISION), "0.05");
    EXPECT_EQ(Method().IsDlgButtonChecked(Page::IDC_FIX_CLOSELY_SPACED), 0u);

    // Every value typed differs from the one loaded, for example 250 against 120 iterations, so a
    // field that was not stored would show up as its old value.
    TypeInto(Page::IDC_MAX_ITERATIONS, "250");
    TypeInto(Page::IDC_CONVERGENCE, "0.0002");
    TypeInto(Page::IDC_UNCONVERGED, "0.1");
    TypeInto(Page::IDC_THRESHOLD, "0.01");
    TypeInto(Page::IDC_CASES_PER_PARAMETER, "7");
    TypeInto(Page::IDC_OPT_PRECISION, "1");
    ASSERT_TRUE(CHeadlessHost::Click(Method(), Page::IDC_FIX_CLOSELY_SPACED));
    ASSERT_TRUE(Method().StoreValues());
    EXPECT_EQ(doc.GetSolverSettings()->nMaxIterations, 250);
    EXPECT_DOUBLE_EQ(doc.GetSolverSettings()->fConvergPrec, 0.0002);
    EXPECT_DOUBLE_EQ(study->GetUnconvergedPrecision(), 0.1);
    EXPECT_DOUBLE_EQ(doc.GetProjectSettings()->fCloseSpacingThreshold, 0.01);
    EXPECT_EQ(study->GetCasesPerParameter(), 7);
    EXPECT_DOUBLE_EQ(study->GetOptimizationPrecision(), 1.0) << "1 is the largest allowed";
    EXPECT_TRUE(study->GetFixCloselySpaced());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(COptCenterDlgTest, OutOfRangeValuesKeepThePageWithTheirMessage)
{
    const std::string framework = "Please enter a number between";
    // The texts sit at or just past the edge of each rule: 0 already fails "greater than 0", while
    // "greater than or equal to 0" needs a negative number to fail. For the threshold only the
    // start of the message is compared, so its bounds are not fixed here.
    const struct
    {
        int id;
        const char* text;
        std::string message;
    } cases[] = {
        {Page::IDC_THRESHOLD, "0.2", framework},
        {Page::IDC_THRESHOLD, "1e-8", framework},
        {Page::IDC_MAX_ITERATIONS, "0", LimitMessage("Please enter a number greater than %g.", 0)},
        {Page::IDC_CONVERGENCE, "-0.1",
         LimitMessage("Please enter a number greater than or equal to %g.", 0)},
        {Page::IDC_CASES_PER_PARAMETER, "-1",
         LimitMessage("Please enter a number greater than or equal to %g.", 0)},
        {Page::IDC_OPT_PRECISION, "0", LimitMessage("Please enter a number greater than %g.", 0)},
        {Page::IDC_OPT_PRECISION, "1.5",
         LimitMessage("Please enter a number less than or equal to %g.", 1)},
    };
    // The optimisation options can be typed into only for an optimisation.
    study->SetStudyType(COptCenter::kOptimizationStudy);
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.id));
        // The accepted text is put back at the end of each round, so that only one field is wrong
        // at a time and the message can be laid to that field.
        const CString before = Method().GetDlgItemText(c.id);
        TypeInto(c.id, c.text);
        m_host.ClearMessageBoxes();
        EXPECT_FALSE(Method().StoreValues());
        ASSERT_EQ(Messages().size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with the expected text.
        EXPECT_EQ(Messages()[0].rfind(c.message, 0), 0u) << Messages()[0];
        // The page cannot be left, nor the sheet closed.
        EXPECT_FALSE(sheet->SetActivePage(1) && sheet->GetActiveIndex() != 0);
        // A successful close would run the release handler and null the pointer, so the two checks
        // that follow show that the sheet is still there and still has its window.
        sheet->OnClose();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->GetSafeHwnd() != nullptr);
        TypeInto(c.id, before.GetString());
    }
    // The attempts to leave the page and to close may have added messages of their own; they are
    // cleared so that the last check speaks only for the final store.
    m_host.ClearMessageBoxes();
    EXPECT_TRUE(Method().StoreValues());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(COptCenterDlgTest, CasesPerParameterChangedFromOrToZeroAsksForANewMap)
{
    // Only crossing zero counts: 5 to 3 stays above it and leaves the flag alone, 5 to 0 and 0 to
    // 5 cross it, and 0 to 0 is no change.
    const struct
    {
        int from;
        const char* to;
        bool changed;
    } cases[] = {{5, "3", false}, {5, "0", true}, {0, "5", true}, {0, "0", false}};
    study->SetStudyType(COptCenter::kOptimizationStudy);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + c.to);
        study->SetCasesPerParameter(c.from);
        // Cleared after the setter and before the sheet opens, so the flag read later comes from
        // this round and not from the setup or the round before.
        study->SetDefinitionsChanged(false);
        Open();
        TypeInto(Page::IDC_CASES_PER_PARAMETER, c.to);
        ASSERT_TRUE(Method().StoreValues());
        EXPECT_EQ(study->AreDefinitionsChanged(), c.changed);
        // Each round needs a new sheet that loads its own starting value, and Open() overwrites
        // the pointer, so the old sheet has to be gone first.
        sheet->OnClose();
        ASSERT_EQ(sheet, nullptr);
    }
}

TEST_F(COptCenterDlgTest, StudyTypeButtonsStoreTheTypeAndSwitchTheOptionsAtOnce)
{
    study->SetStudyType(COptCenter::kOptimizationStudy);
    Open();
    // The labels and the group box are listed with the two edit fields, as the whole block is
    // enabled or disabled together.
    const int options[] = {Page::IDC_OPTIONS_GROUP, Page::IDC_CASES_LABEL,
                           Page::IDC_CASES_PER_PARAMETER, Page::IDC_PRECISION_LABEL,
                           Page::IDC_OPT_PRECISION};
    for (const int id : options)
        EXPECT_TRUE(Method().GetDlgItem(id)->IsWindowEnabled()) << id;
    // Only the click is made, with no StoreValues() after it, so the type must reach the study
    // from the button itself.
    ASSERT_TRUE(CHeadlessHost::Click(Method(), Page::IDC_PARAMETRIC));
    EXPECT_EQ(study->GetStudyType(), COptCenter::kParametricStudy) << "before the page is left";
    for (const int id : options)
        EXPECT_FALSE(Method().GetDlgItem(id)->IsWindowEnabled()) << id;
    ASSERT_TRUE(CHeadlessHost::Click(Method(), Page::IDC_OPTIMIZATION));
    EXPECT_EQ(study->GetStudyType(), COptCenter::kOptimizationStudy);
    for (const int id : options)
        EXPECT_TRUE(Method().GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(COptCenterDlgTest, ClosingIsRefusedWhileAStudyRunsThenFreesTheStudy)
{
    Open();
    EXPECT_EQ(study->GetDialog(), sheet);
    // Cleared after opening, so that the modified state checked at the end can be laid to what
    // happens from here on.
    doc.SetModifiedFlag(FALSE);
    TRegistry<IStudyRunHost>::Get().SetStudyRunning(true);
    ASSERT_TRUE(CHeadlessHost::Click(*sheet, COptCenterDlg::IDC_CLOSE_BUTTON));
    // Pending work is run before the checks, so a close that was merely put off would not pass for
    // a refused one.
    m_host.RunPending();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "You should stop optimization processing first.");
    EXPECT_EQ(m_host.GetMessageBoxes()[0].caption, "Sorvik");
    EXPECT_EQ(released, 0);

    TRegistry<IStudyRunHost>::Get().SetStudyRunning(false);
    ASSERT_TRUE(CHeadlessHost::Click(*sheet, COptCenterDlg::IDC_CLOSE_BUTTON));
    m_host.RunPending();
    EXPECT_EQ(sheet, nullptr);
    // Exactly one release: the refused attempt added none and the accepted one did not release
    // twice.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(study->GetDialog(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NE(placement.length, 0u) << "the placement is kept for the next sheet";
}

TEST_F(COptCenterDlgTest, ANewSheetStartsOnThePageTheLastOneClosedOn)
{
    Open();
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // Taken from the page count, so the test holds however many pages the sheet has, provided
    // there is more than one.
    const int last = sheet->GetPageCount() - 1;
    ASSERT_TRUE(sheet->SetActivePage(last));
    sheet->OnClose();
    ASSERT_EQ(sheet, nullptr);
    // Closing writes the static page index and the next sheet reads it, which is how the choice
    // passes between two sheets that never exist together.
    EXPECT_EQ(COptCenterDlg::GetLastPage(), last);
    Open();
    EXPECT_EQ(sheet->GetActiveIndex(), last);
}

TEST_F(COptCenterDlgTest, ResizingKeepsTheTabFillingAndTheButtonsInTheCorner)
{
    Open();
    const CSize least = sheet->GetMinTrackSize();
    EXPECT_GT(least.cx, 0);
    CRect window;
    sheet->GetWindowRect(&window);
    // The sheet opens at its smallest allowed size, so the test can only grow it from here.
    EXPECT_EQ(window.Size(), least);
    // Converts from screen to client coordinates, so that positions taken before and after the
    // resize can be compared with the client rectangle.
    const auto clientOf = [&](int id)
    {
        CRect rect;
        sheet->GetDlgItem(id)->GetWindowRect(&rect);
        sheet->ScreenToClient(&rect);
        return rect;
    };
    CRect client;
    sheet->GetClientRect(&client);
    const CRect tab = clientOf(AFX_IDC_TAB_CONTROL);
    const CRect help = clientOf(COptCenterDlg::IDC_HELP_BUTTON);
    // The 120 and 80 are added to the window, but the checks use the measured growth of the client
    // area, so the frame's size does not matter. If the client area gains 120 in width, the tab
    // must gain 120 too.
    sheet->MoveWindow(window.left, window.top, window.Width() + 120, window.Height() + 80);
    CRect grown;
    sheet->GetClientRect(&grown);
    EXPECT_EQ(clientOf(AFX_IDC_TAB_CONTROL).Width(), tab.Width() + grown.Width() - client.Width());
    EXPECT_EQ(clientOf(AFX_IDC_TAB_CONTROL).Height(),
              tab.Height() + grown.Height() - client.Height());
    EXPECT_EQ(grown.right - clientOf(COptCenterDlg::IDC_HELP_BUTTON).right,
              client.right - help.right);
    // The close button is measured against the help button's old bottom margin, which holds only
    // while both buttons share one bottom edge.
    EXPECT_EQ(grown.bottom - clientOf(COptCenterDlg::IDC_CLOSE_BUTTON).bottom,
              client.bottom - help.bottom);
}
