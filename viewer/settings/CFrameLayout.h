// CWndPlacement and CFrameLayout: where each of the viewer's frames, bars and dialogs was
// last placed. A placement is made on first use; section frames take theirs from a list in
// turn, and a closed one hands its placement back for the next.
#pragma once

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CWndPlacement : public CObject
{
    DECLARE_SERIAL(CWndPlacement)

public:
    static constexpr unsigned int kSchema = 1;

    CWndPlacement() = default;
    ~CWndPlacement() override = default;
    CWndPlacement(const CWndPlacement&) = default;
    CWndPlacement& operator=(const CWndPlacement&) = default;

    void Serialize(CArchive& ar) override;
    void Reset() { *this = CWndPlacement(); }
    /// A window left in its normal state at the screen rectangle given: everything else unset.
    void SetNormal(int left, int top, int right, int bottom)
    {
        Reset();
        m_state = 0;
        m_left = left;
        m_top = top;
        m_right = right;
        m_bottom = bottom;
    }

    /// -1 unset (the frame picks its place), 0 normal, 1 maximised.
    int m_state = -1;
    int m_left = -1;
    int m_top = -1;
    int m_right = -1;
    int m_bottom = -1;
    int m_minX = -1;
    int m_minY = -1;
    /// The first pane's width or height, for a window with a splitter.
    int m_splitterSize = -1;
    /// Not stored: the creating frame sets it.
    int m_bKeepOnTop = 0;
};

class CFrameLayout : public CObject
{
    DECLARE_SERIAL(CFrameLayout)

public:
    static constexpr unsigned int kSchema = 8;

    CFrameLayout() = default;
    ~CFrameLayout() override = default;
    CFrameLayout(const CFrameLayout&) = delete;
    CFrameLayout& operator=(const CFrameLayout&) = delete;

    void Serialize(CArchive& ar) override;

    CWndPlacement* GetMainFramePlacement() { return Get(m_mainFrame); }
    CWndPlacement* GetModelFramePlacement() { return Get(m_modelFrame); }
    CWndPlacement* GetPaletteFramePlacement() { return Get(m_paletteFrame); }
    CWndPlacement* GetObjectsManagerPlacement() { return Get(m_objectsManager); }
    CWndPlacement* GetProbeWindowPlacement() { return Get(m_probeWindow); }
    CWndPlacement* GetXyPlotFramePlacement() { return Get(m_xyPlotFrame); }
    CWndPlacement* GetEquipmentTablePlacement() { return Get(m_equipmentTable); }
    CWndPlacement* GetMeasureDialogPlacement() { return Get(m_measureDialog); }
    CWndPlacement* GetSectionInfoBarPlacement() { return Get(m_sectionInfoBar); }
    CWndPlacement* GetTransientBarPlacement() { return Get(m_transientBar); }
    CWndPlacement* GetVisualBarPlacement() { return Get(m_visualBar); }
    CWndPlacement* GetInfoBarPlacement() { return Get(m_infoBar); }

    /// The section placement at the hand-out index, which then advances; a reset placement is
    /// added when the list has run out.
    CWndPlacement* NextSectionFramePlacement();
    /// A section frame closed: its placement moves to just before the hand-out index, which goes
    /// back by one, so that the next section frame reuses it. Unknown placements are ignored.
    void ReleaseSectionFramePlacement(const CWndPlacement* placement);
    int GetSectionFramePlacementCount() const { return static_cast<int>(m_sections.size()); }

    /// Column widths of the equipment tables, in column order.
    std::vector<int> m_equipmentColumns;

private:
    using TPlacement = std::unique_ptr<CWndPlacement>;
    static CWndPlacement* Get(TPlacement& placement);

    TPlacement m_mainFrame;
    TPlacement m_modelFrame;
    TPlacement m_paletteFrame;
    std::vector<TPlacement> m_sections;
    std::size_t m_nextSection = 0;
    TPlacement m_objectsManager;
    TPlacement m_probeWindow;
    TPlacement m_xyPlotFrame;
    TPlacement m_equipmentTable;
    TPlacement m_measureDialog;
    TPlacement m_sectionInfoBar;
    TPlacement m_transientBar;
    TPlacement m_visualBar;
    TPlacement m_infoBar;
};
