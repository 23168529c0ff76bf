// CSelectParamsDlg: "Select Variables": picks device parameters (the per-component results a
// results table lists) from a tree of nine groups. The groups the user closed stay closed for
// the document's tables.
#pragma once

#include "ui/CMultiTree.h"

#include "platform/window/CDialog.h"

#include <array>
#include <vector>

class CDeviceParamTable;
class CObjManGroupTable;

class CSelectParamsDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 495;
    static constexpr int kTree = 1486;
    static constexpr int kGroupCount = 9;

    /// One group of the tree: its heading's string and the parameter codes under it, in order.
    struct TGroup
    {
        unsigned int textId;
        const char* text;
        std::vector<int> codes;
    };
    static const std::array<TGroup, kGroupCount>& GetGroups();

    /// `codes`: the caller's list, which the result starts from. `catalogue` names the
    /// parameters; `tables` (may be null) keeps which groups are open.
    CSelectParamsDlg(CWnd* parent, std::vector<int> codes, const CDeviceParamTable& catalogue,
                     CObjManGroupTable* tables);

    /// After OK: the chosen codes in the tree's visible order.
    const std::vector<int>& GetResult() const { return m_result; }

    CMultiTree& GetTree() { return m_tree; }
    HTREEITEM GetGroupItem(int group) const { return m_groupItems[group]; }

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();
    void StoreExpansion();

    const CDeviceParamTable& m_catalogue;
    CObjManGroupTable* m_pTables;
    std::vector<int> m_result;
    CMultiTree m_tree;
    std::array<HTREEITEM, kGroupCount> m_groupItems{};
};
