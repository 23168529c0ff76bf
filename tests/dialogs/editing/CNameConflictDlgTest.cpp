// The name conflict dialog: free names pass without a dialog, taken ones get a proposal in
// either suffix form, a taken or malformed answer keeps the dialog open, Cancel gives up. And
// the notes dialog writes its text back only on OK.
#include "dialogs/editing/CNameConflictDlg.h"

#include "dialogs/editing/CEditingDialogs.h"
#include "dialogs/editing/CObjNotesDlg.h"

#include "tests/dialogs/editing/MaterialsTestSupport.h"

#include "model/materials/CMaterialNameChecker.h"
#include "model/tree/CNodeNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The fixture fills its own container with three taken names: Fan, Fan-1 and Block. The tests
// register a handler with OnModal before the call that opens the dialog; it runs while the dialog
// is up, records what the controls show, then types and clicks. The results are compared once that
// call has returned, so both what the user saw and what the caller got are covered. The notes test
// follows the same pattern with CEditingDialogs and does not use the names.
class CNameConflictDlgTest : public CMaterialsDialogTest
{
protected:
    void SetUp() override
    {
        CMaterialsDialogTest::SetUp();
        // release() gives up the smart pointer's ownership, so from here on the container holds
        // the pointer.
        for (const char* name : {"Fan", "Fan-1", "Block"})
            m_names.Add(MakeSolid(name, 0, 1.0, 1.0, 1.0).release());
    }

    // Tests hand its address to CMaterialNameChecker, so it has to outlive the checkers; as a
    // fixture member it does.
    CMaterialsContainer m_names;
};
} // namespace

TEST_F(CNameConflictDlgTest, ResolvesTakenNamesByAskingUntilAFreeValidNameComes)
{
    // Each entry is typed and OK pressed; "" keeps what the edit shows, null presses Cancel.
    // The last entry ends the dialog.
    constexpr const char* kCancel = nullptr;
    struct TCase
    {
        const char* name;
        const char* given;
        std::vector<const char*> typed;
        // 1 when the given name was free, 2 when the name came out of the dialog, 0 when the user
        // cancelled.
        int result;
        // Compared only when result is not 0, so the empty string in the cancelled case is just a
        // filler.
        const char* resolved;
        /// What the edit showed before each entry.
        std::vector<std::string> shown;
        // One box per malformed entry. A taken name raises none, it only brings a new proposal.
        int messages;
    };
    // Fan is offered as Fan-2 because Fan-1 is taken too. Typing Fan-1 for Block counts the
    // existing suffix on to Fan-2 instead of giving Fan-1-1. A malformed entry stays in the edit
    // as typed, which is why the next shown text repeats it.
    const TCase cases[] = {
        {"free name, no dialog", "Heater", {}, 1, "Heater", {}, 0},
        {"proposal accepted", "Fan", {""}, 2, "Fan-2", {"Fan-2"}, 0},
        {"typed free name", "Block", {"Plate"}, 2, "Plate", {"Block-1"}, 0},
        {"taken again offers again", "Fan", {"Fan", ""}, 2, "Fan-2", {"Fan-2", "Fan-2"}, 0},
        {"taken suffix counts on", "Block", {"Fan-1", ""}, 2, "Fan-2", {"Block-1", "Fan-2"}, 0},
        {"cancelled", "Fan", {kCancel}, 0, "", {"Fan-2"}, 0},
        {"malformed names refused",
         "Block",
         {" ", "[x", "a/b", "a\\b", "Bar"},
         2,
         "Bar",
         {"Block-1", "", "[x", "a/b", "a\\b"},
         4},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        std::vector<std::string> shown;
        if (!c.typed.empty())
            m_host.OnModal(
                [&](CDialog& d)
                {
                    // All entries go to the same dialog, so a second round works only if the
                    // refused OK before it left the dialog open.
                    for (const char* typed : c.typed)
                    {
                        // Read before typing, so from the second round on this is what the
                        // previous OK left behind: a new proposal or the refused text.
                        shown.emplace_back(
                            d.GetDlgItemText(CNameConflictDlg::IDC_NAME).GetString());
                        // This compares pointers, not text, and has to come before typed is
                        // dereferenced below, since kCancel is null.
                        if (typed == kCancel)
                        {
                            CHeadlessHost::Click(d, IDCANCEL);
                            return;
                        }
                        // " " stands for an emptied edit.
                        if (*typed)
                            CHeadlessHost::Type(d, CNameConflictDlg::IDC_NAME,
                                                std::string(typed) == " " ? "" : typed);
                        CHeadlessHost::Click(d, IDOK);
                    }
                });
        const CMaterialNameChecker checker(&m_names, nullptr);
        CString resolved;
        EXPECT_EQ(CNameConflictDlg::ResolveName(checker, c.given, resolved, nullptr), c.result);
        if (c.result)
        {
            EXPECT_EQ(std::string(resolved.GetString()), std::string(c.resolved));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(static_cast<int>(Messages().size()), c.messages);
        // The count above is checked first, because this loop passes trivially when there are no
        // messages.
        for (const std::string& text : Messages())
            EXPECT_EQ(text, "Invalid name format");
    }
}

TEST_F(CNameConflictDlgTest, PlainSuffixModeProposesTheNumberWithoutDash)
{
    const CMaterialNameChecker checker(&m_names, nullptr);
    // With Block taken and no numbered variant of it present, both modes start at 1 and differ
    // only in the dash.
    for (const auto& [mode, proposal] :
         std::vector<std::pair<int, std::string>>{{0, "Block-1"}, {1, "Block1"}})
    {
        SCOPED_TRACE(mode);
        CNameConflictDlg dialog(checker, nullptr, mode);
        // Set before DoModal, since the proposal and the label are both built from it.
        dialog.m_strConflictName = "Block";
        std::string shown;
        std::string label;
        m_host.OnModal(
            [&](CDialog& d)
            {
                // The control texts are copied while the dialog is open; m_strNewName is read
                // after it has closed.
                shown = d.GetDlgItemText(CNameConflictDlg::IDC_NAME).GetString();
                label = d.GetDlgItemText(CNameConflictDlg::IDC_LABEL).GetString();
                CHeadlessHost::Click(d, IDOK);
            });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, proposal);
        EXPECT_EQ(std::string(dialog.m_strNewName.GetString()), proposal);
        EXPECT_EQ(label, "'Block' name is already used.\n&Rename to:");
    }
}

TEST_F(CNameConflictDlgTest, NotesAreWrittenBackOnOkOnly)
{
    CEditingDialogs dialogs;
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok);
        // Fresh notes for each round, so the text stored by the OK round cannot reach the Cancel
        // round.
        CNodeNotes notes;
        notes.SetText("first line");
        std::string shown;
        m_host.OnModal(
            [&](CDialog& d)
            {
                shown = d.GetDlgItemText(CObjNotesDlg::IDC_TEXT).GetString();
                // The same edit is made in both rounds; only the button differs, so a changed text
                // after Cancel could come only from an unwanted write-back.
                CHeadlessHost::Type(d, CObjNotesDlg::IDC_TEXT, "first line\nsecond line");
                CHeadlessHost::Click(d, ok ? IDOK : IDCANCEL);
            });
        EXPECT_EQ(dialogs.RunNotesDialog(&notes, nullptr), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(shown, "first line");
        EXPECT_EQ(std::string(notes.GetText().GetString()),
                  ok ? "first line\nsecond line" : "first line");
    }
}
