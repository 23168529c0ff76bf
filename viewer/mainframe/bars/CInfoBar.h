// CInfoBar: the "Information Area" bar: the rectangle of the current section over which the
// viewer averages its variables, with its corners (which the user may type), its size, its
// area and the means of the section's scalar and of the vector's two in-plane components,
// each with a unit the user can switch by a click. The main frame makes it once, hidden.
#pragma once

#include "viewer/mainframe/IFrameUpdateTarget.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

#include <array>
#include <cstdint>

class CPlot3DDoc;
class CPlotSection;
class CUnitsTable;
class CWndPlacement;

class CInfoBar : public CDialog, public IUnitLabelListener, public IFrameUpdateTarget
{
    DECLARE_DYNAMIC(CInfoBar)

public:
    static constexpr UINT kTemplateId = 136;
    // Column headers, corners and sizes.
    static constexpr int kHeaderU = 1075;
    static constexpr int kHeaderV = 1079;
    static constexpr int kMinU = 1073;
    static constexpr int kMinV = 1077;
    static constexpr int kMaxU = 1072;
    static constexpr int kMaxV = 1076;
    static constexpr int kSizeU = 1074;
    static constexpr int kSizeV = 1078;
    /// The four rows: label, value, unit.
    struct TRow
    {
        int label;
        int value;
        int unit;
    };
    static constexpr std::array<TRow, 4> kRows{
        {{1061, 1060, 1062}, {1064, 1063, 1065}, {1067, 1066, 1068}, {1070, 1069, 1071}}};
    static constexpr int kLengthQuantity = 9;
    static constexpr int kAreaQuantity = 3;
    static constexpr UINT kAreaTextId = 240;
    static constexpr UINT kAverageTextId = 242;
    static constexpr UINT kHeaderTextId = 244;
    static constexpr std::uint32_t kHintUnits = 0x1000;
    static constexpr std::uint32_t kHintInfoArea = 0x2000;

    /// `units` gives the display units; `placement` keeps where the bar was (each borrowed,
    /// may be null).
    CInfoBar(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement);
    ~CInfoBar() override;

    /// Makes the bar hidden, as a modeless window of `parent`; after its window is destroyed
    /// the bar deletes itself.
    BOOL CreateBar(CWnd* parent);

    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    /// Enter does nothing; Escape and the close box hide the bar.
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // IFrameUpdateTarget: the bar is filled again from the current section (the flags are
    // not looked at).
    void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) override;

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    /// Fills the controls from the current section; with `relabel` also the headers and row
    /// labels.
    void Refill(bool relabel);
    const CUnitLabel& GetLabel(int id) const;

private:
    void BindLabels();
    void UpdateLabelUnits();
    void ShowDlgItem(int id, bool show);
    /// A corner edit changed: the typed coordinate goes into the section's area.
    void OnCornerChanged(int id);
    void StorePlacement();
    void OnShown(bool shown);
    CUnitLabel& Label(int id);

    CPlot3DDoc& m_doc;
    CUnitsTable* m_units = nullptr;
    CWndPlacement* m_placement = nullptr;
    CString m_areaFormat;
    CString m_averageFormat;
    CString m_headerFormat;
    CUnitLabel m_headerU;
    CUnitLabel m_headerV;
    std::array<CUnitLabel, 4> m_rowUnits;
    bool m_labelsBound = false;
    std::uint8_t m_filling = 0;
    std::uint8_t m_editing = 0;
    bool m_modeless = false;
};
