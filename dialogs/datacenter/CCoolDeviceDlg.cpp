// The cooling device's dialog.
#include "dialogs/datacenter/CCoolDeviceDlg.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"

// Supplies the shared equipment dialog with the cooling device's two pages, its remembered tab and
// its layout comparison. A library pick ends in the same reset as the Reset Device button, so both
// routes leave the model's defaults in the working copy and reload the pages. Neither rebuilds the
// object; that waits for the base to apply or revert.
IMPLEMENT_DYNAMIC(CCoolDeviceDlg, CCoolMdlDlgBase)

BEGIN_MESSAGE_MAP(CCoolDeviceDlg, CCoolMdlDlgBase)
    ON_BN_CLICKED(dc::IDC_RESET_DEVICE, OnResetDevice)
END_MESSAGE_MAP()

namespace
{
int g_nCoolDevicePage = 0;
} // namespace

CCoolDeviceDlg::CCoolDeviceDlg(CCoolDevice* object, IModelDocument* document, CWnd* parent,
                               bool libraryView)
    : CCoolMdlDlgBase(dc::kCoolDeviceTemplate, object, document, parent, libraryView,
                      CCoolMdlLayout::EQUIPMENT_COOLING_DEVICE, dc::IDC_CD_TABS,
                      dc::IDC_CD_PLACE)
{
    AddPage(dc::IDS_PAGE_CD_GENERAL, &m_general);
    AddPage(dc::IDS_PAGE_THERMAL, &m_thermal);
}

CCoolDeviceDlg::~CCoolDeviceDlg() = default;

int CCoolDeviceDlg::GetRememberedPage()
{
    return g_nCoolDevicePage;
}

int& CCoolDeviceDlg::RememberedPage()
{
    return g_nCoolDevicePage;
}

bool CCoolDeviceDlg::IsWorkingSameAsInitial() const
{
    const auto* working = dynamic_cast<const CCoolDeviceLayout*>(GetWorkingLayout());
    const auto* initial = dynamic_cast<const CCoolDeviceLayout*>(GetInitialLayout());
    // A missing layout, or one of another type, counts as different, so a cancel then does not
    // take the short path.
    return working && initial && working->IsSameAs(*initial);
}

void CCoolDeviceDlg::OnResetDevice()
{
    auto* layout = dynamic_cast<CCoolDeviceLayout*>(GetWorkingLayout());
    if (!layout)
        return;
    layout->ResetToModel();
    // Edits held only by the pages are lost here, because they are refilled from the reset layout.
    LoadPages();
    (void)UpdateData(FALSE);
    m_thermal.UpdateEnabling();
}

void CCoolDeviceDlg::TakeLibraryItem(const CString& name)
{
    if (m_pObject)
        m_pObject->SetName(name);
    // The reset reloads the pages itself, so the base version is not called. The name is set first
    // so that a name read during the reload is the new one.
    OnResetDevice();
}
