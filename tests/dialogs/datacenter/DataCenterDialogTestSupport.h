// Shared ground of the data-centre dialog tests: the thermal dialogs' document and host with
// the data-centre dialogs registered, lengths in metres and temperatures in kelvin, equipment
// inserted through the document's commands, and the dialog the Properties command opens.
#pragma once

#include "dialogs/datacenter/CDataCenterDialogs.h"
#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CRoomSettings.h"

#include "document/CDocUndo.h"

#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include <string>
#include <vector>

// Fixes the units so that the numbers typed and read by the tests mean the same in every run, and
// registers one dialogs object for both the equipment and the room commands. SetUp records the
// selected units before changing them and TearDown puts them back. In between, tests insert
// equipment, open its dialog and read the last message through the helpers here.
class CDataCenterDialogTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        // Must run before any selection below, or TearDown would restore the test's units and not
        // the earlier ones.
        for (const int q : {dc::kUnitLength, dc::kUnitFlowRate, dc::kUnitPower, dc::kUnitArea,
                            dc::kUnitAngle, dc::kUnitPressure})
            m_selected.emplace_back(q, m_units->GetQuantity(q)->GetSelectedIndex());
        SelectUnit(dc::kUnitLength, "m");
        SelectTemperatureUnit(0);
        for (const int q : {dc::kUnitFlowRate, dc::kUnitPower, dc::kUnitArea, dc::kUnitAngle,
                            dc::kUnitPressure})
            ASSERT_TRUE(m_units->GetQuantity(q)->SetSelectedIndex(0));
        // Comes after the loop, which has just set the angle to its first unit.
        SelectUnit(dc::kUnitAngle, "rad");
    }
    void TearDown() override
    {
        // Restored before the base is torn down, while m_units is still usable.
        for (const auto& [q, index] : m_selected)
            m_units->GetQuantity(q)->SetSelectedIndex(index);
        CThermalDialogTest::TearDown();
    }
    // Takes the first unit of that name. An unknown name fails the test and leaves the selection
    // as it was.
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* def = m_units->GetQuantity(quantity);
        for (int i = 0; i < def->GetUnitCount(); ++i)
            if (def->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(def->SetSelectedIndex(i));
                return;
            }
        FAIL() << "no unit " << name;
    }
    /// Runs the insert command; the new equipment, current.
    template <class T> T* Insert(UINT command)
    {
        // EXPECT is used because ASSERT cannot return from a function with a result; on failure
        // the caller gets null and has to check.
        EXPECT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
        auto* object = dynamic_cast<T*>(doc.GetCurrentObject());
        EXPECT_NE(object, nullptr);
        return object;
    }
    template <class T> T* Open()
    {
        auto* dialog = dynamic_cast<T*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    std::string LastMessage() const
    {
        // Gives an empty string when no message was shown, so a comparison fails cleanly.
        const std::vector<std::string> all = Messages();
        return all.empty() ? std::string() : all.back();
    }
    CRoomSettings& Room() const { return *dynamic_cast<CRoomSettings*>(doc.GetRoomSettings()); }
    /// The generated parts as they stand: a rebuild replaces every one.
    static std::vector<const CNodeObj*> Parts(const CParametricObj& object)
    {
        std::vector<const CNodeObj*> parts;
        // Relies on the generated parts being the first children. The pointers serve to compare
        // identity.
        for (int i = 0; i < object.GetGeneratedCount(); ++i)
            parts.push_back(object.GetChild(i));
        return parts;
    }

    // Declared before the two registrations that refer to it, so it is destroyed after them.
    CDataCenterDialogs m_dataCenterDialogs;
    TScopedRegistration<IDataCenterDialogs> m_dcRegistration{m_dataCenterDialogs};
    TScopedRegistration<IRoomDialog> m_roomRegistration{m_dataCenterDialogs};
    // Quantity and the unit index it had before the test.
    std::vector<std::pair<int, int>> m_selected;
};
