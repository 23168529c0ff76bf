// COptionsPalettePage: the "Palette" page of the Options dialog: one row per palette of the
// application, a check mark at the chosen one and a strip of its colours, and the choice made
// current for the result views.
#pragma once

#include "viewer/dialogs/COptionsPageBase.h"

#include "foundation/TDIBMem.h"

#include "platform/window/CListBox.h"

#include <memory>
#include <vector>

class COptionsPalettePage;

/// The page's list: each row painted by the page.
class CPaletteStripList : public CListBox
{
public:
    explicit CPaletteStripList(COptionsPalettePage& page) : m_page(page) {}
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    COptionsPalettePage& m_page;
};

class COptionsPalettePage : public COptionsPageBase
{
public:
    static constexpr UINT kTemplateId = 354;
    static constexpr int kList = 1113;
    /// The check mark's cell, left of each strip.
    static constexpr int kCellWidth = 20;
    static constexpr int kCellHeight = 20;

    COptionsPalettePage();

    // IOptionsDlgPage
    /// Makes the chosen palette current (the views are told).
    void Apply() override;

    /// Paints one row: the check mark's cell and the palette's strip.
    void DrawRow(LPDRAWITEMSTRUCT item);
    /// Where a row's strip lies in a row rectangle.
    static CRect StripRect(const CRect& row);
    CListBox& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSelChange();

    CPaletteStripList m_list{*this};
    /// One picture of 256 pixels per palette.
    std::vector<std::unique_ptr<TDIBMem>> m_strips;

    DECLARE_MESSAGE_MAP()
};
