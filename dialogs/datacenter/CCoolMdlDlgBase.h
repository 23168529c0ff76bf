// CCoolMdlDlgBase: the design the equipment dialogs (CRAC, cooling device, rack, tile) share.
// While the dialog is open the object holds a working copy of its layout, which the pages read
// and write; OK or Apply writes the name and nameplate into the object and rebuilds it; Cancel
// gives the object its initial layout, name and nameplate back whenever anything differs from
// the state at opening. "Library" replaces the working copy by a copy of a library item's
// layout. In library-view mode the dialog shows an item of the built-in library: OK reads
// "Close" and discards every change, Apply and Library are disabled.
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "objects/datacenter/CCoolMdlLayout.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <utility>
#include <vector>

class CCoolMdl;
class IModelDocument;

class CCoolMdlDlgBase : public CPropDlgBase
{
    DECLARE_DYNAMIC(CCoolMdlDlgBase)

public:
    /// `libraryFilter`: the equipment type the library offers (the layout's type code).
    CCoolMdlDlgBase(UINT templateId, CCoolMdl* object, IModelDocument* document, CWnd* parent,
                    bool libraryView, int libraryFilter, int tabsId, int placeholderId);
    ~CCoolMdlDlgBase() override;

    CCoolMdl* GetObject() const { return m_pObject; }
    CCoolMdlLayout* GetWorkingLayout() const { return m_pWorking.Get(); }
    CCoolMdlLayout* GetInitialLayout() const { return m_pInitial.Get(); }
    bool IsLibraryView() const { return m_bLibraryView; }
    /// Some Apply or OK has written into the object since opening or the last revert.
    bool IsLayoutApplied() const { return m_bApplied; }
    const CString& GetPendingName() const { return m_strPendingName; }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CCoolMdlPage* GetPage(int index) const;

    /// The pages in their check order, each shown while it is checked and saved into the
    /// working layout once it passes; the first failure stays shown.
    BOOL ValidateData() override;
    /// Library view: discards everything. Otherwise the pages into the working layout, then
    /// name, nameplate and rebuild.
    void ApplyData() override;
    /// Back to the state at opening when it differs; nothing otherwise.
    void RevertData() override;
    void UpdateUnitLabels() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// Adds a page in tab order, and last in the order of the checks.
    void AddPage(unsigned int titleId, CCoolMdlPage* page);
    /// The order in which ValidateData checks the pages (indexes); default tab order.
    void SetCheckOrder(std::vector<int> order) { m_checkOrder = std::move(order); }
    /// The page index remembered for the dialog's class for the whole run.
    virtual int& RememberedPage() = 0;
    /// The working layout equals the initial one (the class's full comparison).
    virtual bool IsWorkingSameAsInitial() const = 0;
    /// Gives every page the working layout and the object, and reloads them.
    virtual void LoadPages();
    /// Every page writes its values into the working layout.
    virtual void SavePages();
    /// The name and nameplate the dialog shows.
    virtual CString GetNameField() const;
    virtual CString GetLabelField() const;
    /// What the dialog does with a library item's name once its layout is the working copy.
    virtual void TakeLibraryItem(const CString& name);

    /// The object takes the working layout (a copy of `layout` that the dialog owns).
    void UseWorkingCopyOf(const CCoolMdlLayout& layout);
    /// The object's name becomes the pending name and it rebuilds; new parts carry the
    /// current-object mark.
    void CommitToObject();
    void OnLibrary();
    void OnApplyButton();

    DECLARE_MESSAGE_MAP()

    CCoolMdl* const m_pObject;
    IModelDocument* const m_pModelDocument;
    CString m_strPendingName;

private:
    struct TPage
    {
        unsigned int titleId;
        CCoolMdlPage* page;
    };

    const bool m_bLibraryView;
    const int m_nLibraryFilter;
    const int m_nTabsId;
    const int m_nPlaceholderId;
    bool m_bApplied = false;
    ObjRefHolder<CCoolMdlLayout> m_pInitial;
    ObjRefHolder<CCoolMdlLayout> m_pWorking;
    CString m_strInitialName;
    CString m_strInitialLabel;
    std::vector<TPage> m_pages;
    std::vector<int> m_checkOrder;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
};
