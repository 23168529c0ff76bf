// File, Import, IDF File on the document: offered only while no edit is in progress and the
// IDF loader was found; the group the wizard builds is inserted as the current object in one
// undoable edit, and a wizard that was cancelled changes nothing.
#include "DocCommandTestSupport.h"

#include "exchange/commands/CExchangeCommands.h"

#include "document/CDocUndo.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

namespace
{
class CSorvikDocImportIdfTest : public CDocWithObjectsTestBase
{
protected:
    CExchangeCommands exchangeCommands;
    CDocCommandSetScope exchangeScope{EDocFeature::exchange, exchangeCommands};
};

TEST_F(CSorvikDocImportIdfTest, OfferedOnlyWithTheLoader)
{
    for (const bool loader : {true, false})
    {
        host.idfLoader = loader;
        bool enabled = false;
        int check = -1;
        ASSERT_TRUE(doc.EvaluateCommandRule(ID_FILE_IMPORT_IDF, enabled, check));
        EXPECT_EQ(enabled, loader);
    }
}

TEST_F(CSorvikDocImportIdfTest, FinishedWizardInsertsItsGroupAsOneUndoStep)
{
    CContainerObj* root = doc.GetComponentsRoot();
    const int before = root->GetChildCount();
    const int records = doc.GetUndo().GetRecordCount();

    // Cancelled: nothing happens.
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_IMPORT_IDF, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.idfImports, 1);
    EXPECT_EQ(root->GetChildCount(), before);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);

    ObjRefHolder<CGroupObj> board(new CGroupObj);
    board->SetName("main");
    board->AddChild(ObjRefHolder<CGroupObj>(new CGroupObj).Get());
    host.idfGroup = board;
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_IMPORT_IDF, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.counts[ID_FILE_EXPORT_IDF], 2) << "counted as the IDF export";
    ASSERT_EQ(root->GetChildCount(), before + 1);
    EXPECT_EQ(root->GetChild(before), board.Get());
    EXPECT_EQ(doc.GetCurrentObject(), board.Get());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    // Undo puts back the project as it was before the insert.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(doc.GetComponentsRoot()->GetChildCount(), before);
}
} // namespace
