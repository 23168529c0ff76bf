// CObjectSizeDlg: the modal "Object Size" dialog: three lengths, either a size with a tick per
// axis saying whether that axis is applied (optionally a thickness for the third, and a mask of
// the axes that may be edited at all), or in shift mode ("Move Object") a displacement.
#pragma once

#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

#include <array>
#include <cstdint>

class CUnitsTable;

class CObjectSizeDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplate = 503;
    static constexpr std::array<int, 3> kEdits = {10063, 10065, 10067};
    static constexpr std::array<int, 3> kChecks = {11226, 10930, 11227};
    static constexpr std::array<int, 3> kRowLabels = {10064, 10066, 10068};
    static constexpr int IDC_UNIT_LABEL = 10062;

    /// `point` is read at the start and written on OK.
    CObjectSizeDlg(CWnd* parent, TPoint3D& point, int thickness, int shift, int limit,
                   std::uint8_t mask, std::uint8_t checks);
    ~CObjectSizeDlg() override;

    /// After OK: x | y << 1 | z << 2 of the ticked axes.
    std::uint8_t GetCheckBits() const { return m_checkBits; }

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCheck(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    bool InMask(int axis) const { return !m_limit || (m_mask >> axis) & 1; }

    TPoint3D& m_point;
    const int m_thickness;
    const int m_shift;
    const int m_limit;
    const std::uint8_t m_mask;
    std::uint8_t m_checkBits;
    std::array<double, 3> m_values{};
    std::array<int, 3> m_checks{};
    CUnitsTable* m_pUnits;
    CUnitLabel m_label;
};
