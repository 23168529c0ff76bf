// COptionsColorsPage: the "Colors" page of the Options dialog: every colour of the 3-D view,
// the section view, the XY plot view and the objects manager in a tree under its group, each
// with a swatch, edited with the colour selection tool. With Preview on, a colour the user
// makes is written at once and only its group's views are told.
#pragma once

#include "viewer/dialogs/CColorSelectTool.h"
#include "viewer/dialogs/COptionsPageBase.h"
#include "viewer/dialogs/IColorSelectToolListener.h"

#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class COptionsColorsPage : public COptionsPageBase, public IColorSelectToolListener
{
public:
    static constexpr UINT kTemplateId = 351;
    enum EControl : int
    {
        kTree = 1268,
        kArea = 1324,
        kSlider = 1325,
        kSample = 1326,
    };
    /// The colour items of the tree.
    static constexpr int kColorCount = 19;

    /// What one colour item edits: its group and the settings field.
    struct ItemDescription
    {
        int group = 0;
        COLORREF* field = nullptr;
    };

    COptionsColorsPage();

    // IOptionsDlgPage
    /// Every item takes its field's colour; the tool shows the selected item's.
    void Load() override;
    /// Every item's colour goes into its field.
    void Store() override;
    /// Tells the views of all four groups.
    void Apply() override;

    // IColorSelectToolListener
    void OnColorChanged(COLORREF color) override;

    CTreeCtrl& GetTree() { return m_tree; }
    CColorSelectTool& GetTool() { return m_tool; }
    /// The colour items in tree order.
    const std::vector<HTREEITEM>& GetColorItems() const { return m_items; }
    /// The swatches' pictures: the state image of colour item i is i + 1.
    const CImageList& GetSwatches() const { return m_swatches; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct TGroup
    {
        HTREEITEM item = nullptr;
        std::uint32_t hint = 0;
    };

    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    /// Shows the tool with the selected colour item's colour, or hides it for a group.
    void FollowSelection();
    /// The swatch pictures of every colour item again.
    void UpdateSwatches();
    const ItemDescription* Describe(HTREEITEM item) const;

    CTreeCtrl m_tree;
    CColorSelectTool m_tool;
    CImageList m_swatches;
    std::vector<TGroup> m_groups;
    std::vector<HTREEITEM> m_items;
    std::unordered_map<HTREEITEM, ItemDescription> m_descriptions;

    DECLARE_MESSAGE_MAP()
};
