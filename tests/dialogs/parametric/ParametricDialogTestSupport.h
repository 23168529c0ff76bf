// Shared ground of the parametric dialog tests: the thermal dialogs' document and host with
// the parametric dialogs registered, lengths shown in metres, an inserted object of a kind
// made current, and the dialog the Properties command opens for it.
#pragma once

#include "dialogs/parametric/CParametricDialogs.h"
#include "dialogs/parametric/CParametricDlgBase.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "document/CDocUndo.h"

#include "model/IPropsDialogs.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CProps_SBL.h"

#include <string>
#include <vector>

/// Property dialogs that set a solid set's density to 1234 and confirm; other kinds cancel.
class CDensityDialogs : public IPropsDialogs
{
public:
    bool RunPropsDialog(CModelProps& props, CCompObj*, IModelDocument*, CWnd*, int*) override
    {
        auto* solid = dynamic_cast<CProps_SBL*>(&props);
        if (solid)
            solid->GetDensity().SetIndependentValue(1234.0);
        return solid != nullptr;
    }
    CWnd* CreatePropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*) override
    {
        return nullptr;
    }
};

class CParametricDialogTest : public CThermalDialogTest
{
protected:
    static constexpr int kLength = 9;

    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        m_lengthUnit = m_units->GetQuantity(kLength)->GetSelectedIndex();
        SelectLengthUnit("m");
    }
    void TearDown() override
    {
        m_units->GetQuantity(kLength)->SetSelectedIndex(m_lengthUnit);
        CThermalDialogTest::TearDown();
    }
    void SelectLengthUnit(const char* name)
    {
        TQuantityDef* def = m_units->GetQuantity(kLength);
        for (int i = 0; i < def->GetUnitCount(); ++i)
            if (def->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(def->SetSelectedIndex(i));
                return;
            }
        FAIL() << "no unit " << name;
    }
    /// Runs the insert command; the new object, current.
    CParametricObj* Insert(UINT command)
    {
        EXPECT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
        auto* object = dynamic_cast<CParametricObj*>(doc.GetCurrentObject());
        EXPECT_NE(object, nullptr);
        return object;
    }
    template <class T> T* Open()
    {
        auto* dialog = dynamic_cast<T*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// The generated children as they stand: a regeneration replaces every one.
    static std::vector<const CNodeObj*> Parts(const CParametricObj& object)
    {
        std::vector<const CNodeObj*> parts;
        for (int i = 0; i < object.GetGeneratedCount(); ++i)
            parts.push_back(object.GetChild(i));
        return parts;
    }
    std::string LastMessage() const
    {
        const std::vector<std::string> all = Messages();
        return all.empty() ? std::string() : all.back();
    }

    CParametricDialogs m_parametricDialogs;
    TScopedRegistration<IParametricDialogs> m_parametricRegistration{m_parametricDialogs};
    int m_lengthUnit = 0;
};
