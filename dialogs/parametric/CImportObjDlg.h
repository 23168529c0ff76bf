// CImportObjDlg: the imported body's dialog: its name, property set, colour, and the
// approximation step per axis, each entered or automatic. The step edits of automatic axes are
// disabled and show the automatic step.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "ui/CColorButton.h"

class CImportObj;
class CImportObjLayout;

class CImportObjDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CImportObjDlg)

public:
    static constexpr UINT kTemplate = 1690;
    static constexpr int IDC_EDIT_PROPS = 11083;
    static constexpr int IDC_COLOR = 11080;
    static constexpr int IDC_AUTO_X = 11532;
    static constexpr int IDC_STEP_X = 11535;
    static constexpr int IDC_STEP_LABEL_X = 11538;
    /// Steps must be larger than this, m.
    static constexpr double kSmallestStep = 1e-8;

    CImportObjDlg(CImportObj* object, IModelDocument* document, CWnd* parent);
    ~CImportObjDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The step shown for an axis.
    double GetStep(int axis) const { return m_steps[axis]; }

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

    void OnAutoX() { ApplyAutoRule(0); }
    void OnAutoY() { ApplyAutoRule(1); }
    void OnAutoZ() { ApplyAutoRule(2); }
    void OnColor();
    void OnEditProperties();

    DECLARE_MESSAGE_MAP()

private:
    CImportObjLayout* Working() const;
    /// The axis's flag from its check box, its edit enabled only for a fixed step, and for an
    /// automatic axis the automatic step shown.
    void ApplyAutoRule(int axis);

    double m_steps[3] = {0.0, 0.0, 0.0};
    CColorButton m_color;
};
