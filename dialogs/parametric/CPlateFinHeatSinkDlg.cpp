// The plate-fin heat sink's dialog and its library.
#include "dialogs/parametric/CPlateFinHeatSinkDlg.h"

#include "dialogs/parametric/HeatSinkPanels.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/PickLibraryObject.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/library/CObjLib.h"
#include "model/props/CModelProps.h"
#include "model/tree/CContainerObj.h"

#include "platform/IUiService.h"

#include <filesystem>
#include <system_error>
#include <vector>

// Assembles the plate-fin dialog from five panels and lets the user fill them from a heat sink
// picked in a library file. The panel order in the constructor matters: ValidateKind and OnLibrary
// reach pages by fixed index.
IMPLEMENT_DYNAMIC(CPlateFinHeatSinkDlg, CHeatSinkDlgBase)

BEGIN_MESSAGE_MAP(CPlateFinHeatSinkDlg, CHeatSinkDlgBase)
    ON_BN_CLICKED(CPlateFinHeatSinkDlg::IDC_LIBRARY, OnLibrary)
END_MESSAGE_MAP()

int& CPlateFinHeatSinkDlg::RememberedPage()
{
    static int page = 0;
    return page;
}

CString CPlateFinHeatSinkDlg::GetLibraryPath()
{
    const CString folder = TRegistry<IPropDialogHost>::Get().GetLibraryFolder();
    // Without this test the bare file name would be looked up in the current directory.
    if (folder.IsEmpty())
        return CString();
    return CString((std::filesystem::path(folder.GetString()) / kLibraryFileName).string());
}

CPlateFinHeatSinkDlg::CPlateFinHeatSinkDlg(CHeatSinkPinsObj* object, IModelDocument* document,
                                           CWnd* parent)
    : CHeatSinkDlgBase(kTemplate, object, document, parent,
                       {new CPropPanelHeatSinkBase, new CPropPanelHeatSinkPlateFins,
                        new CPropPanelHeatSinkType, new CPropPanelHeatSinkPlateOptions,
                        new CPropPanelHeatSinkGridOptions},
                       RememberedPage())
{
}

CPlateFinHeatSinkDlg::~CPlateFinHeatSinkDlg() = default;

BOOL CPlateFinHeatSinkDlg::OnInitDialog()
{
    CHeatSinkDlgBase::OnInitDialog();
    // With the error code passed, a failed file query returns false instead of throwing, and the
    // button is simply disabled.
    std::error_code error;
    const CString library = GetLibraryPath();
    const bool present =
        !library.IsEmpty() && std::filesystem::is_regular_file(library.GetString(), error);
    EnableDlgItem(GetSafeHwnd(), IDC_LIBRARY,
                  present && TRegistry<IPropDialogHost>::Get().HasObjectPicker());
    return TRUE;
}

BOOL CPlateFinHeatSinkDlg::ValidateKind()
{
    const CHeatSinkPinsLayout* layout = Working();
    // Only attachment 1 is checked. The fin must be strictly thinner than the groove: fin 2 in
    // groove 3 passes, fin 2 in groove 2 is refused. The negated form refuses NaN too.
    if (layout && layout->Attachment == 1 && !(layout->FinSize.x < layout->GrooveWidth))
    {
        // The page is switched first, so the groove field's page is already showing behind the
        // message.
        if (GetAdaptor().GetPageCount() > kSinkTypePage)
            GetAdaptor().SelectPage(kSinkTypePage);
        (void)AfxMessageBox(kGrooveTooNarrowId, MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CPlateFinHeatSinkDlg::OnLibrary()
{
    // A library that does not open changes nothing; only a heat sink of this program's kind
    // fills the pages.
    CObjLib library(nullptr);
    const auto* sink =
        dynamic_cast<const CHeatSinkPinsObj*>(PickLibraryObject(library, GetLibraryPath(), this));
    // Points into the picked object, so all that is wanted from it is copied or cloned before the
    // local library goes out of scope.
    const CHeatSinkPinsLayout* source = sink ? sink->GetHeatSinkLayout() : nullptr;
    CHeatSinkPinsLayout* layout = Working();
    // The page count guards the fixed indexes and unchecked casts below, which rely on the
    // constructor's order: 0 base, 1 fins, 3 margins.
    if (!source || !layout || GetPageCount() < 5)
        return;
    auto& base = static_cast<CPropPanelHeatSinkBase&>(*GetPage(0));
    auto& fins = static_cast<CPropPanelHeatSinkFins&>(*GetPage(1));
    auto& margins = static_cast<CPropPanelHeatSinkOptions&>(*GetPage(3));
    base.m_strName = sink->GetName();
    base.m_width = source->BaseSizeX;
    base.m_length = source->BaseSizeY;
    base.m_thickness = source->BaseThickness;
    // Cloned so that later edits do not reach the library's set; a source without properties
    // leaves the page's own in place.
    if (source->BaseProps)
        base.m_props = ObjRefHolder<CModelProps>(source->BaseProps->Clone());
    fins.m_countX = source->FinsX;
    fins.m_width = source->FinSize.x;
    fins.m_height = source->FinSize.z;
    // Any nonzero value becomes 1, the state a check box expects.
    fins.m_bTapered = source->Tapered != 0 ? 1 : 0;
    fins.m_tip = source->TipWidth;
    margins.m_margins[0] = source->MarginLeft;
    margins.m_margins[1] = source->MarginRight;
    margins.m_margins[2] = source->MarginFront;
    margins.m_margins[3] = source->MarginBack;
    (void)UpdateData(FALSE);
    // Runs after the new values have gone to the controls, so that it finds the picked taper state
    // there.
    fins.OnTapered();
    OnApply();
}
