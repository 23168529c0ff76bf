// Shared ground of the tests of the component dialogs: the thermal dialogs' document and host,
// with a component of a kind inserted and made current, its property set, and the number a
// field shows.
#pragma once

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "model/shapes/CCompGeom.h"

#include <string>

class CComponentDialogTest : public CThermalDialogTest
{
protected:
    /// A component of the kind and shape, of that size, appended to the interior and current.
    CCompObj* Add(int kind, const char* name, const TPoint3D& size, int shape = GEOM_BOX)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(kind, shape);
        EXPECT_TRUE(made);
        if (!made)
            return nullptr;
        made->SetName(name);
        made->SetSize(size);
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        EXPECT_EQ(doc.SetCurrentObject(made.Get(), true, true, true), 1);
        return made.Get();
    }
    template <class T> T& Props(const char* name) const
    {
        return *dynamic_cast<T*>(dynamic_cast<CCompObj*>(Interior(name))->GetProps());
    }
    /// The Properties command's dialog, as the class expected.
    template <class T> T* Open()
    {
        auto* dialog = dynamic_cast<T*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    static double Number(CWnd& holder, int id) { return std::stod(Text(holder, id)); }
};
