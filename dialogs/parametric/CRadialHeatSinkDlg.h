// CRadialHeatSinkDlg: the radial heat sink's dialog. Its controls exchange their values with
// the working copy directly; the material is edited through its own dialog.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "platform/window/CSpinButtonCtrl.h"

// Declares a dialog that keeps almost no values of its own: the numbers live in the working
// layout, and only the material set and the spin control are members. OnInitDialog takes the
// working copy before the controls are filled.
class CModelProps;
class CRadialHeatSinkLayout;
class CRadialHeatSinkObj;

class CRadialHeatSinkDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CRadialHeatSinkDlg)

public:
    static constexpr UINT kTemplate = 345;
    static constexpr int IDC_FIN_COUNT = 11016;
    static constexpr int IDC_FIN_SPIN = 10826;
    static constexpr int IDC_HEIGHT = 11045;
    static constexpr int IDC_FIN_DIAMETER = 11025;
    static constexpr int IDC_FIN_THICKNESS = 11026;
    static constexpr int IDC_POST_DIAMETER = 11047;
    static constexpr int IDC_CONTACT_POST = 11048;
    static constexpr int IDC_CONTACT_DIAMETER = 11021;
    static constexpr int IDC_CONTACT_HEIGHT = 11022;
    static constexpr int IDC_CELLS_BETWEEN = 11269;
    static constexpr int IDC_CELLS_ALONG = 11275;
    static constexpr int IDC_PROPERTIES = 11020;

    CRadialHeatSinkDlg(CRadialHeatSinkObj* object, IModelDocument* document, CWnd* parent);
    ~CRadialHeatSinkDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

protected:
    BOOL OnInitDialog() override;
    // Has only the material to write, as the exchange has already stored the numbers.
    void WriteWorkingCopy() override;
    void PostNcDestroy() override;

    void OnContactPost();
    void OnProperties();

    DECLARE_MESSAGE_MAP()

private:
    CRadialHeatSinkLayout* Working() const;
    // Serves both the initial display and each click on the check box.
    void ApplyContactPostState();

    // Taken from the working layout at start, written back on Apply and released when the window
    // is destroyed.
    ObjRefHolder<CModelProps> m_props;
    CSpinButtonCtrl m_spin;
};
