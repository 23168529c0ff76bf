// The size editor of a multiple selection.
#include "dialogs/editing/CSelectedSizeDlg.h"

#include "dialogs/editing/CObjectSizeDlg.h"

#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TObjRef.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CListBox.h"

namespace
{
/// A parametric object that is sized as a whole: a resizable kind with a layout.
CParametricObj* SizedAsWhole(CNodeObj* node)
{
    // Both the resizable flag and a layout are needed. A parametric object lacking either falls
    // through to the group and component tests in Collect and Apply.
    CParametricObj* object = node->AsParametricObj();
    return object && object->IsResizable() && object->GetLayout() ? object : nullptr;
}

CString KindName(const CNodeObj& node)
{
    // The name is the key that ties a parametric record to its objects. An id of zero or less
    // gives an empty name.
    const int id = node.GetKindNameId();
    return id > 0 ? LoadResStringOr(static_cast<unsigned int>(id), "") : CString();
}

double Thickness(const CCompObj& component)
{
    TObjRef<IScalarPropConst> thickness;
    const CModelProps* props = component.GetProps();
    // A component without properties, or whose properties offer no thickness, counts as 0.0.
    return props && props->GetThicknessProp(thickness) && thickness ? thickness->Get() : 0.0;
}

/// The size with the ticked axes taken from the value.
TPoint3D Ticked(TPoint3D size, const TPoint3D& value, std::uint8_t checks)
{
    // Bit i stands for axis i. With checks 0x5, size (10, 20, 30) and value (1, 2, 3) give (1, 20,
    // 3): x and z are replaced, y stays.
    for (int axis = 0; axis < 3; ++axis)
        if ((checks >> axis) & 1)
            size[axis] = value[axis];
    return size;
}
} // namespace

BEGIN_MESSAGE_MAP(CSelectedSizeDlg, CDialog)
    ON_BN_CLICKED(IDC_EDIT_ENTRY, OnEditEntry)
    ON_LBN_DBLCLK(IDC_LIST, OnEditEntry)
END_MESSAGE_MAP()

CSelectedSizeDlg::CSelectedSizeDlg(std::vector<CNodeObj*>& selection, CSorvikDoc* document,
                                   CWnd* parent)
    : CDialog(IDD, parent), m_selection(selection), m_pDocument(document)
{
}

CSelectedSizeDlg::~CSelectedSizeDlg() = default;

CSelectedSizeDlg::TGeometryRecord* CSelectedSizeDlg::AddRecord(TGeometryRecord record)
{
    // Each new record goes before the last one: the first one found ends up last.
    const std::size_t at = m_records.empty() ? 0 : m_records.size() - 1;
    // Records found in the order A, B, C end up as B, C, A. The returned pointer holds only until
    // the next insertion, which may move the vector's storage.
    return &*m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at),
                              std::move(record));
}

bool CSelectedSizeDlg::Collect(CNodeObj* node)
{
    // This test must come before the group test, so that an object sized as a whole gives one
    // record and its children give none. Apply tests in the same order.
    if (CParametricObj* object = SizedAsWhole(node))
    {
        const CString name = KindName(*object);
        // One record serves the whole kind, so the values shown are those of the first object
        // found.
        for (const TGeometryRecord& record : m_records)
            if (record.parametric && record.name == name)
                return true;
        TGeometryRecord record;
        record.parametric = true;
        record.name = name;
        // A layout that lets axes 0 and 2 be sized gives the mask 1 | 4 = 5.
        for (int axis = 0; axis < 3; ++axis)
            if (object->GetLayout()->IsSizeAxisEditable(axis))
                record.axisMask = static_cast<std::uint8_t>(record.axisMask | (1u << axis));
        record.value = object->GetSize();
        (void)AddRecord(std::move(record));
        return true;
    }
    if (CGroupObj* group = node->AsGroupObj())
    {
        // The first child that cannot be handled ends the whole walk. An empty group succeeds
        // without adding a record.
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (!Collect(group->GetChild(i)))
                return false;
        return true;
    }
    CCompObj* component = node->AsCompObj();
    if (!component)
        return false;
    // A locked component is passed over, not refused. A selection of nothing but locked components
    // therefore leaves m_records empty and ends in the "nothing editable" message.
    if (component->HasFlags(NODE_SIZE_LOCKED))
        return true;
    const bool planar = component->IsPlanar();
    for (const TGeometryRecord& record : m_records)
        if (!record.parametric && record.planar == planar)
            return true;
    TGeometryRecord record;
    record.planar = planar;
    record.value = component->GetSize();
    // The thickness takes the place of z in a planar record. Apply undoes this by sending the
    // third value to the thickness property.
    if (planar)
        record.value.z = Thickness(*component);
    (void)AddRecord(std::move(record));
    return true;
}

BOOL CSelectedSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CNodeObj* node : m_selection)
        if (node && !Collect(node))
        {
            (void)AfxMessageBox(kNotEditableId, MB_OK | MB_ICONERROR);
            EndDialog(IDCANCEL);
            return TRUE;
        }
    if (m_records.empty())
    {
        (void)AfxMessageBox(kNothingEditableId, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // With a single record there is nothing to choose, so the size dialog opens at once and its OK
    // applies directly, without the changed flag or OnOK.
    if (m_records.size() == 1)
    {
        const bool ok = EditRecord(m_records.front());
        if (ok)
            for (CNodeObj* node : m_selection)
                if (node)
                    Apply(m_records.front(), node);
        EndDialog(ok ? IDOK : IDCANCEL);
        return TRUE;
    }
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    if (!list)
        return TRUE;
    // OnEditEntry uses the row number as an index into m_records, so the rows must keep this
    // order; a sorted list box would break the match.
    for (const TGeometryRecord& record : m_records)
        (void)list->AddString(record.parametric ? record.name
                              : record.planar   ? CString("Planar Components")
                                                : CString("Volumetric Components"));
    (void)list->SetCurSel(0);
    return TRUE;
}

bool CSelectedSizeDlg::EditRecord(TGeometryRecord& record)
{
    CObjectSizeDlg dialog(this, record.value, record.planar ? 1 : 0, 0, record.parametric ? 1 : 0,
                          record.axisMask, record.checkBits);
    if (dialog.DoModal() != IDOK)
        return false;
    // The ticks are taken over only on OK, and the next edit of this record starts from them.
    record.checkBits = dialog.GetCheckBits();
    return true;
}

void CSelectedSizeDlg::Apply(const TGeometryRecord& record, CNodeObj* node) const
{
    if (CParametricObj* object = SizedAsWhole(node))
    {
        // Each object starts from its own size, so axes that are not ticked keep their individual
        // values.
        if (record.parametric && KindName(*object) == record.name)
            object->SetSize(Ticked(object->GetSize(), record.value, record.checkBits));
        // Returning here even when the kind differs keeps the walk from resizing the parts inside
        // an object that is sized as a whole.
        return;
    }
    if (CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            Apply(record, group->GetChild(i));
        return;
    }
    CCompObj* component = node->AsCompObj();
    // These conditions mirror Collect: locked components stay untouched, and a record reaches only
    // components of its own planar or volumetric sort.
    if (!component || record.parametric || component->HasFlags(NODE_SIZE_LOCKED) ||
        component->IsPlanar() != record.planar)
        return;
    if (!record.planar)
    {
        component->SetSize(Ticked(component->GetSize(), record.value, record.checkBits));
        return;
    }
    // Bit 2 means thickness for a planar component, so it is masked off here. Ticks of 0x7 become
    // 0x3 for x and y, and the 0x4 is tested separately below.
    TPoint3D size = Ticked(component->GetSize(), record.value, record.checkBits & 0x3);
    size.z = 0.0;
    component->SetSize(size);
    TObjRef<IScalarProp> thickness;
    if ((record.checkBits & 0x4) && component->GetProps() &&
        component->GetProps()->GetThicknessProp(thickness) && thickness)
        thickness->Set(record.value.z);
}

void CSelectedSizeDlg::OnEditEntry()
{
    (void)UpdateData(TRUE);
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    const int row = list ? list->GetCurSel() : LB_ERR;
    // LB_ERR stands for both a missing list and no selected row.
    if (row == LB_ERR || static_cast<std::size_t>(row) >= m_records.size())
        return;
    // Cancelling keeps a mark set by an earlier edit. Objects are not touched until OnOK.
    if (EditRecord(m_records[static_cast<std::size_t>(row)]))
        m_records[static_cast<std::size_t>(row)].changed = true;
}

void CSelectedSizeDlg::OnOK()
{
    // Entries that were never confirmed in the size dialog are skipped, so their objects keep
    // their sizes.
    for (const TGeometryRecord& record : m_records)
        if (record.changed)
            for (CNodeObj* node : m_selection)
                if (node)
                    Apply(record, node);
    CDialog::OnOK();
}
