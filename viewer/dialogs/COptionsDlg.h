// COptionsDlg: the viewer's modeless "Options" window over the user's settings: one page each
// for the 3-D view, the section view, colours, palette and streamlines on a tab control. With
// Preview on, every change reaches the views at once; Cancel then puts back the settings of
// the moment the window was last shown or confirmed with OK. With Preview off, changes wait
// in the pages' controls until OK.
#pragma once

#include "viewer/dialogs/COptions3DViewPage.h"
#include "viewer/dialogs/COptionsColorsPage.h"
#include "viewer/dialogs/COptionsPalettePage.h"
#include "viewer/dialogs/COptionsSectViewPage.h"
#include "viewer/dialogs/COptionsStreamtracePage.h"

#include "viewer/document/IOptionsDialog.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "platform/window/CDialogEx.h"

#include <array>
#include <functional>
#include <memory>

class CPaletteTable;
class CPlot3DDoc;
namespace quenvale
{
class CAppProfile;
}

/// What the Options window works on, given by the application.
struct TOptionsServices
{
    /// The live settings the views read.
    quenvale::CAppProfile* profile = nullptr;
    /// The document whose views are told of changes.
    CPlot3DDoc* document = nullptr;
    /// The palettes the Palette page shows.
    const CPaletteTable* palettes = nullptr;
    /// Makes a palette current, keeps its index in the settings and tells the views.
    std::function<void(int)> selectPalette;
};

class COptionsDlg : public CDialogEx, public IOptionsDialog
{
public:
    static constexpr UINT kTemplateId = 348;
    static constexpr int kPageCount = 5;
    enum EPage : int
    {
        kPage3DView = 0,
        kPageSectionView = 1,
        kPageColors = 2,
        kPagePalette = 3,
        kPageStreamlines = 4,
    };
    enum EControl : int
    {
        kTabs = 1321,
        kPlaceholder = 1114,
        kPreview = 1034,
        kReset = 1349,
    };

    /// `page`: the first page shown (-1: the first page).
    explicit COptionsDlg(TOptionsServices services, int page = -1);
    ~COptionsDlg() override;

    /// Makes the window, shows it and centres it on the screen.
    BOOL CreateCentered(CWnd* parent = nullptr);
    /// Makes `page` (0..4; -1 or beyond: keep) current, and the Streamlines page's sub-page;
    /// every page loads the settings.
    void ShowPage(int page, int subPage);
    /// A page's control changed (`page` null: the page has written the settings itself).
    void OnPageChanged(IOptionsDlgPage* page);
    bool IsPreview() const { return m_preview != 0; }

    // IOptionsDialog
    bool IsShown() const override;
    void Hide() override;
    /// Shows the window again on the page; the settings as they are now become what Cancel
    /// puts back.
    void Show(int page, int subPage) override;

    const TOptionsServices& GetServices() const { return m_services; }
    int GetCurrentPage() const { return m_currentPage; }
    bool IsApplied() const { return m_applied != 0; }
    bool IsPending() const { return m_pending != 0; }
    const quenvale::CAppProfile* GetProfileCopy() const { return m_copy.get(); }
    /// The page of the index; null for a page slot not filled.
    CDialog* GetPage(int index) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    const CDialogTemplate* GetDialogTemplate() override;

private:
    void OnPreview();
    void OnReset();
    void OnHelp();
    LRESULT OnAdaptorPageChanged(WPARAM wParam, LPARAM lParam);
    /// The settings as they are now become what Cancel puts back; no change is outstanding.
    void TakeCopy();
    void StoreAndApplyAll();
    /// Every page's hint, in one update batch of the document.
    void ApplyAllInOneBatch();

    TOptionsServices m_services;
    int m_preview = 1;
    int m_currentPage = 0;
    std::unique_ptr<quenvale::CAppProfile> m_copy;
    BYTE m_applied = 0;
    BYTE m_pending = 0;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    COptions3DViewPage m_page3DView;
    COptionsSectViewPage m_pageSectView;
    COptionsColorsPage m_pageColors;
    COptionsPalettePage m_pagePalette;
    COptionsStreamtracePage m_pageStreamlines;
    /// The pages in index order.
    std::array<IOptionsDlgPage*, kPageCount> m_pages{};
    std::array<CDialog*, kPageCount> m_pageWindows{};
    /// The adaptor's index of each page slot (-1: not on the tabs).
    std::array<int, kPageCount> m_tabOfPage{};

    DECLARE_MESSAGE_MAP()
};
