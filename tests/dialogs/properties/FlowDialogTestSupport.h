// Shared ground of the flow-resistance dialog tests: the thermal dialogs' document with a vent
// or a planar porous resistance inserted by its command (and so current), the flow settings
// the dialogs read, and the page a dialog shows.
#pragma once

#include "dialogs/properties/CLossModelDlgBase.h"
#include "dialogs/properties/FlowDialogIds.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"

#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class CFlowDialogTest : public CThermalDialogTest
{
protected:
    /// Runs the insert command; the new component (current now), or null.
    CCompObj* Insert(UINT command)
    {
        EXPECT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
        return dynamic_cast<CCompObj*>(doc.GetCurrentObject());
    }
    /// The property set of the current object, of the kind asked.
    template <class TProps> TProps& Current() const
    {
        auto* component = dynamic_cast<CCompObj*>(doc.GetCurrentObject());
        EXPECT_NE(component, nullptr);
        auto* props = component ? dynamic_cast<TProps*>(component->GetProps()) : nullptr;
        EXPECT_NE(props, nullptr);
        return *props;
    }
    /// Flow regime (0 none, 1 turbulent with a model, ...) and turbulence model.
    void SetFlow(int flowMode, int turbulenceModel)
    {
        CGlobalSettings* settings = doc.GetGlobalSettingsObject();
        ASSERT_NE(settings, nullptr);
        settings->nFlowMode = flowMode;
        settings->nTurbModel = turbulenceModel;
    }
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* def = m_units->GetQuantity(quantity);
        ASSERT_NE(def, nullptr);
        if (!m_savedUnits.count(quantity))
            m_savedUnits[quantity] = def->GetSelectedIndex();
        for (int i = 0; i < def->GetUnitCount(); ++i)
            if (def->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(def->SetSelectedIndex(i));
                return;
            }
        FAIL() << "no unit " << name;
    }
    void TearDown() override
    {
        for (const auto& [quantity, unit] : m_savedUnits)
            m_units->GetQuantity(quantity)->SetSelectedIndex(unit);
        CThermalDialogTest::TearDown();
    }
    /// The index of the one page shown, -1 for none, -2 for several.
    static int ShownPage(const CLossModelDlgBase& dialog)
    {
        int shown = -1;
        for (int index = 0; index < 5; ++index)
            if (dialog.GetPage(index)->GetStyle() & WS_VISIBLE)
                shown = shown == -1 ? index : -2;
        return shown;
    }
    /// How many times the document heard exactly this hint.
    int CountHints(std::uint64_t hint) const
    {
        int count = 0;
        for (const std::uint64_t heard : recorder.hints)
            count += heard == hint ? 1 : 0;
        return count;
    }

    std::map<int, int> m_savedUnits;
};
