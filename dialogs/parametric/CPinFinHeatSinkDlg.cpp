// The pin-fin heat sink's dialog.
#include "dialogs/parametric/CPinFinHeatSinkDlg.h"

#include "dialogs/parametric/HeatSinkPanels.h"

// Assembles the pin-fin dialog from four panels, whose order in the constructor sets their page
// numbers, and opens it at the remembered page.
IMPLEMENT_DYNAMIC(CPinFinHeatSinkDlg, CHeatSinkDlgBase)

int& CPinFinHeatSinkDlg::RememberedPage()
{
    // One value shared by all dialogs of this kind, kept until the program ends.
    static int page = 0;
    return page;
}

CPinFinHeatSinkDlg::CPinFinHeatSinkDlg(CHeatSinkPinsObj* object, IModelDocument* document,
                                       CWnd* parent)
    : CHeatSinkDlgBase(kTemplate, object, document, parent,
                       {new CPropPanelHeatSinkBase, new CPropPanelHeatSinkPinFins,
                        new CPropPanelHeatSinkPinOptions, new CPropPanelHeatSinkGridOptions},
                       RememberedPage())
{
}

CPinFinHeatSinkDlg::~CPinFinHeatSinkDlg() = default;
