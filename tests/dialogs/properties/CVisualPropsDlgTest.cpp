// The visual-properties dialog without a display: the paint box's clicks scripted through the
// dialog's listener side, with real recently used paintings over a textures library. Face
// clicks with colour and texture paintings give the face records; painting the whole box gives
// a uniform look; texture turns, picking and the mode keys; OK changes the node's look with
// the look hint, Cancel leaves it.
#include "dialogs/properties/CVisualPropsDlg.h"
#include "dialogs/properties/CVisualPropsEditor.h"

#include "tests/common/textures/TexturesTestSupport.h"
#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "common/textures/CTexturesLibsContainer.h"
#include "common/textures/ITexturesLibsContainerListener.h"
#include "views/CMruPainting.h"
#include "views/IMruPaintingHost.h"

#include "foundation/CUpdateListenerList.h"
#include "foundation/CommandIds.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/tree/CCompObj.h"

#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

namespace
{
// Tests how clicks, keys and toolbar buttons change the dialog's mode and its six face records,
// and how these records reach a look. The first painting in the recently used list is the one a
// click in paint mode applies. ApplyData then writes the records to the look. Some tests build the
// dialog as a plain object and call its methods without showing it. The others run it through
// EditDialog, which is modal, so they hand the host a script beforehand and end the dialog with a
// button from inside that script.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

/// The application's part of the paintings: the profile's lists and a textures library
/// "Standard" with the folder "Set" (Steel, Oak).
class CPaintingsHost : public IMruPaintingHost, public ITexturesLibsContainerListener
{
public:
    // The container gets this object as its listener while the members declared after it are not
    // yet built. The library is opened in the body, when the listener list exists and a notice can
    // be passed on.
    CPaintingsHost() : container(nullptr, this)
    {
        container.SetTempFolder(m_scratch.Get().c_str());
        // The library file has to be written before it can be opened, and the temporary folder is
        // set before both.
        textures_test::WriteLibraryFile(container, m_scratch, m_scratch.Path("Standard.txl"),
                                        {"Set/Steel", "Set/Oak"});
        (void)container.OpenLibrary(m_scratch.Path("Standard.txl").c_str(), false, true, false);
    }
    std::vector<CString>& GetPaintingTextures() override { return names; }
    std::vector<int>& GetPaintingColors() override { return colors; }
    CTexture* FindLibraryTexture(const CString& fullName) override
    {
        return container.FindLibraryTexture(fullName);
    }
    void UpdateAll(std::uint64_t hint) override { listeners.NotifyAll(nullptr, hint, nullptr); }
    bool AddUpdateListener(IUpdateListener* listener) override { return listeners.Add(listener); }
    bool RemoveUpdateListener(IUpdateListener* listener) override
    {
        return listeners.Remove(listener);
    }
    void OnTexturesResolved() override {}
    // Passes the loss of textures on to the registered listeners as a hint; the other three
    // container notices are ignored here.
    void OnTexturesLost() override { UpdateAll(kHintTexturesRemoved); }
    void OnTextureNamesChanged() override {}
    void OnTextureMappingChanged() override {}
    // A full name is library, folder and texture, so "Steel" is looked up as "Standard/Set/Steel".
    CTexture* Texture(const char* name)
    {
        return container.FindLibraryTexture(CString("Standard/Set/") + name);
    }

private:
    // Declared before the container so that it is destroyed after it: the library file lies in
    // this folder.
    textures_test::CScratchFolder m_scratch;

public:
    CTexturesLibsContainer container;
    std::vector<CString> names;
    std::vector<int> colors;
    CUpdateListenerList<IUpdateListener> listeners;
};

// The members depend on each other in order: the paintings refer to the host, and the registration
// refers to the editor. Reordering them would leave references to objects not yet built or already
// destroyed.
class CVisualPropsDlgTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        // The constructor discards the result of opening the library, so a failure there shows up
        // here.
        ASSERT_NE(m_paintingsHost.Texture("Steel"), nullptr);
        // Gives all six faces one known colour; tests that paint some faces expect blue on the
        // rest.
        m_look.SetColor(kBlue);
    }
    CPaintingsHost m_paintingsHost;
    CMruPainting m_paintings{m_paintingsHost};
    CVisualPropsFaced m_look;
    // The editor asks for the paintings through a function when it needs them, instead of being
    // given the list itself.
    CVisualPropsEditor m_editor{[this] { return &m_paintings; }};
    TScopedRegistration<IVisualPropsEditor> m_editorRegistration{m_editor};
};

/// The colours of the six face records, or "t" for a textured face.
std::string Faces(const CVisualPropsDlg& dialog)
{
    std::string text;
    for (int face = 0; face < 6; ++face)
    {
        const CVisualPropsDlg::TFace& record = dialog.GetFace(face);
        char item[32];
        // A COLORREF keeps red in its low byte, so kRed prints as "0000ff" and kBlue as "ff0000".
        // A textured face prints its turn instead: mode 1 gives "t1". The cast gives both arms the
        // type int, which either format accepts.
        std::snprintf(item, sizeof item, record.bTextured ? "t%d " : "%06x ",
                      record.bTextured ? record.nTextureMode : static_cast<int>(record.color));
        text += item;
    }
    return text;
}
} // namespace

TEST_F(CVisualPropsDlgTest, FaceClicksPaintTheFaceRecordsAndTheLookOnApply)
{
    CVisualPropsDlg dialog(m_look, &doc, nullptr, block, &m_paintings);
    ASSERT_TRUE(dialog.IsPerFaceLook());
    EXPECT_TRUE(dialog.IsApplyToFace());
    EXPECT_EQ(Faces(dialog), "ff0000 ff0000 ff0000 ff0000 ff0000 ff0000 ");

    // Painting without a painting changes nothing.
    dialog.SetMode(CVisualPropsDlg::MODE_PAINT);
    dialog.OnFacePicked(1);
    EXPECT_EQ(Faces(dialog), "ff0000 ff0000 ff0000 ff0000 ff0000 ff0000 ");

    // Each painting added goes to the head of the list and is used by the next click: face 1
    // becomes red, then face 4 gets Steel.
    m_paintings.AddColor(kRed);
    dialog.OnFacePicked(1);
    m_paintings.AddTexture(m_paintingsHost.Texture("Steel"));
    dialog.OnFacePicked(4);
    EXPECT_EQ(Faces(dialog), "ff0000 0000ff ff0000 ff0000 t0 ff0000 ");
    EXPECT_EQ(dialog.GetFace(4).texture, m_paintingsHost.Texture("Steel"));

    // Turning the texture: four turns come back to none; colour faces do not turn.
    dialog.SetMode(CVisualPropsDlg::MODE_ROTATE_TEXTURE);
    dialog.OnFacePicked(4);
    dialog.OnFacePicked(1);
    EXPECT_EQ(Faces(dialog), "ff0000 0000ff ff0000 ff0000 t1 ff0000 ");
    for (int turn = 0; turn < 3; ++turn)
        dialog.OnFacePicked(4);
    EXPECT_EQ(dialog.GetFace(4).nTextureMode, 0);

    dialog.ApplyData();
    ASSERT_NE(m_look.AsPerFace(), nullptr);
    // A record's number splits into a pair of indices in the look, the number divided by 2 and the
    // remainder: face 1 is (0, 1), face 4 is (2, 0) and face 2 is (1, 0).
    EXPECT_EQ(m_look.GetFaceColor(0, 1), kRed);
    EXPECT_TRUE(m_look.IsFaceTextured(2, 0));
    EXPECT_EQ(m_look.GetFaceTexture(2, 0), m_paintingsHost.Texture("Steel"));
    EXPECT_EQ(m_look.GetFaceColor(1, 0), kBlue);
}

TEST_F(CVisualPropsDlgTest, PaintingTheWholeBoxGivesAUniformLook)
{
    // One face of another colour makes the look per-face. That is asserted first, because
    // otherwise the later check for a uniform look would prove nothing.
    m_look.SetFaceColor(0, 1, kRed);
    ASSERT_NE(m_look.AsPerFace(), nullptr);
    CVisualPropsDlg dialog(m_look, &doc, nullptr, block, &m_paintings);
    EXPECT_EQ(Faces(dialog), "ff0000 0000ff ff0000 ff0000 ff0000 ff0000 ");
    m_paintings.AddColor(kRed);
    dialog.SetMode(CVisualPropsDlg::MODE_PAINT);
    // With the scope set to the whole object, the click on face 3 paints all six records,
    // including face 1, which was red already.
    dialog.SetApplyToFace(false);
    dialog.OnFacePicked(3);
    EXPECT_EQ(Faces(dialog), "0000ff 0000ff 0000ff 0000ff 0000ff 0000ff ");
    dialog.ApplyData();
    // Six equal faces are stored as one uniform look, so the per-face view is gone and the single
    // colour answers for the whole.
    EXPECT_EQ(m_look.AsPerFace(), nullptr);
    EXPECT_EQ(m_look.GetColor(), kRed);

    // A single look takes the texture as a whole too.
    CVisualPropsSolid solid;
    CVisualPropsDlg whole(solid, &doc, nullptr, block, &m_paintings);
    EXPECT_FALSE(whole.IsApplyToFace());
    // A look without separate faces keeps the whole-object scope; the request for face scope is
    // ignored.
    whole.SetApplyToFace(true);
    EXPECT_FALSE(whole.IsApplyToFace());
    m_paintings.AddTexture(m_paintingsHost.Texture("Oak"));
    whole.SetMode(CVisualPropsDlg::MODE_PAINT);
    whole.OnFacePicked(2);
    EXPECT_EQ(Faces(whole), "t0 t0 t0 t0 t0 t0 ");
    whole.ApplyData();
    EXPECT_TRUE(solid.IsTextured());
    EXPECT_EQ(solid.GetTexture(), m_paintingsHost.Texture("Oak"));
}

TEST_F(CVisualPropsDlgTest, PickingAFacePutsItsPaintingFirstAndGoesBackToPainting)
{
    // The pair (1, 1) is face 3, the one picked below.
    m_look.SetFaceTexture(1, 1, m_paintingsHost.Texture("Oak"), 2);
    CVisualPropsDlg dialog(m_look, &doc, nullptr, block, &m_paintings);
    // Red is put at the head so that the pick has something to displace; Oak in first place can
    // then only come from face 3.
    m_paintings.AddColor(kRed);
    dialog.SetMode(CVisualPropsDlg::MODE_PICK);
    dialog.OnFacePicked(3);
    EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAINT);
    ASSERT_TRUE(m_paintings.IsTexture(0));
    EXPECT_EQ(m_paintings.GetTexture(0), m_paintingsHost.Texture("Oak"));
    // No mode is set before this click: the pick has switched to painting by itself, so face 0
    // takes the Oak just picked.
    dialog.OnFacePicked(0);
    EXPECT_TRUE(dialog.GetFace(0).bTextured);
    EXPECT_EQ(dialog.GetFace(0).texture, m_paintingsHost.Texture("Oak"));

    dialog.SetMode(CVisualPropsDlg::MODE_PICK);
    // -1 stands for a click that hits no face; in pick mode it leaves the list alone, with Oak
    // still first.
    dialog.OnFacePicked(-1);
    EXPECT_TRUE(m_paintings.IsTexture(0));
    // Picking is selected again so that the next step does not depend on the mode the miss left
    // behind.
    dialog.SetMode(CVisualPropsDlg::MODE_PICK);
    dialog.OnFacePicked(5);
    EXPECT_FALSE(m_paintings.IsTexture(0));
    EXPECT_EQ(m_paintings.GetColor(0), kBlue);
}

TEST_F(CVisualPropsDlgTest, TheModeKeys)
{
    CVisualPropsDlg dialog(m_look, &doc, nullptr, block, &m_paintings);
    struct TStep
    {
        UINT message;
        UINT key;
        // An automatic repeat of a held space bar is handled but must not be remembered as a new
        // press. Otherwise pan/rotate would be stored as the mode to return to, and the release
        // would not lead back to painting.
        bool repeat;
        bool handled;
        int mode;
    };
    // The steps share one dialog, so each starts in the mode the previous one left and their order
    // matters. Releasing the space bar returns to the mode in force when it was pressed: painting
    // in the fourth row, pan/rotate in the last. An unknown key such as X is reported as not
    // handled and changes nothing.
    const TStep steps[] = {
        {WM_KEYDOWN, 'P', false, true, CVisualPropsDlg::MODE_PAINT},
        {WM_KEYDOWN, VK_SPACE, false, true, CVisualPropsDlg::MODE_PAN_ROTATE},
        {WM_KEYDOWN, VK_SPACE, true, true, CVisualPropsDlg::MODE_PAN_ROTATE},
        {WM_KEYUP, VK_SPACE, false, true, CVisualPropsDlg::MODE_PAINT},
        {WM_KEYDOWN, 'R', false, true, CVisualPropsDlg::MODE_PAN_ROTATE},
        {WM_KEYDOWN, 'X', false, false, CVisualPropsDlg::MODE_PAN_ROTATE},
        // Space held in pan/rotate, released: back to painting, the mode kept for the key.
        {WM_KEYDOWN, VK_SPACE, false, true, CVisualPropsDlg::MODE_PAN_ROTATE},
        {WM_KEYUP, VK_SPACE, false, true, CVisualPropsDlg::MODE_PAN_ROTATE},
    };
    for (const TStep& step : steps)
    {
        EXPECT_EQ(dialog.HandleModeKey(step.message, step.key, step.repeat), step.handled)
            << step.key;
        EXPECT_EQ(dialog.GetMode(), step.mode) << step.key;
    }
}

TEST_F(CVisualPropsDlgTest, OkChangesTheNodesLookWithTheLookHintAndCancelLeavesIt)
{
    auto* look = dynamic_cast<CVisualPropsSolid*>(block->GetVisualProps());
    ASSERT_NE(look, nullptr);
    const COLORREF before = look->GetColor();
    // Chooses a colour the block does not have yet, since painting it with its own colour would
    // make OK and Cancel look the same.
    m_paintings.AddColor(before == kRed ? kBlue : kRed);
    const COLORREF painted = m_paintings.GetColor(0);
    // Cancel runs first, while the look still has its old colour; after OK the comparison with
    // that colour would fail.
    for (const UINT ending : {UINT(IDCANCEL), UINT(IDOK)})
    {
        SCOPED_TRACE(ending == IDOK ? "OK" : "Cancel");
        recorder.hints.clear();
        m_host.ClearMessageBoxes();
        m_host.OnModal(
            [ending](CDialog& shown)
            {
                auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
                dialog.SetMode(CVisualPropsDlg::MODE_PAINT);
                // The block's look is a single one and is painted as a whole, so the click needs
                // no particular face and -1 will do.
                dialog.OnFacePicked(-1);
                ASSERT_TRUE(CHeadlessHost::Click(shown, ending));
            });
        const bool ok = look->EditDialog(&doc, nullptr, block);
        EXPECT_EQ(ok, ending == IDOK);
        EXPECT_EQ(look->GetColor(), ending == IDOK ? painted : before);
        bool heard = false;
        // The appearance bit is tested with a mask because a hint may carry other bits as well.
        for (const std::uint64_t hint : recorder.hints)
            heard = heard || (hint & kHintAppearance) != 0;
        EXPECT_EQ(heard, ending == IDOK);
    }
}

TEST_F(CVisualPropsDlgTest, ThePickedRecentPaintingBecomesTheCurrentOne)
{
    // The newest painting comes first, so these three calls give the order green, red, Oak, and
    // Oak is entry 2 in the combo box.
    m_paintings.AddTexture(m_paintingsHost.Texture("Oak"));
    m_paintings.AddColor(kRed);
    m_paintings.AddColor(0x00FF00);
    // Shows that the script ran to its end. A failed assertion inside it leaves only the lambda,
    // and if no dialog opened, none of its checks would run at all.
    bool ran = false;
    m_host.ClearMessageBoxes();
    m_host.OnModal(
        [&](CDialog& shown)
        {
            auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
            CComboBox& combo = dialog.GetToolBar().GetCombo();
            ASSERT_NE(combo.GetSafeHwnd(), nullptr);
            ASSERT_EQ(combo.GetCount(), 3);
            CString text;
            combo.GetLBText(0, text);
            EXPECT_EQ(text, CString("RGB(0, 255, 0)"));
            combo.GetLBText(2, text);
            EXPECT_EQ(text, CString("Oak"));
            EXPECT_EQ(combo.GetCurSel(), 0);

            // The texture picked from the list paints the next click.
            ASSERT_TRUE(CHeadlessHost::Select(shown, ID_PAINT_CACHE, 2));
            ASSERT_TRUE(m_paintings.IsTexture(0));
            EXPECT_EQ(m_paintings.GetTexture(0), m_paintingsHost.Texture("Oak"));
            EXPECT_EQ(m_paintings.GetCount(), 3);
            EXPECT_EQ(combo.GetCurSel(), 0);
            combo.GetLBText(0, text);
            EXPECT_EQ(text, CString("Oak"));
            dialog.SetMode(CVisualPropsDlg::MODE_PAINT);
            dialog.OnFacePicked(2);
            // MapFace tells which record the click on face 2 went to, so the check does not assume
            // that the two numbers agree.
            EXPECT_TRUE(dialog.GetFace(dialog.MapFace(2)).bTextured);

            // Picking a face's colour puts it at the head of the combo box too.
            dialog.SetMode(CVisualPropsDlg::MODE_PICK);
            // Face 0 still has the blue from SetUp, so the head of the list changes from Oak to
            // RGB(0, 0, 255).
            dialog.OnFacePicked(0);
            combo.GetLBText(0, text);
            EXPECT_EQ(text, CString("RGB(0, 0, 255)"));
            ran = true;
            ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
        });
    EXPECT_FALSE(m_look.EditDialog(&doc, nullptr, block));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(m_host.GetMessageBoxes().empty()) << "a pick is no message";
}

TEST_F(CVisualPropsDlgTest, TheToolBarClicksSetTheModesAndShowThemPressed)
{
    struct TCase
    {
        const char* name;
        bool perFace;
        UINT click;
        int mode;
        bool applyToFace;
        /// Pressed buttons after the click, in the row's order.
        std::vector<UINT> pressed;
    };
    // Two buttons are pressed in each case, one for the scope and one for the mode. The last two
    // cases click a scope button only, so they also show that the dialog starts in pan/rotate.
    const TCase cases[] = {
        {"paint",
         true,
         ID_PAINT_APPLY,
         CVisualPropsDlg::MODE_PAINT,
         true,
         {ID_PAINT_FACE, ID_PAINT_APPLY}},
        {"rotate texture",
         true,
         ID_PAINT_ROTATE,
         CVisualPropsDlg::MODE_ROTATE_TEXTURE,
         true,
         {ID_PAINT_FACE, ID_PAINT_ROTATE}},
        {"pick",
         true,
         ID_PAINT_PICKUP,
         CVisualPropsDlg::MODE_PICK,
         true,
         {ID_PAINT_FACE, ID_PAINT_PICKUP}},
        {"whole object",
         true,
         ID_PAINT_OBJECT,
         CVisualPropsDlg::MODE_PAN_ROTATE,
         false,
         {ID_PAINT_OBJECT, ID_VIEW_PAN}},
        // A single look is painted whole: its scope buttons are grey and take no click.
        {"face of a single look",
         false,
         ID_PAINT_FACE,
         CVisualPropsDlg::MODE_PAN_ROTATE,
         false,
         {ID_PAINT_OBJECT, ID_VIEW_PAN}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsSolid single;
        CVisualPropsSolid& look = c.perFace ? static_cast<CVisualPropsSolid&>(m_look) : single;
        // Every case opens a dialog of its own and cancels it, so neither the mode nor the scope
        // carries over to the next case.
        m_host.OnModal(
            [&](CDialog& shown)
            {
                auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
                CPaintingToolBarWnd& bar = dialog.GetToolBar();
                ASSERT_NE(bar.GetSafeHwnd(), nullptr);
                // Pan/Rotate stands before the modes.
                ASSERT_EQ(bar.GetButtons()[CPaintingToolBarWnd::kPanRotatePosition].command,
                          ID_VIEW_PAN);
                const CPaintingToolBarWnd::TButton* button = bar.FindButton(c.click);
                ASSERT_NE(button, nullptr);
                // The click goes to the centre of the button's own rectangle, so the test does not
                // depend on the layout of the row.
                const CPoint centre = button->rect.CenterPoint();
                ASSERT_TRUE(CHeadlessHost::MouseDown(bar, centre));
                ASSERT_TRUE(CHeadlessHost::MouseUp(bar, centre));
                EXPECT_EQ(dialog.GetMode(), c.mode);
                EXPECT_EQ(dialog.IsApplyToFace(), c.applyToFace);
                std::vector<UINT> pressed;
                // Collected in the order of the bar, so the comparison below checks the sequence
                // of the buttons as well as which ones are pressed.
                for (const CPaintingToolBarWnd::TButton& b : bar.GetButtons())
                    if (b.checked)
                        pressed.push_back(b.command);
                EXPECT_EQ(pressed, c.pressed);
                EXPECT_EQ(bar.FindButton(ID_PAINT_FACE)->enabled, c.perFace);
                ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
            });
        EXPECT_FALSE(look.EditDialog(&doc, nullptr, block));
    }
}

TEST_F(CVisualPropsDlgTest, ToolTipsAreThePromptsShortForms)
{
    // The texts come from a static method and can be read before any dialog exists.
    EXPECT_EQ(CVisualPropsDlg::GetToolTipText(ID_PAINT_APPLY), CString("Paint"));
    EXPECT_EQ(CVisualPropsDlg::GetToolTipText(ID_PAINT_PICKUP), CString("Pick color/texture"));
    m_host.OnModal(
        [&](CDialog& shown)
        {
            auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
            CPaintingToolBarWnd& bar = dialog.GetToolBar();
            const CPoint over = bar.FindButton(ID_PAINT_OBJECT)->rect.CenterPoint();
            // The tip follows the button under the mouse, so the pointer has to be moved there
            // before the bar's window is asked for its text.
            ASSERT_TRUE(CHeadlessHost::MouseMove(bar, over));
            EXPECT_EQ(bar.GetPeer()->GetToolTip(), CString("Apply to whole object"));
            ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
        });
    EXPECT_FALSE(m_look.EditDialog(&doc, nullptr, block));
}

TEST_F(CVisualPropsDlgTest, TheModeKeysWorkWhileThePaintBoxHasTheFocus)
{
    m_host.OnModal(
        [&](CDialog& shown)
        {
            auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
            ASSERT_TRUE(CHeadlessHost::Focus(shown, CVisualPropsDlg::IDC_PAINT_BOX));
            EXPECT_TRUE(m_host.KeyDown('P'));
            EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAINT);
            EXPECT_TRUE(m_host.KeyDown(VK_SPACE));
            EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAN_ROTATE);
            // In the high word of lParam, KF_REPEAT is the flag for the previous key state, which
            // Windows sets on every key release. The dialog must not take it for an automatic
            // repeat, or the release would fail to restore painting.
            dialog.GetPaintBox().SendMessage(WM_KEYUP, VK_SPACE, MAKELPARAM(1, KF_REPEAT));
            EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAINT);
            EXPECT_TRUE(m_host.KeyDown('R'));
            EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAN_ROTATE);
            // The toolbar follows the keys.
            EXPECT_TRUE(dialog.GetToolBar().FindButton(ID_VIEW_PAN)->checked);
            ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
        });
    EXPECT_FALSE(m_look.EditDialog(&doc, nullptr, block));
}

TEST_F(CVisualPropsDlgTest, TheModeKeysWorkWhereverTheFocusIs)
{
    // The dialog takes its keys before the control with the focus: a button would otherwise
    // take the space bar as a click.
    const struct
    {
        const char* name;
        // The id of the control that gets the focus. On the two buttons the space bar would
        // normally count as a click, and on OK it would close the dialog.
        int id;
    } targets[] = {
        {"OK button", IDOK},
        {"Apply button", 10017},
        {"paint box", CVisualPropsDlg::IDC_PAINT_BOX},
    };
    for (const auto& target : targets)
    {
        SCOPED_TRACE(target.name);
        m_host.OnModal(
            [&](CDialog& shown)
            {
                auto& dialog = dynamic_cast<CVisualPropsDlg&>(shown);
                ASSERT_TRUE(CHeadlessHost::Focus(shown, target.id));
                EXPECT_TRUE(m_host.KeyDown('P'));
                EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAINT);
                EXPECT_TRUE(m_host.KeyDown(VK_SPACE));
                // The second press is an automatic repeat; the release below must still return to
                // painting, the mode before the first press.
                EXPECT_TRUE(m_host.KeyDown(VK_SPACE, true));
                EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAN_ROTATE);
                EXPECT_TRUE(m_host.KeyUp(VK_SPACE));
                EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAINT);
                EXPECT_TRUE(m_host.KeyDown('R'));
                EXPECT_EQ(dialog.GetMode(), CVisualPropsDlg::MODE_PAN_ROTATE);
                EXPECT_TRUE(IsWindow(shown.GetSafeHwnd())) << "no key ended the dialog";
                ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
            });
        EXPECT_FALSE(m_look.EditDialog(&doc, nullptr, block));
    }
}
