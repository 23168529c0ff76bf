// The two dialogs of the Import DXF file command on the headless host: the options dialog's
// import method, and the component type dialog's list of kinds for each kind of box, the
// choice it keeps per box kind ("&Continue", a double click, "&Stop"), "&Assume this type for
// all components", and "&Properties..." editing the template set of the selected kind.
#include "exchange/artwork/dialog/CDXFCompTypeDlg.h"
#include "exchange/artwork/dialog/CDXFOptionsDlg.h"

#include "tests/model/FakePropsDialogs.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace
{
// Drives the two import dialogs on a headless host: a script handed to the host runs while DoModal
// is open, works the controls by their ids and decides the outcome by what it clicks. SetUp
// chooses the string table and installs the host before a dialog runs, and builds the component
// whose name the type dialog shows. The type dialog tests go through Ask, then look at the result
// and at what the dialog object still holds. Two of them reuse one dialog object for several runs,
// so choices can carry over from one run to the next.
class DxfImportDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_component = CreateComponent(PROPS_PLT, GEOM_RECT);
        m_component->SetName("Layer 1");
    }
    void TearDown() override { m_host.Uninstall(); }

    /// Runs the type dialog for `boxKind` with `script` inside; answers its result.
    INT_PTR Ask(CDXFCompTypeDlg& dialog, int boxKind, std::function<void(CDialog&)> script)
    {
        // The script has to be handed over first, because DoModal runs it before returning. That
        // is also why the scripts may capture the caller's locals by reference.
        m_host.OnModal(std::move(script));
        return dialog.DoModal(boxKind, m_component.Get());
    }

    // Reads the kinds from the item data rather than from the texts, in row order, so an index in
    // the result is also a list row.
    static std::vector<int> ListedKinds(CDialog& d)
    {
        const auto* list = static_cast<CListBox*>(d.GetDlgItem(CDXFCompTypeDlg::IDC_KINDS));
        std::vector<int> kinds;
        for (int i = 0; i < list->GetCount(); ++i)
            kinds.push_back(static_cast<int>(list->GetItemData(i)));
        return kinds;
    }
    // Gives -1 when no row is selected, so the item data is asked for a real row only.
    static int SelectedKind(CDialog& d)
    {
        const auto* list = static_cast<CListBox*>(d.GetDlgItem(CDXFCompTypeDlg::IDC_KINDS));
        const int row = list->GetCurSel();
        return row < 0 ? -1 : static_cast<int>(list->GetItemData(row));
    }
    // Kind numbers and list rows differ, so a script translates the kind here before it selects or
    // clicks a row. A kind that is not listed gives -1.
    static int RowOf(CDialog& d, int kind)
    {
        const std::vector<int> kinds = ListedKinds(d);
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == kind)
                return static_cast<int>(i);
        return -1;
    }

    CHeadlessHost m_host;
    ObjRefHolder<CCompObj> m_component;
};
} // namespace

// Each case opens a new dialog, so the script can expect Layers to be checked every time. In the
// Cancel case Entities is picked first and m_method still ends as 0: the pick is not handed over
// when the dialog is cancelled.
TEST_F(DxfImportDialogsTest, OptionsGiveTheChosenMethodStartingOnLayers)
{
    const struct
    {
        const char* title;
        // 0 means that no radio button is clicked, which tests the choice the dialog opens with.
        int radio;
        int button;
        INT_PTR result;
        int method;
    } cases[] = {
        {"as it opens", 0, IDOK, IDOK, 0},
        {"Colors", CDXFOptionsDlg::IDC_COLORS, IDOK, IDOK, 1},
        {"Entities", CDXFOptionsDlg::IDC_ENTITIES, IDOK, IDOK, 2},
        {"Layers again", CDXFOptionsDlg::IDC_LAYERS, IDOK, IDOK, 0},
        {"Cancel", CDXFOptionsDlg::IDC_ENTITIES, IDCANCEL, IDCANCEL, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        CDXFOptionsDlg dialog(nullptr);
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_EQ(d.IsDlgButtonChecked(CDXFOptionsDlg::IDC_LAYERS), BST_CHECKED);
                EXPECT_EQ(d.IsDlgButtonChecked(CDXFOptionsDlg::IDC_COLORS), BST_UNCHECKED);
                if (c.radio)
                {
                    EXPECT_TRUE(CHeadlessHost::Click(d, c.radio));
                }
                CHeadlessHost::Click(d, c.button);
            });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_method, c.method);
    }
}

TEST_F(DxfImportDialogsTest, ListsTheKindsThatSuitTheBoxWithItsChoiceSelected)
{
    // Two properties split the kinds: box kinds 1 and 2 take enclosure sides, 3 and 4 the rest,
    // while 1 and 3 take planar kinds. A selected value of -1 expects the list to open without a
    // selection.
    const struct
    {
        int boxKind;
        int selected;
        bool side;
        bool planar;
        const char* title;
    } cases[] = {
        {1, PROPS_EWP, true, true, "planar sides"},
        {2, -1, true, false, "volumetric sides: none, no side kind has a volume"},
        {3, PROPS_PLT, false, true, "planar inside"},
        {4, PROPS_SBL, false, false, "volumetric inside"},
    };
    CDXFCompTypeDlg dialog(nullptr, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        Ask(dialog, c.boxKind,
            [&](CDialog& d)
            {
                EXPECT_EQ(d.GetDlgItemText(CDXFCompTypeDlg::IDC_NAME), "Layer 1");
                const std::vector<int> kinds = ListedKinds(d);
                // This loop shows that nothing unsuitable is listed, and the loop after it that
                // nothing suitable is left out. Together they fix the content of the list without
                // spelling out its kinds, so a new kind needs no change here.
                for (const int kind : kinds)
                {
                    SCOPED_TRACE(kind);
                    EXPECT_EQ(IsEnclosureSideKind(kind), c.side);
                    EXPECT_EQ(IsPlanarKind(kind), c.planar);
                    EXPECT_NE(dialog.GetPropertySet(kind), nullptr);
                }
                // Every kind of the program that suits the box is offered.
                for (int kind = 0; kind < CDXFCompTypeDlg::kKindCount; ++kind)
                    if (dialog.GetPropertySet(kind) && IsEnclosureSideKind(kind) == c.side &&
                        IsPlanarKind(kind) == c.planar)
                    {
                        EXPECT_NE(RowOf(d, kind), -1) << kind;
                    }
                EXPECT_EQ(SelectedKind(d), c.selected);
                // Without a selection there is no row whose text could be compared.
                if (c.selected >= 0)
                {
                    CString text;
                    static_cast<CListBox*>(d.GetDlgItem(CDXFCompTypeDlg::IDC_KINDS))
                        ->GetText(RowOf(d, c.selected), text);
                    EXPECT_EQ(text, LoadKindName(c.selected));
                }
            });
    }
    // No script clicked a button, so these are still the initial choices. Box kind 0, which is
    // none of the four cases, answers the same kind as the volumetric inside.
    EXPECT_EQ(dialog.GetRememberedType(1), PROPS_EWP);
    EXPECT_EQ(dialog.GetRememberedType(0), PROPS_SBL);
}

// The steps share one dialog and build on each other. Continue stores PROPS_HS2 for the planar
// box, Stop drops the PROPS_HS3 picked for the solid box so that PROPS_SBL stays, the double click
// replaces it with PROPS_PVR, and the last step finds the planar box still on PROPS_HS2.
TEST_F(DxfImportDialogsTest, ContinueAndDoubleClickKeepTheChoiceStopDoesNot)
{
    CDXFCompTypeDlg dialog(nullptr, nullptr);
    const struct
    {
        const char* title;
        int boxKind;
        int pick;
        bool doubleClick;
        // 0 leaves the buttons alone: the double click itself has to end the dialog with IDOK.
        int button;
        INT_PTR result;
        // The kinds expected for box kinds 3 and 4 after the step. Both are checked each time, so
        // a choice that spilled over to the other box kind would show.
        int planarChoice;
        int solidChoice;
    } steps[] = {
        {"Continue on a planar box", 3, PROPS_HS2, false, IDOK, IDOK, PROPS_HS2, PROPS_SBL},
        {"Stop on a solid box", 4, PROPS_HS3, false, IDCANCEL, IDCANCEL, PROPS_HS2, PROPS_SBL},
        {"double click on a solid box", 4, PROPS_PVR, true, 0, IDOK, PROPS_HS2, PROPS_PVR},
        {"the planar box asks again on its choice", 3, -1, false, IDOK, IDOK, PROPS_HS2,
         PROPS_PVR},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.title);
        const INT_PTR result = Ask(dialog, s.boxKind,
                                   [&](CDialog& d)
                                   {
                                       if (s.pick < 0)
                                       {
                                           EXPECT_EQ(SelectedKind(d), s.planarChoice);
                                       }
                                       else if (s.doubleClick)
                                           CHeadlessHost::ClickItem(d, CDXFCompTypeDlg::IDC_KINDS,
                                                                    RowOf(d, s.pick), true);
                                       else
                                           CHeadlessHost::Select(d, CDXFCompTypeDlg::IDC_KINDS,
                                                                 RowOf(d, s.pick));
                                       if (s.button)
                                           CHeadlessHost::Click(d, s.button);
                                   });
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(dialog.GetRememberedType(3), s.planarChoice);
        EXPECT_EQ(dialog.GetRememberedType(4), s.solidChoice);
        EXPECT_FALSE(dialog.IsAssumedForAll());
    }

    // Ticked, then Stop: nothing is kept. Ticked and Continue: the import asks no more.
    for (const int button : {IDCANCEL, IDOK})
    {
        // Stop runs first, while the flag is still false from the steps above, so a tick that
        // survived Stop would show.
        Ask(dialog, 4,
            [&](CDialog& d)
            {
                EXPECT_TRUE(CHeadlessHost::Click(d, CDXFCompTypeDlg::IDC_ASSUME_FOR_ALL));
                CHeadlessHost::Click(d, button);
            });
        EXPECT_EQ(dialog.IsAssumedForAll(), button == IDOK);
    }
}

TEST_F(DxfImportDialogsTest, PropertiesEditTheTemplateSetOfTheSelectedKind)
{
    CFakePropsDialogs props;
    // Declared after the fake, so the registration ends before the fake it refers to is destroyed.
    TScopedRegistration<IPropsDialogs> registration{props};
    CDXFCompTypeDlg dialog(nullptr, nullptr);
    Ask(dialog, 4,
        [&](CDialog& d)
        {
            CWnd* button = d.GetDlgItem(CDXFCompTypeDlg::IDC_PROPERTIES);
            // A new dialog opens box kind 4 on PROPS_SBL, so the button is enabled before the
            // script selects anything.
            EXPECT_TRUE(button->IsWindowEnabled()) << "the solid block has a dialog";
            CHeadlessHost::Select(d, CDXFCompTypeDlg::IDC_KINDS, RowOf(d, PROPS_CUT));
            EXPECT_FALSE(button->IsWindowEnabled()) << "a cutout has none";
            // Click answers false for the disabled button, and the pointer that is still null
            // shows that the fake was not reached.
            EXPECT_FALSE(CHeadlessHost::Click(d, CDXFCompTypeDlg::IDC_PROPERTIES));
            EXPECT_EQ(props.m_pProps, nullptr);
            CHeadlessHost::Select(d, CDXFCompTypeDlg::IDC_KINDS, RowOf(d, PROPS_SBL));
            EXPECT_TRUE(button->IsWindowEnabled());
            EXPECT_TRUE(CHeadlessHost::Click(d, CDXFCompTypeDlg::IDC_PROPERTIES));
            // The same pointer, not just equal contents: what is edited is the set that
            // GetPropertySet hands out.
            EXPECT_EQ(props.m_pProps, dialog.GetPropertySet(PROPS_SBL));
            EXPECT_EQ(d.GetDlgItemText(CDXFCompTypeDlg::IDC_NAME), "Layer 1");
            CHeadlessHost::Click(d, IDOK);
        });
    // The template set is the dialog's own: the component keeps its set.
    EXPECT_NE(props.m_pProps, m_component->GetProps());
}
