// The package tab panel: creation over the host, the pages' load, save, checks and units.
#include "dialogs/packages/CChipPropsTabs.h"

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/PackageChecks.h"

#include "ui/NumericExchange.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

// Runs a set of tabbed parameter pages as one child panel of a host window. A derived panel
// registers its pages in its constructor, Create records the host and builds the window, and
// OnInitDialog creates the page windows and hands them to the adaptor that switches tabs. Layout
// values pass through LoadFromLayout and SaveToLayout, which visit the pages in registration
// order. Validation walks the same order and lets the derived panel add cross-page checks after
// each page. Page indexes are the shared currency: the checks, the adaptor and the remembered page
// all use them.
IMPLEMENT_DYNAMIC(CChipPropsTabs, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CChipPropsTabs, CDlgPanelBase)
    ON_MESSAGE(CMultiPageAdaptor::kPageChangedMessage, OnPageChanged)
END_MESSAGE_MAP()

CChipPropsTabs::CChipPropsTabs(IModelDocument* document, int& rememberedPage)
    : m_pDocument(document), m_rememberedPage(rememberedPage)
{
}

CChipPropsTabs::~CChipPropsTabs() = default;

void CChipPropsTabs::AddPage(std::unique_ptr<CChipEditPage> page, unsigned int titleId,
                             const char* title)
{
    // The position in this list becomes the page's index, so the order of AddPage calls must match
    // the page constants a derived panel uses. The title pointer is stored as it is and must
    // outlive the panel; string literals do.
    m_pages.push_back({std::move(page), titleId, title});
}

CChipEditPage* CChipPropsTabs::GetPage(int index) const
{
    // An index of -1, meaning no page is shown, yields null, so callers can pass the adaptor's
    // current page without testing it first.
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)].page.get();
}

int CChipPropsTabs::GetShownPage() const
{
    return m_adaptor.GetCurrentPage();
}

BOOL CChipPropsTabs::Create(int placeholderId, CWnd* host)
{
    m_pHost = host;
    m_nPlaceholderId = placeholderId;
    // Set before the window is created, because OnInitDialog reads the flag to decide whether the
    // pages get a document.
    m_bInLibraryHost = placeholderId == CChipEditPage::kLibraryPlaceholder ? 1 : 0;
    return CreateOverControl(kTemplate, placeholderId, host);
}

BOOL CChipPropsTabs::OnInitDialog()
{
    CDlgPanelBase::OnInitDialog();
    // The pages are the panel's children, over its own page placeholder; a page change is
    // told to the panel, which passes it on to the host.
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, TRUE);
    for (TPageEntry& entry : m_pages)
    {
        // The document goes to the page before its window is created; in the library host it is
        // null.
        entry.page->SetDocument(IsInLibraryHost() ? nullptr : m_pDocument);
        if (!entry.page->Create(this, IsInLibraryHost()))
            continue;
        m_adaptor.AddPage(LoadResStringOr(entry.titleId, entry.title), entry.page.get());
    }
    if (GetPageCount() > 0)
        m_adaptor.SelectPage(std::clamp(m_rememberedPage, 0, GetPageCount() - 1));
    (void)UpdateData(FALSE);
    // Also applies the read-only state, so a SetReadOnly call made before the windows existed
    // takes effect here.
    UpdateUnits();
    return TRUE;
}

LRESULT CChipPropsTabs::OnPageChanged(WPARAM wParam, LPARAM lParam)
{
    // Posted rather than sent, so the host handles the change only after the current message is
    // finished.
    if (m_pHost)
        m_pHost->PostMessage(CMultiPageAdaptor::kPageChangedMessage, wParam, lParam);
    return 0;
}

void CChipPropsTabs::DoDataExchange(CDataExchange* pDX)
{
    CDlgPanelBase::DoDataExchange(pDX);
    if (m_adaptor.GetPageCount() == 0)
        return;
    m_adaptor.DoDataExchange(pDX, TRUE);
    // Stored through the reference given to the constructor, so the next panel of this type opens
    // on the same page. The clamp turns -1 into 0.
    if (pDX->m_bSaveAndValidate)
        m_rememberedPage = std::clamp(m_adaptor.GetCurrentPage(), 0, GetPageCount() - 1);
}

// On false, the pages before the failing one have already written their fields into the layout.
bool CChipPropsTabs::SaveToLayout(CChipObjLayout& layout)
{
    for (const TPageEntry& entry : m_pages)
        if (!entry.page->SaveToLayout(layout))
            return false;
    return true;
}

void CChipPropsTabs::LoadFromLayout(const CChipObjLayout& layout)
{
    for (const TPageEntry& entry : m_pages)
        entry.page->LoadFromLayout(layout);
}

void CChipPropsTabs::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly ? 1 : 0;
    for (const TPageEntry& entry : m_pages)
        entry.page->SetReadOnly(readOnly);
}

void CChipPropsTabs::UpdateUnits()
{
    for (const TPageEntry& entry : m_pages)
        if (entry.page->GetSafeHwnd())
            entry.page->UpdateUnits();
    // Reapplies the stored state, so a units refresh leaves the controls as enabled or disabled as
    // they were.
    SetReadOnly(m_bReadOnly != 0);
}

void CChipPropsTabs::Show(bool show)
{
    if (!GetSafeHwnd())
        return;
    (void)UpdateData(show ? FALSE : TRUE);
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    const int shown = m_adaptor.GetCurrentPage();
    if (CChipEditPage* page = GetPage(shown))
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CChipPropsTabs::EditMaterial()
{
    CChipEditPage* page = GetPage(m_adaptor.GetCurrentPage());
    if (!page)
        return false;
    page->EditMaterial();
    return true;
}

BOOL CChipPropsTabs::CheckPage(int index)
{
    CChipEditPage* page = GetPage(index);
    if (!page || !page->GetSafeHwnd())
        return TRUE;
    // The page is brought forward first, so that a refusal by its own checks appears over the page
    // it concerns.
    m_adaptor.SelectPage(index);
    return page->ValidateData();
}

BOOL CChipPropsTabs::RefusePage(int index, unsigned int messageId, int controlId)
{
    CChipEditPage* page = GetPage(index);
    if (!page)
        return FALSE;
    m_adaptor.SelectPage(index);
    WarnAndFocusItem(page->GetSafeHwnd(), messageId, controlId, true);
    return FALSE;
}

BOOL CChipPropsTabs::CheckAllPages()
{
    // The page shown before the checks is restored only when all of them pass; after a refusal the
    // offending page stays in front with its control.
    const int shown = m_adaptor.GetCurrentPage();
    for (int i = 0; i < GetPageCount(); ++i)
        if (!CheckPage(i) || !CheckAfterPage(i))
            return FALSE;
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    return TRUE;
}

BOOL CChipPropsTabs::ValidateData()
{
    return CheckAllPages();
}

double CChipPropsTabs::PageValue(int page, int id) const
{
    const auto* fields = dynamic_cast<const CChipFieldsPage*>(GetPage(page));
    // A missing page or one that is not table-driven gives 0, which a caller cannot tell from a
    // field holding 0.
    return fields ? fields->GetValue(id) : 0.0;
}

BOOL CChipPropsTabs::RequireDieInside(const TPartFields& die, double length, double width,
                                      double thickness)
{
    // The && chain stops at the first failure, so at most one message is shown. The limits are
    // strict: a die as long as the mold is refused.
    return Require(PageValue(die.page, die.length) < length, die.page, kDieTooLarge,
                   die.length) &&
           Require(PageValue(die.page, die.width) < width, die.page, kDieTooLarge, die.width) &&
           Require(PageValue(die.page, die.thickness) < thickness, die.page, kDieTooLarge,
                   die.thickness);
}

BOOL CChipPropsTabs::RequirePaddleInside(const TPartFields& paddle, int attach, double length,
                                         double width, double moldThickness, double dieThickness)
{
    const int page = paddle.page;
    // The mold left over beside the die is split evenly above and below. With a 1.4 mm mold and a
    // 0.4 mm die, h is 0.5 mm, and the paddle and the attach must each be thinner than that.
    const double h = (moldThickness - dieThickness) / 2;
    return Require(PageValue(page, paddle.length) < length, page, kPaddleTooLarge,
                   paddle.length) &&
           Require(PageValue(page, paddle.width) < width, page, kPaddleTooLarge, paddle.width) &&
           Require(PageValue(page, paddle.thickness) < h, page, kPaddleTooLarge,
                   paddle.thickness) &&
           Require(PageValue(page, attach) < h, page, kAttachTooThick, attach);
}
