// The table of kind dialogs behind the Properties command, on a real document: a kind with a
// factory opens its dialog modeless, Apply then OK leaves one undo step, Cancel gives the value
// back and leaves none, a kind without a factory leaves no edit open; a modal OK sends the
// dialog's extra notices as the end of a modeless edit does.
#include "dialogs/properties/CPropsDialogs.h"

#include "dialogs/properties/ObjectEditHints.h"

#include "tests/document/EditTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Drives a one-field dialog for a solid block through the Properties command, with a headless host
// standing in for the display. SetUp registers the dialog's template, sets the block to 300 and
// makes it current. The command then goes to the document, and the registered table leads it to
// the factory for the block's kind. Each test plays the user by typing and clicking, then compares
// the property value, the number of undo records and the hints the recorder heard. The modal test
// calls EditProperties directly and scripts the user beforehand.
constexpr UINT kBlockTemplate = 64311;
constexpr int IDC_INITIAL = 1001;

/// A solid block's dialog with one field, the initial temperature.
class CBlockTestDlg : public CPropDlgBase, public IObjectEditHints
{
public:
    // The original value is read once, as the dialog is built, so a Cancel after several Applies
    // still returns to the value at opening. The property set is held by reference and must
    // outlive the dialog.
    CBlockTestDlg(CProps_SBL& props, IModelDocument* document, CWnd* parent)
        : CPropDlgBase(kBlockTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
          m_props(props), m_document(document), m_original(props.GetInitialTemperature()),
          m_value(m_original)
    {
    }
    std::uint64_t GetObjectEditHints() const override { return kHintElementsStale; }

protected:
    // Data exchange moves the number between the field and m_value only; the property set changes
    // later, in ApplyData.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Double(pDX, IDC_INITIAL, m_value, false);
    }
    void ApplyData() override { m_props.SetInitialTemperature(m_value); }
    void RevertData() override { m_props.SetInitialTemperature(m_original); }
    // The extra hint goes out only on commit and before the base class ends the edit, so a
    // cancelled edit is silent even if Apply was used.
    void EndObjectEdit(BOOL commit) override
    {
        if (commit)
            SendObjectEditHints(m_document, nullptr, GetObjectEditHints());
        CPropDlgBase::EndObjectEdit(commit);
    }

private:
    CProps_SBL& m_props;
    IModelDocument* m_document;
    double m_original;
    double m_value;
};

// The cast to a reference throws std::bad_cast for another kind of property set, so the table
// entry must pair this factory with PROPS_SBL.
CPropDlgBase* MakeBlockDlg(CModelProps& props, CCompObj*, IModelDocument* document, CWnd* parent,
                           int*)
{
    return new CBlockTestDlg(dynamic_cast<CProps_SBL&>(props), document, parent);
}

// A single entry: every other kind is without a factory, which the contact test relies on.
constexpr CPropsDialogs::TKindDialog kTestTable[] = {{PROPS_SBL, &MakeBlockDlg}};

class CPropsDialogsTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        // The ids must agree with the code: 64311 is kBlockTemplate, 1001 is IDC_INITIAL, and 1
        // and 2 are IDOK and IDCANCEL.
        CDialogTemplate::Register(CDialogTemplate::Parse(R"({
            "id": 64311, "caption": "Solid Block",
            "controls": [{"id": 1001, "kind": "edit"}],
            "buttons": {"side": "bottom", "controls": [
                {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
                {"id": 2, "kind": "button", "text": "Cancel"},
                {"id": 10017, "kind": "button", "text": "&Apply"}]}})",
                                                         "block"));
        m_host.Install();
        dynamic_cast<CProps_SBL*>(block->GetProps())->SetInitialTemperature(300.0);
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    }
    void TearDown() override
    {
        // A failed assertion can leave the modeless dialog open; it is destroyed while the host is
        // still installed.
        if (CDialog* open = doc.GetEditDialog())
            open->DestroyWindow();
        m_host.Uninstall();
    }
    /// The Properties command, as the menu sends it.
    void RunProperties() { EXPECT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr)); }
    double Initial() const
    {
        return dynamic_cast<CProps_SBL*>(block->GetProps())->GetInitialTemperature();
    }
    // Looks for a notice equal to the hint; one that combines it with other bits would not be
    // found.
    bool Heard(std::uint64_t hint) const
    {
        return std::find(recorder.hints.begin(), recorder.hints.end(), hint) !=
               recorder.hints.end();
    }

    CHeadlessHost m_host;
    CPropsDialogs m_dialogs{kTestTable};
    // Declared after m_dialogs, so the registration ends before the table it refers to is
    // destroyed.
    TScopedRegistration<IPropsDialogs> m_registration{m_dialogs};
};
} // namespace

TEST_F(CPropsDialogsTest, ApplyThenOkLeavesOneUndoStep)
{
    const int records = doc.GetUndo().GetRecordCount();
    RunProperties();
    ASSERT_TRUE(doc.IsObjectEditOpen());
    CDialog* dialog = doc.GetEditDialog();
    ASSERT_NE(dynamic_cast<CBlockTestDlg*>(dialog), nullptr);
    EXPECT_EQ(std::string(dialog->GetDlgItemText(IDC_INITIAL).GetString()), "300");

    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_INITIAL, "310"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Initial(), 310.0);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_INITIAL, "320"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));

    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    EXPECT_EQ(Initial(), 320.0);
    EXPECT_TRUE(doc.IsModified());
    // The value went from 300 to 310 by Apply and to 320 by OK, yet both writes belong to one edit
    // and add one record.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(Heard(kHintElementsStale));
}

TEST_F(CPropsDialogsTest, CancelGivesTheValueBackAndLeavesNoStep)
{
    const int records = doc.GetUndo().GetRecordCount();
    RunProperties();
    CDialog* dialog = doc.GetEditDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_INITIAL, "310"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Apply has already written 310 to the block, so Cancel has to restore 300 actively; closing
    // the window would not be enough.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(Initial(), 300.0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_FALSE(Heard(kHintElementsStale));
}

TEST_F(CPropsDialogsTest, AKindWithoutADialogLeavesNoEditOpen)
{
    ObjRefHolder<CCompObj> contact = CreateComponent(PROPS_CTR, GEOM_RECT);
    ASSERT_TRUE(contact);
    contact->SetName("Contact");
    doc.GetPackageRoot()->GetInterior()->AddChild(contact.Get());
    ASSERT_EQ(doc.SetCurrentObject(contact.Get(), true, true, true), 1);
    // The component says it has a dialog although the table holds no factory for its kind; this is
    // the mismatch under test.
    ASSERT_TRUE(contact->HasPropertiesDialog());

    const int records = doc.GetUndo().GetRecordCount();
    RunProperties();
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_FALSE(contact->EditProperties(&doc, nullptr));
}

TEST_F(CPropsDialogsTest, AModalOkSendsTheDialogsNotices)
{
    // The script is set first because a modal call returns only after the dialog has ended.
    m_host.OnModal(
        [](CDialog& dialog)
        {
            CHeadlessHost::Type(dialog, IDC_INITIAL, "330");
            CHeadlessHost::Click(dialog, IDOK);
        });
    EXPECT_EQ(block->EditProperties(&doc, nullptr), 1);
    EXPECT_EQ(Initial(), 330.0);
    EXPECT_TRUE(Heard(kHintElementsStale));

    // Cancelled: nothing changes and nothing is sent.
    recorder.hints.clear();
    // This script types but clicks no button, and the run counts as cancelled: EditProperties
    // returns 0 and the 340 is dropped.
    m_host.OnModal([](CDialog& dialog) { CHeadlessHost::Type(dialog, IDC_INITIAL, "340"); });
    EXPECT_EQ(block->EditProperties(&doc, nullptr), 0);
    EXPECT_EQ(Initial(), 330.0);
    EXPECT_FALSE(Heard(kHintElementsStale));
}
