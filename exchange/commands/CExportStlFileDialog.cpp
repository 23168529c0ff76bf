// CExportStlFileDialog: the options shown below the chooser, and the answers taken back.
#include "exchange/commands/CExportStlFileDialog.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

namespace
{
/// The Length quantity of the units table.
constexpr int kLengthQuantity = 9;
} // namespace

// The units table is kept by reference, so it must outlive the dialog.
CExportStlFileDialog::CExportStlFileDialog(const CUnitsTable& units, BOOL stepMode,
                                           const char* defExt, const char* fileName,
                                           const char* filter, CWnd* parent)
    : CFileDialog(FALSE, defExt, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, parent),
      m_bStepMode(stepMode), m_units(units)
{
}

// Builds the option rows from the members' present values. TakeControls later finds each answer by
// the id given here, so the two methods must agree on the ids.
void CExportStlFileDialog::AddControls(std::vector<CFileDialogControl>& controls,
                                       CString& acceptLabel)
{
    acceptLabel = "&Export";
    // The list starts on the length unit the program shows now.
    std::vector<CString> units;
    // Without a Length quantity the list stays empty and m_nLengthUnitIndex keeps the value it
    // had, -1 at first.
    if (const TQuantityDef* length = m_units.GetQuantity(kLengthQuantity))
    {
        for (int i = 0; i < length->GetUnitCount(); ++i)
            units.push_back(length->GetUnit(i)->GetName());
        m_nLengthUnitIndex = length->GetSelectedIndex();
    }
    controls.push_back(CFileDialogControl::Label("Export Options"));
    controls.push_back(CFileDialogControl::Label("Export &dimensions as :"));
    controls.push_back(
        CFileDialogControl::Choice(kDimensionsCombo, std::move(units), m_nLengthUnitIndex));
    // In step mode the format and single-file rows are not offered, which is why TakeControls
    // passes over their ids in that mode.
    if (m_bStepMode)
        return;
    controls.push_back(CFileDialogControl::Label("STL File &Format Type:"));
    controls.push_back(
        CFileDialogControl::Choice(kFormatCombo, {"STL Binary", "STL Ascii"}, m_nFormatIndex));
    controls.push_back(CFileDialogControl::Check(
        kSingleFileCheck, "Save &all components in a single file", m_bSingleFile != FALSE));
}

// Matches by id rather than by position, so a row can be moved in AddControls without touching
// this loop. A negative selection means no item was chosen, and the member then keeps its earlier
// value.
void CExportStlFileDialog::TakeControls(const std::vector<CFileDialogControl>& controls)
{
    for (const CFileDialogControl& control : controls)
    {
        if (control.id == kDimensionsCombo && control.selected >= 0)
            m_nLengthUnitIndex = control.selected;
        else if (control.id == kFormatCombo && !m_bStepMode && control.selected >= 0)
            m_nFormatIndex = control.selected;
        else if (control.id == kSingleFileCheck && !m_bStepMode)
            m_bSingleFile = control.checked ? TRUE : FALSE;
    }
}
