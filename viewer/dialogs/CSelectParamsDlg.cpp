// The Select Variables dialog: the nine groups, the parameters under them, the expansion mask.
#include "viewer/dialogs/CSelectParamsDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDeviceParamTable.h"

#include "platform/CStringTable.h"

// A group's position matters beyond display: index i is also its slot in m_groupItems and its bit
// in the expansion mask, so reordering the groups changes what a stored mask means. Within a
// group, the codes are listed in the order given here.
const std::array<CSelectParamsDlg::TGroup, CSelectParamsDlg::kGroupCount>&
CSelectParamsDlg::GetGroups()
{
    // Code 60 has no parameter in the catalogue: it is listed for files that may carry it.
    static const std::array<TGroup, kGroupCount> groups = {{
        {502, "Common Variables", {1, 2, 3, 8, 9, 10, 24}},
        {507, "Surface Variables", {15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {509, "Fan/Open/Vent/Gauge Variables", {13, 14, 37, 38, 11, 12, 4, 5, 6, 7, 59}},
        {504, "Resistor Model Variables", {31, 32, 63, 34, 35, 60, 33, 64}},
        {505, "TEC Variables", {25, 26, 27, 28, 29, 30, 36}},
        {503, "Solid Block/Cold Plate Variables", {39, 40, 41, 61, 62}},
        {508, "Probe Variables", {56, 57, 58}},
        {510, "Delphi Variables", {42, 43, 44, 45, 46, 47}},
        {511, "Data Center Variables", {48, 49, 50, 51, 52, 53, 54, 55}},
    }};
    return groups;
}

// The result starts as the caller's codes and is replaced only by an accepted selection, so after
// a cancel it still holds them.
CSelectParamsDlg::CSelectParamsDlg(CWnd* parent, std::vector<int> codes,
                                   const CDeviceParamTable& catalogue, CObjManGroupTable* tables)
    : CDialog(kTemplateId, parent), m_catalogue(catalogue), m_pTables(tables),
      m_result(std::move(codes))
{
}

// Inserts all headings, then the parameters below them, then expands. Without a group table the
// mask is all ones and every group opens.
void CSelectParamsDlg::Fill()
{
    const std::uint32_t mask = m_pTables ? m_pTables->m_groupMask : 0xFFFFFFFFu;
    m_tree.SetRedraw(FALSE);
    const auto& groups = GetGroups();
    for (int i = 0; i < kGroupCount; ++i)
    {
        const TGroup& group = groups[static_cast<std::size_t>(i)];
        m_groupItems[i] = m_tree.InsertItem(LoadResStringOr(group.textId, group.text));
        m_tree.SetItemState(m_groupItems[i], TVIS_BOLD, TVIS_BOLD);
    }
    for (int i = 0; i < kGroupCount; ++i)
        for (const int code : groups[static_cast<std::size_t>(i)].codes)
            if (const CDeviceParamDesc* desc = m_catalogue.Find(code))
            {
                // The catalogue carries its labels' texts; the viewer's string table uses some
                // of their ids for other texts.
                const HTREEITEM item = m_tree.InsertItem(desc->GetLabel(), m_groupItems[i]);
                // Points into the catalogue, which must therefore outlive the dialog. Headings get
                // no such data, and OnOK tells them apart by that.
                m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(desc));
            }
    // Done last, since a heading can only open once it has children. A mask of 5 has bits 0 and 2
    // set and opens the common and the fan groups.
    for (int i = 0; i < kGroupCount; ++i)
        if (mask & (1u << i))
            m_tree.Expand(m_groupItems[i], TVE_EXPAND);
    m_tree.SetRedraw(TRUE);
}

const CDialogTemplate* CSelectParamsDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/495-select-params.json");
}

BOOL CSelectParamsDlg::OnInitDialog()
{
    (void)m_tree.SubclassDlgItem(kTree, this);
    m_tree.EnableMultiSelect(TRUE);
    Fill();
    return CDialog::OnInitDialog();
}

// Starts from all ones and clears the bit of each closed group, so bits beyond the last group stay
// set. With only the TEC group, index 4, closed, the mask becomes 0xFFFFFFEF.
void CSelectParamsDlg::StoreExpansion()
{
    if (!m_pTables)
        return;
    std::uint32_t mask = 0xFFFFFFFFu;
    for (int i = 0; i < kGroupCount; ++i)
        if (!(m_tree.GetItemState(m_groupItems[i], TVIS_EXPANDED) & TVIS_EXPANDED))
            mask &= ~(1u << i);
    m_pTables->m_groupMask = mask;
}

void CSelectParamsDlg::OnOK()
{
    std::vector<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    // With nothing selected the dialog stays open, and neither the result nor the stored mask
    // changes.
    if (selected.empty())
        return;
    m_result.clear();
    // Selected headings carry no descriptor and are passed over.
    for (const HTREEITEM item : selected)
        if (const auto* desc = reinterpret_cast<const CDeviceParamDesc*>(m_tree.GetItemData(item)))
            m_result.push_back(desc->m_code);
    StoreExpansion();
    CDialog::OnOK();
}

// The open and closed groups are remembered on cancel too; only the chosen codes are left alone.
void CSelectParamsDlg::OnCancel()
{
    StoreExpansion();
    CDialog::OnCancel();
}
