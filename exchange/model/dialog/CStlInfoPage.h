// CStlInfoPage: the import window's panel for the selected bodies: the import type ("Import
// to"), the type's property set (Edit...), the colour and, for the detailed types, the
// approximation step per axis, each entered or automatic (1 % of the body's extent).
// CStlDummyInfoPage: the panel shown instead, with one centred line of text, when nothing or
// the assembly root is selected.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "ui/CColorButton.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CComboBox.h"

#include <array>

class CStlImportWnd;
class CStlObject;
class CUnitsTable;

class CStlInfoPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CStlInfoPage)

public:
    static constexpr UINT kTemplate = 381;
    static constexpr int IDC_TYPE = 11082;
    static constexpr int IDC_EDIT_PROPS = 11083;
    static constexpr int IDC_COLOR = 11080;
    static constexpr int IDC_AUTO_X = 11532;
    static constexpr int IDC_STEP_X = 11535;
    static constexpr int IDC_LABEL_X = 11538;
    /// Fixed steps must be larger than this, m.
    static constexpr double kSmallestStep = 1e-8;
    /// The automatic step: this share of the body's extent.
    static constexpr double kAutoShare = 0.01;

    explicit CStlInfoPage(CStlImportWnd* window);
    ~CStlInfoPage() override;

    /// Made over the window's placeholder; lengths shown in the units of `units`.
    BOOL CreateInfoPage(CWnd* host, int placeholderId, CUnitsTable* units);

    /// The controls from the body: type, colour, automatic flags and steps (the automatic
    /// ones at 1 % of the extent, converted from the window's import unit to SI).
    void FillFromBody(const CStlObject& body);
    /// The controls' values into the body; false (body unchanged) when they are refused.
    bool ApplyTo(CStlObject& body);

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void DoDataExchange(CDataExchange* pDX) override;

    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    int GetImportType() const { return m_type; }
    double GetStep(int axis) const { return m_steps[static_cast<std::size_t>(axis)]; }

protected:
    BOOL OnInitDialog() override;
    void OnTypeChange();
    void OnAutoX() { OnAutoStep(0); }
    void OnAutoY() { OnAutoStep(1); }
    void OnAutoZ() { OnAutoStep(2); }
    void OnColor();
    void OnEditProps();
    DECLARE_MESSAGE_MAP()

private:
    void OnAutoStep(int axis);
    /// Edit... by the type; the resolution controls only for the detailed types, each step
    /// edit only while its axis is not automatic.
    void ApplyTypeEnabling();
    void SelectType(int type);
    bool IsDetailed() const;

    CStlImportWnd* m_window;
    bool m_changed = false;
    CColorButton m_color;
    std::array<CUnitLabel, 3> m_labels;
    CComboBox m_typeCombo;
    int m_type = 0;
    std::array<double, 3> m_steps{};
    std::array<int, 3> m_auto{1, 1, 1};
    std::array<double, 3> m_extents{};
};

class CStlDummyInfoPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CStlDummyInfoPage)

public:
    static constexpr UINT kTemplate = 385;
    static constexpr int IDC_TEXT = 11017;

    CStlDummyInfoPage();
    ~CStlDummyInfoPage() override;

    BOOL CreateEmptyPanel(CWnd* host, int placeholderId);
    /// The line shown; repaints.
    void SetEmptyPanelText(const CString& text);
    CString GetEmptyPanelText() const;
};
