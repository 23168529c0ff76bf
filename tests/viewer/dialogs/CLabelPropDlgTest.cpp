// Tests of the mark-up property dialogs on the headless window host: the dialog each kind
// opens, the live preview (on and off), Cancel bringing the mark-up back, the font chooser, and
// a width that does not read keeping the last one.
#include "viewer/dialogs/CLabelPropDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/treenodes/CObjManLabel.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

// Drives the mark-up dialogs through scripts that stand in for the user, since a modal dialog
// holds its caller until it ends. Edit ties the label to the document, hands the script to the
// host and calls EditProperties, whose result tells OK from Cancel. The scripts click and type
// while the dialog is open, and the tests read the label both then and afterwards. A stub view
// attached to the document counts scene redraws, which shows whether a preview reached the scene.
// The script has to be registered before the dialog opens and must finish by clicking IDOK or
// IDCANCEL.
class CRedrawCounter : public IPlotSceneView
{
public:
    CSVarDescriptor* GetLegendVariable() const override { return nullptr; }
    CSVarDescriptor* GetPaletteVariable() const override { return nullptr; }
    CSVarDescriptor* GetCurrentScalarVar() const override { return nullptr; }
    void ToggleFogMode() override {}
    bool GetSceneClientSize(int&, int&) const override { return false; }
    // This override alone records something; the others return null or false, or do nothing, which
    // is enough for a document with no real scene.
    void RedrawScene() override { ++m_redraws; }
    bool FitSceneToNode(const CObjManNode*) override { return false; }
    void PostStartAnimation() override {}
    void GetStreamlineTransform(TStreamTransform&) const override {}
    bool IsStreamlineAnimationRunning() const override { return false; }
    void GetSceneRotation(double[16]) const override {}
    void RotateSceneBy(const double[3], double) override {}
    int m_redraws = 0;
};

class CLabelPropDlgTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the string table is chosen before a dialog
    // is built.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_doc.SetSceneView(&m_view);
    }
    void TearDown() override
    {
        // The view is declared after the document and so is destroyed before it; detaching it here
        // keeps the document from holding a pointer to a dead view.
        m_doc.SetSceneView(nullptr);
        m_host.Uninstall();
    }
    /// Opens the mark-up's dialog with `script` running while it is open.
    bool Edit(CObjManLabel& label, std::function<void(CDialog&)> script)
    {
        label.SetDocument(&m_doc);
        // Registered before EditProperties, because control does not come back here until the
        // dialog has ended.
        m_host.OnModal(std::move(script));
        return EditProperties(label, nullptr);
    }
    static void Click(CDialog& d, int id)
    {
        // Sends just the notification, with the control id in the low word and BN_CLICKED in the
        // high word. It does not flip a check box, so a test that needs a new check state sets it
        // first with CheckDlgButton.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    CHeadlessHost m_host;
    CPlot3DDoc m_doc;
    CRedrawCounter m_view;
};

} // namespace

TEST_F(CLabelPropDlgTest, EachKindOpensItsDialog)
{
    struct TCase
    {
        int kind;
        UINT templateId;
    };
    // Lines and ellipses share the geometry template; text has its own.
    const TCase cases[] = {{CObjManLabel::kText, CLabelPropDlg::kTemplateId},
                           {CObjManLabel::kLine, CGeomLabelPropDlg::kTemplateId},
                           {CObjManLabel::kEllipse, CGeomLabelPropDlg::kTemplateId}};
    for (const TCase& c : cases)
    {
        CObjManLabel label({0.1, 0.1}, c.kind);
        // Zero until the script runs, so a dialog that never opened fails the comparison below.
        UINT opened = 0;
        EXPECT_TRUE(Edit(label,
                         [&](CDialog& d)
                         {
                             opened = d.GetTemplateId();
                             EXPECT_EQ(d.IsDlgButtonChecked(CLabelDlgBase::kPreview), 1u);
                             Click(d, IDOK);
                         }));
        EXPECT_EQ(opened, c.templateId) << c.kind;
    }
}

TEST_F(CLabelPropDlgTest, TextPreviewShowsEachChangeAndCancelTakesItBack)
{
    CObjManLabel label;
    label.SetText("old");
    label.SetName("Text-1");
    LOGFONT chosen = CObjManLabel::DefaultFont();
    // Differs from the default height of -19, so both the preview and the way back can be told
    // apart.
    chosen.lfHeight = -30;
    // The face name is a fixed array of 32 characters; "Serif" with its terminator takes six.
    std::strcpy(chosen.lfFaceName, "Serif");
    // Registered before the dialog opens, because the font button is clicked inside the modal
    // script. Returning true acts as the user accepting the chosen font.
    m_host.OnFontDialog(
        [&](CFontDialogRequest& request)
        {
            // The request arrives holding the label's present font, so the chooser starts from it.
            EXPECT_STREQ(request.font.lfFaceName, "Arial");
            request.font = chosen;
            return true;
        });
    EXPECT_FALSE(Edit(label,
                      [&](CDialog& d)
                      {
                          d.SetDlgItemText(CLabelPropDlg::kText, "new\nline");
                          // The label changes while the dialog is still open, and the bare line
                          // feed typed in is stored as a carriage return and line feed.
                          EXPECT_EQ(label.GetText(), "new\r\nline");
                          // Kept as a baseline, since the text change has already caused redraws;
                          // the font change has to raise the count further.
                          const int redraws = m_view.m_redraws;
                          EXPECT_GT(redraws, 0);
                          Click(d, CLabelPropDlg::kSelectFont);
                          EXPECT_EQ(label.GetFont().lfHeight, -30);
                          EXPECT_GT(m_view.m_redraws, redraws);
                          // Renames the label behind the dialog's back, so Cancel has to bring
                          // back more than the text and font edited through the controls.
                          label.SetName("renamed");
                          Click(d, IDCANCEL);
                      }));
    EXPECT_EQ(label.GetText(), "old");
    EXPECT_EQ(label.GetName(), "Text-1");
    EXPECT_EQ(label.GetFont().lfHeight, -19);
    EXPECT_STREQ(label.GetFont().lfFaceName, "Arial");
}

TEST_F(CLabelPropDlgTest, WithoutPreviewTheMarkUpWaitsForOk)
{
    CObjManLabel line({0.1, 0.1}, CObjManLabel::kLine);
    // The starting colour differs from the 0x00FF00 the colour chooser returns, so a change that
    // slips through early would be seen.
    line.SetColor(0x0000FF);
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            request.color = 0x00FF00;
            return true;
        });
    EXPECT_FALSE(Edit(line,
                      [&](CDialog& d)
                      {
                          // Clears the box first and then sends the click, because the
                          // notification alone leaves the check state as it was.
                          d.CheckDlgButton(CLabelDlgBase::kPreview, 0);
                          Click(d, CLabelDlgBase::kPreview);
                          // Read after Preview is switched off, so a redraw caused by the switch
                          // itself does not count against the colour change.
                          const int redraws = m_view.m_redraws;
                          Click(d, CLabelDlgBase::kColor);
                          EXPECT_EQ(line.GetColor(), 0x0000FFu);
                          EXPECT_EQ(m_view.m_redraws, redraws);
                          Click(d, IDCANCEL);
                      }));
    EXPECT_EQ(line.GetColor(), 0x0000FFu);
}

TEST_F(CLabelPropDlgTest, WidthsAreTruncatedAndABadOneKeepsTheLast)
{
    struct TCase
    {
        const char* first;
        const char* then;
        int width;
    };
    // "2.7" loses its fraction and gives 2; "abc" after "3" leaves 3; " 4 " is read despite its
    // blanks, and the empty text after it leaves 4.
    const TCase cases[] = {{"2.7", nullptr, 2}, {"3", "abc", 3}, {" 4 ", "", 4}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.first);
        CObjManLabel ellipse({0.1, 0.1}, CObjManLabel::kEllipse);
        EXPECT_TRUE(Edit(ellipse,
                         [&](CDialog& d)
                         {
                             d.SetDlgItemText(CGeomLabelPropDlg::kWidth, c.first);
                             // A null second text means the width is typed once.
                             if (c.then)
                                 d.SetDlgItemText(CGeomLabelPropDlg::kWidth, c.then);
                             // OK is accepted even when the last text typed is not a number; the
                             // width read before it is what the ellipse gets.
                             Click(d, IDOK);
                         }));
        EXPECT_EQ(ellipse.GetLineWidth(), c.width);
    }
}
