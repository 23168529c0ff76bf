// Property dialogs on the headless host: modeless creation under a parent, self-deletion when
// the window goes, and the failures (no template, no parent for a child template, a window
// that ends during its own initialisation, a second creation) that leave the dialog to its
// creator; then the OK / Apply / Cancel / Units protocol, modal and modeless, against a
// recording document and the dialog services.
#include "dialogs/properties/CPropDlgBase.h"

#include "ui/IDialogServices.h"
#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "foundation/CUnitsTable.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives CPropDlgBase through small dialogs built from JSON templates, with a headless host
// standing in for the screen and the user. The first group counts destructor calls to pin down who
// deletes a dialog after a good, failed, repeated or modal creation. The second lets a document,
// the services and a length dialog write into one shared log, so that a click is checked by the
// exact sequence of steps it causes. A modeless dialog is deleted with its window, so after
// closing one the tests read only the fixture's counter, the log and the document.
constexpr UINT kPopupTemplate = 64101;
constexpr UINT kChildTemplate = 64102;
constexpr UINT kHostTemplate = 64103;
constexpr UINT kMissingTemplate = 64199;
constexpr int kNameEdit = 1001;

constexpr UINT kFieldsTemplate = 64104;
constexpr int kLengthEdit = 1003;
// Selects the length quantity in the units table; the two constants below are unit indices within
// that quantity, as passed to SetSelectedIndex.
constexpr int kLength = 9;
constexpr int kMillimetre = 0;
constexpr int kMetre = 2;

// Runs from both fixtures' SetUp, so the same ids are registered anew for each test. A template
// must be registered before a dialog is created from its id; kMissingTemplate is left out on
// purpose, as the tests need one id that cannot be found.
void RegisterTemplates()
{
    // The only template with Apply and Units buttons. Their ids have to agree with
    // CPropDlgBase::kApplyCommand and kUnitsCommand, because the tests click them through those
    // constants.
    CDialogTemplate::Register(CDialogTemplate::Parse(R"({
        "id": 64104, "caption": "Block Properties",
        "controls": [{"id": 1003, "kind": "edit"}],
        "buttons": {"side": "bottom", "controls": [
            {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
            {"id": 2, "kind": "button", "text": "Cancel"},
            {"id": 10017, "kind": "button", "text": "&Apply"},
            {"id": 10528, "kind": "button", "text": "&Units..."}]}})",
                                                     "fields"));
    CDialogTemplate::Register(CDialogTemplate::Parse(R"({
        "id": 64101, "caption": "Block Properties", "style": ["caption", "sysmenu"],
        "controls": [{"id": 1001, "kind": "edit"}],
        "buttons": {"side": "bottom", "controls": [
            {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
            {"id": 2, "kind": "button", "text": "Cancel"}]}})",
                                                     "popup"));
    // The child style makes this template depend on a parent: the same template succeeds under a
    // host dialog and fails without one.
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64102, "style": ["child"], "controls": [{"id": 1001, "kind": "edit"}]})",
        "child"));
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64103, "caption": "Host", "controls": [{"id": 1002, "kind": "edit"}]})", "host"));
}

/// Counts its destructions, so that tests see who deleted it.
class CTestPropDlg : public CPropDlgBase
{
public:
    // Passes no document to the base, so GetDocument can only yield an active one. The counter is
    // held by reference and must outlive the dialog, which is why it sits in the fixture.
    CTestPropDlg(UINT nIDTemplate, int& destroyed, CWnd* parent = nullptr)
        : CPropDlgBase(nIDTemplate, nullptr, parent), m_destroyed(destroyed)
    {
    }
    ~CTestPropDlg() override { ++m_destroyed; }

    bool m_endDuringInit = false;
    // Copy of IsModeless taken while the window is being initialised. It is needed because the
    // state after CreateModeless returns cannot show when the mark was set.
    bool m_modelessAtInit = false;

protected:
    // Records the modeless mark first, then optionally destroys the window from inside its own
    // initialisation. That path returns without the base initialisation, since there is no window
    // left to fill, and CreateModeless has to report it as a failure.
    BOOL OnInitDialog() override
    {
        m_modelessAtInit = IsModeless();
        if (m_endDuringInit)
        {
            DestroyWindow();
            return FALSE;
        }
        return CPropDlgBase::OnInitDialog();
    }

private:
    int& m_destroyed;
};

class CPropDlgBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTemplates();
        m_host.Install();
    }
    CHeadlessHost m_host;
    int m_destroyed = 0;
};

TEST_F(CPropDlgBaseTest, ModelessDialogOwnsItselfOnceCreated)
{
    // Allocated on the heap because a successful CreateModeless hands the dialog to itself; the
    // test must not delete it afterwards.
    auto* dlg = new CTestPropDlg(kPopupTemplate, m_destroyed);
    ASSERT_TRUE(dlg->CreateModeless());
    EXPECT_TRUE(dlg->IsModeless());
    EXPECT_TRUE(dlg->m_modelessAtInit) << "the mark is set before the window is made";
    EXPECT_NE(dlg->GetSafeHwnd(), nullptr);
    EXPECT_NE(dlg->GetDlgItem(kNameEdit), nullptr);
    EXPECT_FALSE(dlg->IsModal());
    EXPECT_TRUE(dlg->IsKindOf(RUNTIME_CLASS(CPropDlgBase)));

    // Deletes the dialog as well as the window, so dlg is dangling from here on and only the
    // counter may be read.
    dlg->DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, ModelessDialogIsCreatedUnderItsParent)
{
    // The host is a plain CDialog on the stack, so its own lifetime stays with the test while the
    // child under it must be on the heap.
    CDialog host(kHostTemplate);
    ASSERT_TRUE(host.Create(kHostTemplate));
    auto* dlg = new CTestPropDlg(kChildTemplate, m_destroyed, &host);
    ASSERT_TRUE(dlg->CreateModeless());
    EXPECT_EQ(dlg->GetParent(), &host);
    // Destroying the parent takes the child dialog, which deletes itself.
    host.DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, FailedCreationLeavesTheDialogToItsCreator)
{
    const struct
    {
        const char* name;
        UINT tpl;
        bool endDuringInit;
    } cases[] = {
        {"no template", kMissingTemplate, false},
        {"child template without a parent", kChildTemplate, false},
        {"window ends in its initialisation", kPopupTemplate, true},
    };
    // The host's message boxes are not cleared between the cases, so the single box expected after
    // the loop also shows that the second and third failures are silent.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset for each case, as the explicit delete of the previous one has left the counter at
        // 1.
        m_destroyed = 0;
        auto* dlg = new CTestPropDlg(c.tpl, m_destroyed);
        dlg->m_endDuringInit = c.endDuringInit;
        EXPECT_FALSE(dlg->CreateModeless());
        // The mark is already set when OnInitDialog runs, so a failed creation has to take it
        // back. If it stayed, the dialog would still claim to be modeless while its creator owns
        // it.
        EXPECT_FALSE(dlg->IsModeless());
        EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
        EXPECT_EQ(m_destroyed, 0) << "not deleted behind the caller's back";
        // The creator's delete must be the only one: the counter goes from 0 to exactly 1.
        delete dlg;
        EXPECT_EQ(m_destroyed, 1);
    }
    // The missing template was reported.
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
}

TEST_F(CPropDlgBaseTest, WithoutAnActiveDocumentTheDialogHasNone)
{
    CTestPropDlg dlg(kPopupTemplate, m_destroyed);
    EXPECT_EQ(dlg.GetDocument(), nullptr);
}

TEST_F(CPropDlgBaseTest, SecondCreationFailsAndKeepsTheFirstWindow)
{
    auto* dlg = new CTestPropDlg(kPopupTemplate, m_destroyed);
    ASSERT_TRUE(dlg->CreateModeless());
    const HWND first = dlg->GetSafeHwnd();
    // Unlike a failed first creation, this failure must leave the modeless mark alone. The first
    // window still exists, and the dialog still has to delete itself when that window goes.
    EXPECT_FALSE(dlg->CreateModeless());
    EXPECT_EQ(dlg->GetSafeHwnd(), first);
    EXPECT_TRUE(dlg->IsModeless());
    dlg->DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, ModalDialogIsLeftToItsCreator)
{
    {
        CTestPropDlg dlg(kPopupTemplate, m_destroyed);
        // No OnModal script is set here, and the host then ends the dialog with IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(dlg.IsModeless());
        // Checked inside the scope, before the stack object's destructor runs. A count of 1 here
        // would mean that DoModal had deleted an object it does not own.
        EXPECT_EQ(m_destroyed, 0);
    }
    EXPECT_EQ(m_destroyed, 1);
}

// ---- The protocol ------------------------------------------------------------------------

/// Writes every call into the shared log.
class CRecordingDocument : public IObjectEditDocument
{
public:
    explicit CRecordingDocument(std::vector<std::string>& log) : m_log(log) {}
    // Adds " with" when a sender or a node is passed, so an expected entry such as "notify 7168"
    // also states that both pointers were null.
    void NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) override
    {
        m_log.push_back("notify " + std::to_string(hint) + (sender || node ? " with" : ""));
    }
    void ApplyToSelectedObjects() override { m_log.push_back("apply selected"); }
    void RevertSelectedObjects() override { m_log.push_back("revert selected"); }
    // The flag is spelled out in the entry: OK is expected to leave "end commit", Cancel "end
    // drop".
    void EndCurrentObjectEdit(BOOL commit) override
    {
        m_log.push_back(commit ? "end commit" : "end drop");
    }

private:
    std::vector<std::string>& m_log;
};

/// The application's table; its set-up dialog switches lengths to metres.
class CRecordingServices : public IDialogServices
{
public:
    // The defaults put lengths in millimetres, which is why a stored 1.5 first appears as 1500.
    explicit CRecordingServices(std::vector<std::string>& log) : m_log(log)
    {
        m_table.SetDefaults();
    }
    CUnitsTable* GetUnitsTable() const override { return &m_table; }
    void OnUnitsChanged() override { m_log.push_back("units changed"); }
    // Stands in for the set-up dialog. The call is logged before the answer is chosen, so a
    // refused set-up leaves "setup" in the log too; in that case the table stays untouched and
    // FALSE tells the caller that no unit changed.
    BOOL RunUnitsSetup(CWnd* parent) override
    {
        m_log.push_back(parent ? "setup" : "setup without parent");
        if (!m_accept)
            return FALSE;
        (void)m_table.GetQuantity(kLength)->SetSelectedIndex(kMetre);
        return TRUE;
    }
    bool m_accept = true;

private:
    std::vector<std::string>& m_log;
    // Mutable because the const GetUnitsTable hands out a pointer through which the table is
    // changed.
    mutable CUnitsTable m_table;
};

/// Edits a length (expressions on) that must be positive; the edited object is `m_object`.
class CLengthDlg : public CPropDlgBase
{
public:
    // The counter may be null: modal dialogs live on the stack and need no count, while
    // OpenModeless passes the fixture's.
    CLengthDlg(IObjectEditDocument* document, std::vector<std::string>& log, int* destroyed)
        : CPropDlgBase(kFieldsTemplate, document), m_log(log), m_destroyed(destroyed)
    {
    }
    ~CLengthDlg() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    // The value behind the edit field, held in metres whatever unit is shown. It changes when the
    // field is read, whereas m_object changes only in ApplyData; comparing the two tells a value
    // that was read from one that was applied.
    double m_length = 1.5;
    double m_object = 1.5;

    // Sees the value after the field has been read, in metres. A 0 reads without trouble and is
    // stopped here, while a text that is no expression fails earlier, in the exchange.
    BOOL ValidateData() override
    {
        return ValidateGreater(m_length, 0, GetUnitsTable(), kLength, this, kLengthEdit, false);
    }
    void UpdateUnitLabels() override { m_log.push_back("labels"); }
    void ApplyData() override
    {
        m_object = m_length;
        m_log.push_back("apply");
    }
    // Only logs and leaves m_object as it is, so the Cancel tests prove the order of the steps and
    // not the restoring of a value.
    void RevertData() override { m_log.push_back("revert"); }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Converts between metres and the selected unit in both directions. With millimetres
        // selected, the text "2*1000" is evaluated to 2000 and stored as 2.0.
        DDX_UnitDouble(pDX, kLengthEdit, m_length, GetUnitsTable(), kLength, true);
    }

private:
    std::vector<std::string>& m_log;
    int* m_destroyed;
};

class CPropDlgProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTemplates();
        m_host.Install();
    }
    /// The log since the last call.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }
    /// Makes a modeless dialog on the document (or none) and starts a fresh log.
    CLengthDlg* OpenModeless(IObjectEditDocument* document)
    {
        // The dialog deletes itself when its window closes, so callers use the pointer only until
        // then and watch m_destroyed.
        auto* dlg = new CLengthDlg(document, m_log, &m_destroyed);
        EXPECT_TRUE(dlg->CreateModeless());
        // Drops the "labels" entry that creation writes, so the next Take holds only what the test
        // itself causes.
        Take();
        return dlg;
    }

    // Declared first because the services and the document keep references to it. Members are
    // built in declaration order, so m_services must likewise come before the registration that
    // refers to it.
    std::vector<std::string> m_log;
    CHeadlessHost m_host;
    CRecordingServices m_services{m_log};
    TScopedRegistration<IDialogServices> m_registration{m_services};
    CRecordingDocument m_document{m_log};
    int m_destroyed = 0;
    using Log = std::vector<std::string>;
};

TEST_F(CPropDlgProtocolTest, ModalOkAppliesWithoutTheModelessSteps)
{
    CLengthDlg dlg(&m_document, m_log, nullptr);
    EXPECT_EQ(dlg.GetUnitsTable(), m_services.GetUnitsTable());
    // The script runs inside DoModal, so it has to be set beforehand; it does the user's typing
    // and clicking while the dialog is open.
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetDlgItemText(kLengthEdit), "1500") << "loaded in millimetres";
            EXPECT_EQ(Take(), (Log{"labels"}));
            ASSERT_TRUE(CHeadlessHost::Type(d, kLengthEdit, "2*1000"));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_object, 2.0);
    // A modal OK stops after the selected objects: no hint is sent and the object edit is not
    // ended, both of which belong to the modeless case.
    EXPECT_EQ(Take(), (Log{"apply", "apply selected"}));
    EXPECT_FALSE(dlg.IsApplied());
}

TEST_F(CPropDlgProtocolTest, FailedFieldOrCheckKeepsTheDialogOpen)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"12 mm", "Please enter a valid expression"},
        {"0", "Please enter a number greater than 0."},
        {"inf", "Please enter a valid expression"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CLengthDlg dlg(&m_document, m_log, nullptr);
        m_host.OnModal(
            [&](CDialog& d)
            {
                Take();
                ASSERT_TRUE(CHeadlessHost::Type(d, kLengthEdit, c.text));
                // The cast gives both list elements the type int, without which the loop could not
                // deduce one element type. OK and Apply must refuse in the same way.
                for (const int button : {IDOK, int(CPropDlgBase::kApplyCommand)})
                {
                    // Cleared before each click, so a size of 1 means one message per refusal and
                    // not a total.
                    m_host.ClearMessageBoxes();
                    ASSERT_TRUE(CHeadlessHost::Click(d, button));
                    EXPECT_NE(d.GetSafeHwnd(), nullptr) << "still open";
                    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
                    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, c.message);
                    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(kLengthEdit));
                }
                EXPECT_EQ(Take(), Log{}) << "nothing applied, no document step";
                ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_object, 1.5);
        // The refused clicks left nothing to undo, yet Cancel still runs both reverts, the
        // document's before the dialog's own.
        EXPECT_EQ(Take(), (Log{"revert selected", "revert"}));
    }
}

TEST_F(CPropDlgProtocolTest, ModelessOkNotifiesThenEndsTheEditThenCloses)
{
    CLengthDlg* dlg = OpenModeless(&m_document);
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "250"));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDOK));
    // The order matters: the object gets its data first, the selected objects follow, the hint
    // goes out once both are up to date, and the edit ends last.
    EXPECT_EQ(Take(), (Log{"apply", "apply selected", "notify 7168", "end commit"}));
    EXPECT_EQ(m_destroyed, 1) << "the window went and the dialog deleted itself";
}

TEST_F(CPropDlgProtocolTest, ModelessOkEndsTheProjectDocumentsObjectEdit)
{
    // The project document itself takes the dialog's end: its object edit closes, committed.
    CSorvikDoc doc;
    doc.InitNewDocument();
    // Cleared so that the modified flag seen at the end must come from the committed edit.
    doc.SetModifiedFlag(FALSE);
    doc.BeginUndoableEdit();
    doc.SetObjectEditOpen(true);
    CLengthDlg* dlg = OpenModeless(&doc);
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "250"));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDOK));
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_TRUE(doc.IsModified());
    // A depth of 0 shows that the BeginUndoableEdit made above was closed by the dialog's OK.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CPropDlgProtocolTest, ApplyKeepsTheDialogOpenAndCancelRestores)
{
    CLengthDlg* dlg = OpenModeless(&m_document);
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "250"));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, CPropDlgBase::kApplyCommand));
    // Same steps as OK without the end of the edit, which stays open so that Cancel can still drop
    // it.
    EXPECT_EQ(Take(), (Log{"apply", "apply selected", "notify 7168"}));
    EXPECT_TRUE(dlg->IsApplied());
    EXPECT_EQ(dlg->m_object, 0.25);
    ASSERT_NE(dlg->GetSafeHwnd(), nullptr);

    // Cancel after Apply: the views hear of the revert once.
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDCANCEL));
    EXPECT_EQ(Take(), (Log{"revert selected", "revert", "notify 7168", "end drop"}));
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgProtocolTest, CancelWithoutApplySendsNoHint)
{
    CLengthDlg* dlg = OpenModeless(&m_document);
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDCANCEL));
    EXPECT_EQ(Take(), (Log{"revert selected", "revert", "end drop"}));
    EXPECT_EQ(m_destroyed, 1);

    // Modal Cancel: no hint, no end of the edit.
    CLengthDlg modal(&m_document, m_log, nullptr);
    // The comma operator runs Take first, which removes the "labels" entry from opening, and then
    // clicks Cancel.
    m_host.OnModal([&](CDialog& d) { Take(), (void)CHeadlessHost::Click(d, IDCANCEL); });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(Take(), (Log{"revert selected", "revert"}));
}

TEST_F(CPropDlgProtocolTest, WithoutADocumentEveryDocumentStepIsSkipped)
{
    CLengthDlg* dlg = OpenModeless(nullptr);
    EXPECT_EQ(dlg->GetDocument(), nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, CPropDlgBase::kApplyCommand));
    // The hint travels through the document, so without one only the dialog's own ApplyData is
    // left.
    EXPECT_EQ(Take(), (Log{"apply"}));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDOK));
    EXPECT_EQ(Take(), (Log{"apply"}));
    EXPECT_EQ(m_destroyed, 1);

    dlg = OpenModeless(nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, IDCANCEL));
    EXPECT_EQ(Take(), (Log{"revert"}));
    // The counter is shared by both dialogs of this test and adds up: 1 from the OK, 1 from the
    // Cancel.
    EXPECT_EQ(m_destroyed, 2);
}

TEST_F(CPropDlgProtocolTest, UnitsShowsTheSameValuesInTheNewUnits)
{
    CLengthDlg* dlg = OpenModeless(&m_document);
    EXPECT_EQ(dlg->GetDlgItemText(kLengthEdit), "1500");
    // What the user typed is saved in the old unit, then shown in the new one.
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "2500"));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, CPropDlgBase::kUnitsCommand));
    // Neither "apply" nor a document step may appear: changing the unit only reads the field, runs
    // the set-up and shows the value again.
    EXPECT_EQ(Take(), (Log{"setup", "labels"}));
    EXPECT_EQ(dlg->GetDlgItemText(kLengthEdit), "2.5");
    EXPECT_EQ(dlg->m_length, 2.5);
    EXPECT_EQ(dlg->m_object, 1.5) << "nothing applied";

    // A set-up the user cancels leaves the fields as they are.
    m_services.m_accept = false;
    // Metres are still selected from the first set-up, so this is 3 m. The Units click reads it
    // before the set-up is refused, which the "oops" case below relies on.
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "3"));
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, CPropDlgBase::kUnitsCommand));
    EXPECT_EQ(Take(), (Log{"setup"}));
    EXPECT_EQ(dlg->GetDlgItemText(kLengthEdit), "3");

    // A text that does not read does not stop the set-up; it keeps the last good value.
    m_services.m_accept = true;
    (void)m_services.GetUnitsTable()->GetQuantity(kLength)->SetSelectedIndex(kMillimetre);
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "oops"));
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*dlg, CPropDlgBase::kUnitsCommand));
    EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u);
    // The unreadable text leaves the 3.0 read during the refused set-up, and the accepted set-up
    // moves from millimetres back to metres, so the field shows 3 and not 2.5.
    EXPECT_EQ(dlg->GetDlgItemText(kLengthEdit), "3");
    Take();

    // A unit label's change reaches the dialog as its listener.
    ASSERT_TRUE(CHeadlessHost::Type(*dlg, kLengthEdit, "4"));
    // Must come before the table changes: it reads "4" while metres are still selected. Read
    // afterwards, the same text would mean 4 mm.
    dlg->OnUnitsChanging();
    (void)m_services.GetUnitsTable()->GetQuantity(kLength)->SetSelectedIndex(kMillimetre);
    // Informs the services, then refreshes the labels and shows the saved 4 m as 4000 in
    // millimetres.
    dlg->OnUnitsChanged();
    EXPECT_EQ(Take(), (Log{"units changed", "labels"}));
    EXPECT_EQ(dlg->GetDlgItemText(kLengthEdit), "4000");
    dlg->DestroyWindow();
}
} // namespace
