// What the tests of the numeric edits, the enclosure changes and the drags share: a document
// in package mode with an undo history, a 1 m enclosure and a box-shaped solid block "Block"
// in the interior, the drags' application side with switches the test sets, and lookups that
// find objects again after an undo has replaced them.
#pragma once

#include "DocCommandTestSupport.h"

#include "document/IManipulatorHost.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include <gtest/gtest.h>

#include <vector>

/// Snapping switches and the confirmation answer of the test's choosing.
class CFakeManipulatorHost : public IManipulatorHost
{
public:
    bool GetSnapToAnchorLines() const override { return snapToAnchorLines; }
    bool GetSnapToGrid() const override { return snapToGrid; }
    bool ConfirmChangeObject() override
    {
        ++confirmations;
        return confirm;
    }

    bool snapToAnchorLines = false;
    bool snapToGrid = false;
    bool confirm = true;
    int confirmations = 0;
};

class CEditTestBase : public CDocCommandTestBase
{
protected:
    CEditTestBase()
    {
        doc.InitNewDocument();
        doc.GetPackageRoot()->SetSize(TPoint3D(1.0, 1.0, 1.0));
        block = AddBox(doc.GetPackageRoot()->GetInterior(), "Block", TPoint3D(0.1, 0.2, 0.3),
                       TPoint3D(0.2, 0.2, 0.2));
        doc.AddListener(&recorder);
    }
    ~CEditTestBase() override { doc.RemoveListener(&recorder); }

    /// A box-shaped solid block of the size at the position, appended to the group.
    static CCompObj* AddBox(CGroupObj* parent, const char* name, const TPoint3D& origin,
                            const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(0, 1);
        made->SetName(name);
        made->SetSize(size);
        made->GetTransform().SetTranslation(origin);
        parent->AddChild(made.Get());
        return made.Get();
    }

    /// The interior's child of that name (after an undo the objects are new ones).
    CNodeObj* Interior(const char* name) const
    {
        return doc.GetPackageRoot()->GetInterior()->FindChildByName(name);
    }

    void SelectLengthUnit(const char* name)
    {
        TQuantityDef* lengths = doc.GetUnitsTable().GetQuantity(9);
        ASSERT_NE(lengths, nullptr);
        for (int i = 0; i < lengths->GetUnitCount(); ++i)
        {
            if (lengths->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(lengths->SetSelectedIndex(i));
                return;
            }
        }
        FAIL() << "no length unit " << name;
    }

    CFakeManipulatorHost manipulatorHost;
    TScopedRegistration<IManipulatorHost> manipulatorRegistration{manipulatorHost};
    CQuietDoc doc;
    CHintRecorder recorder;
    CCompObj* block = nullptr;
};
