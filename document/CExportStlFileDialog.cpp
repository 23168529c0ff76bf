// CExportStlFileDialog: the options shown below the chooser, and the answers taken back.
#include "document/CExportStlFileDialog.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

namespace
{
/// The Length quantity of the units table.
constexpr int kLengthQuantity = 9;
} // namespace

// FALSE asks CFileDialog for a save dialog, and the flags make it confirm before an existing file
// is replaced. Step mode is kept because both control methods below depend on it.
CExportStlFileDialog::CExportStlFileDialog(const CUnitsTable& units, BOOL stepMode,
                                           const char* defExt, const char* fileName,
                                           const char* filter, CWnd* parent)
    : CFileDialog(FALSE, defExt, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                  parent),
      m_bStepMode(stepMode), m_units(units)
{
}

void CExportStlFileDialog::AddControls(std::vector<CFileDialogControl>& controls,
                                       CString& acceptLabel)
{
    acceptLabel = "&Export";
    // The list starts on the length unit the program shows now.
    CFileDialogControl dimensions{CFileDialogControl::EKind::choice, kDimensionsCombo};
    // Without a Length quantity the list stays empty and the index keeps the value it already had.
    if (const TQuantityDef* length = m_units.GetQuantity(kLengthQuantity))
    {
        for (int i = 0; i < length->GetUnitCount(); ++i)
            dimensions.items.push_back(length->GetUnit(i)->GetName());
        // List positions are the unit indices of the quantity, so the selected index can be used
        // as it is, here and in TakeControls.
        m_nLengthUnitIndex = length->GetSelectedIndex();
    }
    dimensions.selected = m_nLengthUnitIndex;
    controls.push_back({CFileDialogControl::EKind::label, 0, "Export Options"});
    controls.push_back({CFileDialogControl::EKind::label, 0, "Export &dimensions as :"});
    controls.push_back(std::move(dimensions));
    // Step mode ends here: the format and single-file choices belong to STL alone, and
    // TakeControls ignores their ids in that mode.
    if (m_bStepMode)
        return;
    controls.push_back({CFileDialogControl::EKind::label, 0, "STL File &Format Type:"});
    // The order of the items fixes the meaning of m_nFormatIndex: 0 is binary, 1 is ASCII.
    controls.push_back({CFileDialogControl::EKind::choice, kFormatCombo, {},
                        {"STL Binary", "STL Ascii"}, m_nFormatIndex});
    CFileDialogControl single{CFileDialogControl::EKind::check, kSingleFileCheck,
                              "Save &all components in a single file"};
    single.checked = m_bSingleFile != FALSE;
    controls.push_back(std::move(single));
}

void CExportStlFileDialog::TakeControls(const std::vector<CFileDialogControl>& controls)
{
    for (const CFileDialogControl& control : controls)
    {
        // A negative selection means that nothing was picked, so the earlier index stands.
        if (control.id == kDimensionsCombo && control.selected >= 0)
            m_nLengthUnitIndex = control.selected;
        else if (control.id == kFormatCombo && !m_bStepMode && control.selected >= 0)
            m_nFormatIndex = control.selected;
        else if (control.id == kSingleFileCheck && !m_bStepMode)
            m_bSingleFile = control.checked ? TRUE : FALSE;
    }
}
