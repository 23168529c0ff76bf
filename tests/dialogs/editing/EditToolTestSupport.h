// What the tests of the enclosure dialog and the numeric editing tools share: the headless
// host, the application side and the undo history, a new document with a block of ours in
// the model, and the program's seams of those dialogs registered for the test.
#pragma once

#include "dialogs/editing/CEditDialogCommands.h"
#include "dialogs/editing/CEditToolCommands.h"
#include "dialogs/editing/CEditToolDialogs.h"
#include "dialogs/editing/CEnclosureDialogs.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"

#include "document/CRefPoints.h"
#include "document/IEditToolDialogs.h"
#include "model/IEnclosureDialogs.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"

#include "platform/window/CWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Builds a fresh document in metres for each test, with a package sized 1 by 1 by 1 and one block
// inside, and drives it by command ids. The members register the host, undo and dialog
// implementations before the document is constructed; SetUp then fills the model and attaches the
// recorder last. TearDown closes the tools, detaches the recorder and puts back the length unit
// before the base fixture ends.
class CEditToolTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // Must be read before SelectLengthUnit changes the selection, since TearDown restores this
        // index.
        m_lengthUnit = m_units->GetQuantity(kLength)->GetSelectedIndex();
        SelectLengthUnit("m");
        doc.SetUnitsTable(m_units);
        doc.InitNewDocument();
        doc.GetPackageRoot()->SetSize(TPoint3D(1.0, 1.0, 1.0));
        // Origin and size each differ from axis to axis, so a mix-up of axes shows in the numbers.
        block = AddBlock("Block", TPoint3D(0.2, 0.3, 0.4), TPoint3D(0.1, 0.2, 0.3));
        // Attached only after the model is built, so the recorder gets no hints from the set-up
        // itself.
        doc.AddListener(&recorder);
        doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        // Tools close first, while the document, its listener and the units table are still in
        // place.
        doc.GetWindows().CloseTools();
        doc.RemoveListener(&recorder);
        (void)m_units->GetQuantity(kLength)->SetSelectedIndex(m_lengthUnit);
        CDialogTest::TearDown();
    }

    /// A box solid block in the model's interior.
    CCompObj* AddBlock(const char* name, const TPoint3D& origin, const TPoint3D& size,
                       const TAxesOrientation& turn = TAxesOrientation())
    {
        ObjRefHolder<CCompObj> node = CreateComponent(0, GEOM_BOX);
        node->SetName(name);
        node->SetSize(size);
        node->SetTransform(CTransform(origin, turn));
        // The interior must keep the node alive: the local holder is gone on return and callers
        // get a plain pointer.
        doc.GetPackageRoot()->GetInterior()->AddChild(node.Get());
        return node.Get();
    }
    /// The world box of a node.
    TBox3D WorldBox(const CNodeObj* node) const
    {
        CTransform world;
        // A failed lookup marks the test as failed but does not stop it, so the box is still
        // computed.
        EXPECT_TRUE(doc.GetNodeWorldTransform(node, world));
        TBox3D box;
        node->GetBoundingBox(box, world);
        return box;
    }
    /// Sends a command to the document as the menus do.
    bool Command(UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    bool Enabled(UINT id) { return ProbeCommand(doc, id).m_enabled; }
    int Checked(UINT id) { return ProbeCommand(doc, id).m_check; }
    static double Number(CWnd& dialog, int id)
    {
        double value = 0.0;
        // Reads only the leading number, so "0.25 m" gives 0.25; text without one fails the test
        // and returns 0.0.
        EXPECT_EQ(std::sscanf(dialog.GetDlgItemText(id).GetString(), "%lf", &value), 1)
            << dialog.GetDlgItemText(id).GetString();
        return value;
    }
    /// Selects the length unit of that name.
    void SelectLengthUnit(const char* name)
    {
        TQuantityDef* lengths = m_units->GetQuantity(kLength);
        for (int i = 0; i < lengths->GetUnitCount(); ++i)
            if (lengths->GetUnit(i)->GetName() == name)
            {
                // A fatal failure here leaves only this helper; the calling SetUp or test runs on.
                ASSERT_TRUE(lengths->SetSelectedIndex(i));
                return;
            }
        FAIL() << name;
    }
    static constexpr int kLength = 9;
    // Declaration order matters: members are destroyed in reverse, so the document goes before the
    // command sets, dialogs and hosts registered above it.
    CFakeDocumentHost host;
    TScopedRegistration<IDocumentHost> registration{host};
    CFolderUndoHost undoHost;
    TScopedRegistration<const IUndoHost> undoRegistration{undoHost};
    CEnclosureDialogs enclosureDialogs;
    TScopedRegistration<IEnclosureDialogs> enclosureRegistration{enclosureDialogs};
    CEditToolDialogs toolDialogs;
    TScopedRegistration<IEditToolDialogs> toolRegistration{toolDialogs};
    CEditToolCommands toolCommands;
    CDocCommandSetScope toolCommandsScope{EDocFeature::editTools, toolCommands};
    CEditDialogCommands dialogCommands;
    CDocCommandSetScope dialogCommandsScope{EDocFeature::editDialogs, dialogCommands};
    CQuietDoc doc;
    CHintRecorder recorder;
    CCompObj* block = nullptr;
    int m_lengthUnit = 0;
};
