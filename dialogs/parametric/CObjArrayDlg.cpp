// The objects array's dialog.
#include "dialogs/parametric/CObjArrayDlg.h"

#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/CObjArrayObj.h"

#include "ui/NumericExchange.h"

#include "model/parametric/CParametricObj.h"

#include "platform/window/CDataExchange.h"

// Supplies the array dialog base with the size, counts and pitch of an array of copied objects.
// The size is read from the working layout and only shown, while counts and pitch are handed out
// as references, so writes through them land straight in the working copy.
IMPLEMENT_DYNAMIC(CObjArrayDlg, CArrayDlgBase)

CObjArrayDlg::CObjArrayDlg(CObjArrayObj* object, IModelDocument* document, CWnd* parent)
    : CArrayDlgBase(kTemplate, object, document, parent)
{
}

CObjArrayDlg::~CObjArrayDlg() = default;

CObjArrayLayout* CObjArrayDlg::Working() const
{
    return dynamic_cast<CObjArrayLayout*>(GetWorkingLayout());
}

void CObjArrayDlg::InitKind()
{
    if (const CObjArrayLayout* layout = Working())
        m_size = layout->GetSourceExtent();
}

void CObjArrayDlg::ExchangeElementSize(CDataExchange* pDX)
{
    // Shown only: the source decides its extent.
    if (pDX->m_bSaveAndValidate)
        return;
    // The ids of the three size controls must stay consecutive from IDC_SIZE_X.
    for (int axis = 0; axis < 3; ++axis)
        SetDlgItemUnitDouble(this, IDC_SIZE_X + axis, m_size[axis], GetUnitsTable(),
                             kQuantityLength);
}

int& CObjArrayDlg::Count(int axis)
{
    // Needs a CObjArrayLayout as the working copy; axis 0 is X, 1 is Y, other values Z.
    CObjArrayLayout& layout = *Working();
    return axis == 0 ? layout.CountX : axis == 1 ? layout.CountY : layout.CountZ;
}

TPoint3D& CObjArrayDlg::Pitch()
{
    return Working()->Pitch;
}
