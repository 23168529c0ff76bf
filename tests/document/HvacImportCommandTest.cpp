// The Import HVAC File command: cancelled dialog and a No to the erase question change nothing;
// otherwise the room replaces the model as one undo step that brings the old model back, the
// document is modified, and rows that built nothing are listed in one message.
#include "document/HvacModel.h"

#include "tests/document/DocCommandTestSupport.h"

#include "exchange/commands/CExchangeCommands.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/WinTypes.h"

#include <gtest/gtest.h>

namespace
{
constexpr UINT kImportHvac = 32809;

// The dialog's result is written to `out` after an OK alone, so a cancelled run leaves the
// caller's tables as they were. Both outcomes count in `runs`, which lets the test see that the
// command got as far as the dialog.
class CFakeHvacDialog : public IHvacImportDialog
{
public:
    bool RunHvacImportDialog(CWnd*, HvacTables& out) override
    {
        ++runs;
        if (ok)
            out = tables;
        return ok;
    }

    bool ok = true;
    int runs = 0;
    HvacTables tables;
};

class HvacImportCommandTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override
    {
        windows.Install();
        HvacBlockRecord block;
        block.name = "Server";
        block.sizeX = block.sizeY = block.sizeZ = 1.0;
        block.x = 1.0;
        block.floorResistance = 0.0; // listed: no heat transfer coefficient
        dialog.tables.blocks = {block};
        HvacOpeningRecord inlet;
        inlet.name = "Vent";
        inlet.x = 2.0;
        inlet.y = 0.5;
        inlet.sizeY = 0.5;
        inlet.sizeZ = 0.5;
        inlet.vx = -1.0;
        dialog.tables.inlets = {inlet};
    }
    void TearDown() override { windows.Uninstall(); }

    CHeadlessHost windows;
    CFakeHvacDialog dialog;
    // Declared after `dialog` and so destroyed before it: the registration refers to the dialog
    // and must not outlive it.
    TScopedRegistration<IHvacImportDialog> registration{dialog};
    CExchangeCommands exchangeCommands;
    CDocCommandSetScope exchangeScope{EDocFeature::exchange, exchangeCommands};
};
} // namespace

TEST_F(HvacImportCommandTest, ReplacesTheModelAsOneUndoStep)
{
    const CPackageObj* old = doc.GetPackageRoot();
    const struct
    {
        // An answer of 0 means that no message box answer is prepared, since a cancelled dialog
        // must end the command before the erase question.
        const char* title;
        bool ok;
        int answer;
    } refused[] = {{"cancelled", false, 0}, {"not erased", true, IDNO}};
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.title);
        dialog.ok = c.ok;
        if (c.answer)
            windows.AnswerMessageBox(c.answer);
        // Cleared before the command runs, so that the flag checked below can come from this run
        // alone.
        doc.SetModifiedFlag(FALSE);
        ASSERT_TRUE(doc.OnCmdMsg(kImportHvac, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(doc.GetPackageRoot(), old);
        EXPECT_FALSE(doc.IsModified());
        // The address difference is the index of the case, so the dialog must have run once after
        // the first case and twice after the second.
        EXPECT_EQ(dialog.runs, &c - refused + 1);
    }
    // The No case left its question in the list. Without this the count of two boxes below would
    // include it.
    windows.ClearMessageBoxes();

    dialog.ok = true;
    windows.AnswerMessageBox(IDYES);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(doc.OnCmdMsg(kImportHvac, CN_COMMAND, nullptr, nullptr));
    const CPackageObj* room = doc.GetPackageRoot();
    ASSERT_NE(room, old);
    EXPECT_NE(room->GetInterior()->FindChildByName("Blocks"), nullptr);
    EXPECT_NE(room->GetEnclosure()->GetSide(1)->FindChildByName("Vent"), nullptr);
    // "G" belongs to the fixture's model. It must be missing here and present again after the
    // undo, which shows that the room replaced the old model and was not added to it.
    EXPECT_EQ(room->GetInterior()->FindChildByName("G"), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_EQ(host.counts[kImportHvac], 0) << "the command is not counted";

    // The erase question, then one message naming the block without a floor patch.
    ASSERT_EQ(windows.GetMessageBoxes().size(), 2u);
    EXPECT_NE(windows.GetMessageBoxes()[0].text.Find("will be erased"), -1);
    EXPECT_NE(windows.GetMessageBoxes()[1].text.Find("Server"), -1);

    // One undo must do, as the import added one record. The package root is fetched anew
    // afterwards because `room` belongs to the state just undone.
    doc.GetUndo().OnEditUndo();
    EXPECT_NE(doc.GetPackageRoot()->GetInterior()->FindChildByName("G"), nullptr)
        << "the old model is back";
}
