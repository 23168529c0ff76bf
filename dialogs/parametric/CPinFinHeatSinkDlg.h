// CPinFinHeatSinkDlg: the pin-fin heat sink's dialog: Base, Pins, Options and Grid pages.
#pragma once

#include "dialogs/parametric/CHeatSinkDlgBase.h"

class CPinFinHeatSinkDlg : public CHeatSinkDlgBase
{
    DECLARE_DYNAMIC(CPinFinHeatSinkDlg)

public:
    static constexpr UINT kTemplate = 347;

    CPinFinHeatSinkDlg(CHeatSinkPinsObj* object, IModelDocument* document, CWnd* parent);
    ~CPinFinHeatSinkDlg() override;

    /// The page shown when the last dialog's data were saved (0 to 3).
    static int& RememberedPage();
};
