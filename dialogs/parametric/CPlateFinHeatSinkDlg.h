// CPlateFinHeatSinkDlg: the plate-fin heat sink's dialog: Base, Plate Fins, Sink Type,
// Margins and Grid pages, and the heat sinks library.
#pragma once

#include "dialogs/parametric/CHeatSinkDlgBase.h"

class CPlateFinHeatSinkDlg : public CHeatSinkDlgBase
{
    DECLARE_DYNAMIC(CPlateFinHeatSinkDlg)

public:
    static constexpr UINT kTemplate = 346;
    static constexpr int IDC_LIBRARY = 11440;
    static constexpr const char* kLibraryFileName = "Heatsinks.hdb";
    /// "Please specify Groove Width greater than Fin Width".
    static constexpr unsigned int kGrooveTooNarrowId = 1345;
    static constexpr int kSinkTypePage = 2;

    CPlateFinHeatSinkDlg(CHeatSinkPinsObj* object, IModelDocument* document, CWnd* parent);
    ~CPlateFinHeatSinkDlg() override;

    /// The page shown when the last dialog's data were saved (0 to 4).
    static int& RememberedPage();
    /// The heat sinks library in the program's library folder; empty without a folder.
    static CString GetLibraryPath();

    void OnLibrary();

protected:
    BOOL OnInitDialog() override;
    BOOL ValidateKind() override;

    DECLARE_MESSAGE_MAP()
};
