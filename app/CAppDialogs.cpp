// The table of the application's dialogs.
#include "app/CAppDialogs.h"

#include "app/CAppObj.h"
#include "app/CPreferencesDlg.h"

#include "dialogs/datacenter/CDCLibDlg.h"
#include "dialogs/packages/CChipsLibDlg.h"
#include "dialogs/pcb/CPcbCompLibDlg.h"

#include "document/CSorvikDoc.h"

#include "dialogs/editing/CEditMaterialsDlg.h"
#include "dialogs/editing/CFindObjectDlg.h"
#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/CParametrizationDlg.h"

#include "platform/IUiService.h"

#include <memory>

namespace
{
int RunMaterialsLibrary(CSorvikDoc*, CWnd* parent)
{
    CEditMaterialsDlg dialog(parent);
    return static_cast<int>(dialog.DoModal());
}

int RunDataCentreLibrary(CSorvikDoc* document, CWnd* parent)
{
    CAppObj* app = GetAppObj();
    CDCManager* manager = app ? app->GetDCManager() : nullptr;
    // A missing application or manager ends like a dialog the user cancelled, because the dialog
    // needs a manager to refer to.
    if (!manager)
        return IDCANCEL;
    CDCLibDlg dialog(*manager, parent, false, document);
    return static_cast<int>(dialog.DoModal());
}

int RunIcPackages(CSorvikDoc*, CWnd* parent)
{
    CAppObj* app = GetAppObj();
    CChipsManager* manager = app ? app->GetChipsManager() : nullptr;
    if (!manager)
        return IDCANCEL;
    CChipsLibDlg dialog(*manager, parent);
    return static_cast<int>(dialog.DoModal());
}

int RunPcbComponentsLibrary(CSorvikDoc* document, CWnd* parent)
{
    CPcbCompLibDlg dialog(nullptr, document, 0, parent);
    return static_cast<int>(dialog.DoModal());
}

int RunFindObject(CSorvikDoc* document, CWnd* parent)
{
    CFindObjectDlg dialog(document, parent);
    return static_cast<int>(dialog.DoModal());
}

int RunParametrization(CSorvikDoc* document, CWnd* parent)
{
    // The dialog takes the document by reference, so a null document has to be turned away before
    // it is built.
    if (!document)
        return IDCANCEL;
    CParametrizationDlg dialog(*document, parent);
    return static_cast<int>(dialog.DoModal());
}

/// The optimiser sheet is modeless (OpenOptCenter); it never runs modally.
int RunOptCenter(CSorvikDoc*, CWnd*)
{
    return IDCANCEL;
}

// The order of rows does not matter, as Find compares the key. OptCenter keeps a row although its
// function only cancels: without it HasDialog would report the optimiser as absent.
constexpr CAppDialogs::TRow kRows[] = {
    {EAppDialog::FindObject, &RunFindObject},
    {EAppDialog::Materials, &RunMaterialsLibrary},
    {EAppDialog::DataCentreLibrary, &RunDataCentreLibrary},
    {EAppDialog::IcPackages, &RunIcPackages},
    {EAppDialog::PcbComponentsLibrary, &RunPcbComponentsLibrary},
    {EAppDialog::Preferences, &RunPreferencesDialog},
    {EAppDialog::Parametrization, &RunParametrization},
    {EAppDialog::OptCenter, &RunOptCenter},
};
} // namespace

// The span views a static array, so it stays valid after the call and needs no copy.
std::span<const CAppDialogs::TRow> CAppDialogs::GetRows()
{
    return kRows;
}

const CAppDialogs::TRow* CAppDialogs::Find(EAppDialog dialog)
{
    for (const TRow& row : kRows)
        if (row.dialog == dialog)
            return &row;
    return nullptr;
}

bool CAppDialogs::HasDialog(EAppDialog dialog) const
{
    return Find(dialog) != nullptr;
}

int CAppDialogs::RunModal(EAppDialog dialog, CSorvikDoc* document, CWnd* parent)
{
    const TRow* row = Find(dialog);
    // A dialog without a row gives IDCANCEL, which a caller cannot tell from a cancelled one;
    // HasDialog makes the difference visible.
    return row ? row->run(document, parent) : IDCANCEL;
}

CWnd* CAppDialogs::OpenOptCenter(CSorvikDoc& document, CWnd* parent)
{
    // The unique_ptr owns the sheet until its window exists, so a failed Create destroys it on
    // return.
    auto sheet = std::make_unique<COptCenterDlg>(document, parent);
    CAppObj* app = GetAppObj();
    // Without an application object the sheet still opens, but with no stored placement and no
    // command target.
    if (app)
    {
        sheet->SetPlacementStore(&app->GetMainFrameLayout().m_optimiserPlacement);
        sheet->SetCommandTarget(&app->GetCommandRoute());
    }
    // The handler asks for the application when it runs and does not capture the pointer from
    // above, so it does nothing if the application object is gone by then. It is installed before
    // Create so that it is in place for the whole life of the window.
    sheet->SetReleaseHandler(
        []
        {
            if (CAppObj* owner = GetAppObj())
                owner->ReleaseOptCenterDlg();
        });
    if (!sheet->Create(parent))
        return nullptr;
    // The sheet deletes itself once its window is gone.
    return sheet.release();
}
