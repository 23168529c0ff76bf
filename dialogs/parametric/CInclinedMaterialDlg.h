// CInclinedMaterialDlg: the properties of an inclined block, which has no dialog of its own:
// the solid-block dialog on the material its segments are made of. Apply and OK write the
// material and rebuild the segments from it; Cancel after Apply gives the material its old
// values and rebuilds them again.
#pragma once

#include "dialogs/properties/CPropDlgSBL.h"

class CInclinedObj;
class CProps_SBL;
class IModelDocument;

class CInclinedMaterialDlg : public CPropDlgSBL
{
    DECLARE_DYNAMIC(CInclinedMaterialDlg)

public:
    CInclinedMaterialDlg(CInclinedObj& object, CProps_SBL& material, IModelDocument* document,
                         CWnd* parent);

    /// The solid-block dialog on the object's material; null when the object holds no layout
    /// or its material is not a solid block.
    static CInclinedMaterialDlg* Make(CInclinedObj& object, IModelDocument* document,
                                      CWnd* parent);

    CInclinedObj& GetObject() const { return m_object; }

    void ApplyData() override;
    void RevertData() override;

private:
    void RebuildSegments();

    CInclinedObj& m_object;
};
