// The new kinds in a project: the inserts of the parametric kinds,
// the Objects Array command wrapping the current object in place with undo, and a cancelled
// first edit of the new array putting the object back.
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkObj.h"
#include "objects/parametric/IParametricDialogs.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace
{
/// Dialogs that open without a window: enough for the document to count an edit as open.
class CStandInDialogs : public IParametricDialogs
{
public:
    int RunDialog(CParametricObj&, IModelDocument*, CWnd*) override { return 0; }
    CDialog* CreateDialog(CParametricObj& object, IModelDocument*, CWnd*) override
    {
        opened.push_back(&object);
        return &dialog;
    }
    CDialog dialog;
    std::vector<CParametricObj*> opened;
};
} // namespace

class ParametricKindsDocumentTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }
    void Run(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CInteriorObj* Interior() const { return doc.GetPackageRoot()->GetInterior(); }
    Bytes Trees()
    {
        return StoreBytes(
            [&](CArchive& ar)
            {
                ar.WriteObject(doc.GetPackageRoot());
                ar.WriteObject(doc.GetComponentsRoot());
            });
    }

    CHeadlessHost windows;
};

TEST_F(ParametricKindsDocumentTest, InsertsMakeTheKindWithItsDefaults)
{
    struct Case
    {
        UINT command;
        const char* className;
        int parts;
    };
    // The fan group's three kinds: the axial fan's face alone, the crossflow fan's six
    // panels and fan, the blower's body, gauge, nine boxes and fan.
    for (const Case& c : {Case{32951, "CRadialHeatSinkObj", 12}, Case{32836, "CCompArrayObj", 4},
                          Case{32828, "CFanHubShroudObj", 1}, Case{32993, "CCrossflowFanObj", 6},
                          Case{33065, "CBlowerObj", 12}, Case{32837, "CHollowBoxObj", 6},
                          Case{33011, "CInclinedObj", 18}, Case{33046, "CLedObj", 1}})
    {
        SCOPED_TRACE(c.className);
        const Bytes before = Trees();
        Run(c.command);
        auto* object = dynamic_cast<CParametricObj*>(doc.GetCurrentObject());
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.className);
        EXPECT_EQ(object->GetGeneratedCount(), c.parts);
        EXPECT_FALSE(object->GetName().IsEmpty());
        // The LED's block carries the name the placing gave the LED.
        if (c.command == 33046)
        {
            EXPECT_EQ(object->GetChild(0)->GetName(), object->GetName());
        }
        doc.GetUndo().OnEditUndo();
        EXPECT_EQ(Trees(), before);
    }
}

TEST_F(ParametricKindsDocumentTest, ObjectsArrayWrapsTheCurrentObjectInPlace)
{
    // A component and a group; undo rebuilds the tree, so each is found again by name.
    for (const char* wrappedName : {"C", "G"})
    {
        SCOPED_TRACE(wrappedName);
        CNodeObj* object = nullptr;
        for (int i = 0; i < Interior()->GetChildCount(); ++i)
            if (Interior()->GetChild(i)->GetName() == CString(wrappedName))
                object = Interior()->GetChild(i);
        ASSERT_NE(object, nullptr);
        object->GetTransform().SetTranslation({0.01, 0.02, 0.03});
        CGroupObj* const parent = object->GetParent();
        const int index = parent->IndexOfChild(object);
        const int count = parent->GetChildCount();
        const CString name = object->GetName();
        ASSERT_EQ(doc.SetCurrentObject(object, true, true, true), 1);
        const Bytes before = Trees();

        Run(32948);
        auto* array = dynamic_cast<CObjArrayObj*>(doc.GetCurrentObject());
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(parent->GetChild(index), array);
        EXPECT_EQ(parent->GetChildCount(), count);
        EXPECT_EQ(array->GetSourceObject(), object);
        EXPECT_EQ(object->GetParent(), nullptr);
        EXPECT_EQ(array->GetName(), name + "-1");
        EXPECT_NEAR(array->GetTransform().GetTranslation().y, 0.02, 1e-15);
        EXPECT_EQ(array->GetGeneratedCount(), 4);
        // Headless, no dialog opens: the array stays when nothing cancels.
        EXPECT_FALSE(doc.IsEditOfNewObject());

        doc.GetUndo().OnEditUndo();
        EXPECT_EQ(Trees(), before);
    }
}

TEST_F(ParametricKindsDocumentTest, CancellingTheNewArraysDialogPutsTheObjectBack)
{
    CStandInDialogs dialogs;
    TScopedRegistration<IParametricDialogs> registration(dialogs);
    ASSERT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    Run(32948);
    auto* array = dynamic_cast<CObjArrayObj*>(doc.GetCurrentObject());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0], array);
    EXPECT_TRUE(doc.IsEditOfNewObject());
    EXPECT_TRUE(doc.IsObjectEditOpen());

    doc.EndCurrentObjectEdit(FALSE);
    EXPECT_EQ(Interior()->GetChild(1), w.c);
    EXPECT_EQ(w.c->GetParent(), Interior());
    EXPECT_EQ(doc.GetCurrentObject(), w.c);
    EXPECT_FALSE(doc.IsEditOfNewObject());
}
