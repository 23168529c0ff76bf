// CExtremumInfoDlg: the minimum or the maximum of the shown variable and the point where it
// lies, in the display units of the variable and of Length. Both unit names are links: choosing
// another unit tells the views and writes the values again in it.
#pragma once

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

class CPlot3DDoc;
class CSVarDescriptor;
class CUnitsTable;

class CExtremumInfoDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 134;
    enum EControl : int
    {
        kValueGroup = 1051,
        kPlaceGroup = 1052,
        kX = 1053,
        kY = 1054,
        kZ = 1055,
        kValue = 1056,
        kPlaceLabel = 1365,
        kValueLabel = 1366,
    };
    static constexpr UINT kMaximumText = 407;
    static constexpr UINT kMinimumText = 408;
    static constexpr int kLengthQuantity = 9;
    /// What ShowFor answers when it has no variable to show.
    static constexpr INT_PTR kNoVariable = 3;

    /// `doc` (may be null) is told when a unit changes.
    CExtremumInfoDlg(CPlot3DDoc* doc, CUnitsTable& units, CWnd* parent = nullptr);

    /// Shows the maximum (`maximum` non-zero) or the minimum of `variable` modally; without a
    /// variable nothing is shown and the answer is kNoVariable.
    INT_PTR ShowFor(const CSVarDescriptor* variable, int maximum);

    BOOL OnInitDialog() override;

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

protected:
    const CDialogTemplate* GetDialogTemplate() override;

private:
    /// The value and its point, in the selected units.
    void WriteValues();

    CPlot3DDoc* m_doc;
    CUnitsTable& m_units;
    const CSVarDescriptor* m_variable = nullptr;
    int m_maximum = 0;
    CUnitLabel m_valueLabel;
    CUnitLabel m_placeLabel;
};
