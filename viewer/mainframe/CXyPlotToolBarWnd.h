// CXyPlotToolBarWnd: the XY plot frame's toolbar window: the strip of the XY commands with
// the variable and plot lists on it, held in a chevron bar that pops up what the frame's width
// cuts off. A button runs its command through the frame; the lists tell the toolbar's model
// (CToolBarXyPlot) the user's choices and follow the document's XY plot hints.
#pragma once

#include "viewer/mainframe/CToolBarXyPlot.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "ui/CChevBar.h"
#include "ui/CChevToolBar.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CStatic.h"
#include "platform/window/CWnd.h"

#include <cstdint>
#include <functional>
#include <vector>

class IXyPlotBarSource;

class CXyPlotToolBarWnd : public CWnd, public IPlotUpdateReceiver
{
    DECLARE_MESSAGE_MAP()

public:
    /// The bar's least height; the toolkit's lists may need more.
    static constexpr int kHeight = 30;
    static constexpr int kComboWidth = 130;
    static constexpr int kDropHeight = 200;
    static constexpr UINT kBarId = 0xE804;
    static constexpr UINT kStripId = 0xE800;
    // The labels' texts.
    static constexpr UINT kPlotLabelText = 265;
    static constexpr UINT kVariableLabelText = 266;
    /// The buttons' pictures: a strip of 16-pixel frames in the order of the commands, its
    /// clear pixels magenta.
    static constexpr UINT kButtonsBitmap = 174;
    static constexpr int kPictureSize = 16;
    /// The hints that refill the lists, and those that only select in them.
    static constexpr std::uint32_t kRefillHints = 0x208000;
    static constexpr std::uint32_t kSelectionHints = 0xC00000;

    explicit CXyPlotToolBarWnd(IXyPlotBarSource& source);
    ~CXyPlotToolBarWnd() override;

    /// Makes the window at `rect` in `parent` with the bar, the strip, the labels and the
    /// lists, and fills the lists. The chevron's popup is made in `dropParent` (null: the
    /// bar), a window large enough to show it. FALSE when a window cannot be made.
    BOOL CreateBar(CWnd* parent, const CRect& rect, UINT id, CWnd* dropParent = nullptr);
    /// How a button's command is run (the frame's command routing).
    void SetCommandRunner(std::function<void(UINT)> run) { m_run = std::move(run); }
    /// How a button learns whether its command is enabled and checked (the frame's command
    /// states); the buttons are drawn again on every document hint.
    void SetStateQuery(std::function<TChevButtonState(UINT)> query);
    /// The height the window wants: the bar's, or the lists' with a margin when taller.
    int GetBarHeight() const { return m_height; }

    /// The lists anew from the model (Refill), or their selection only.
    void Refill();
    void UpdateSelection();
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;
    /// Shows each label and list only while it lies wholly inside the strip's shown part.
    void ShowFittingControls();

    CChevBar& GetChevBar() { return m_bar; }
    CChevToolBar& GetStrip() { return m_strip; }
    CComboBox& GetCombo(UINT id) { return id == CToolBarXyPlot::kPlotCombo ? m_plots : m_variables; }
    CStatic& GetLabel(UINT id)
    {
        return id == CToolBarXyPlot::kPlotLabel ? m_plotLabel : m_variableLabel;
    }
    CToolBarXyPlot& GetModel() { return m_model; }
    /// The strip's buttons: the toolbar's commands, its separators, and the four slots of the
    /// labels and lists (separators named by the control's id) of the given label widths.
    static std::vector<TChevButton> MakeButtons(int variableLabelWidth, int plotLabelWidth);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy);

private:
    /// The lists' and labels' places: centred on their slots of the strip.
    void PlaceControls();
    /// Gives the strip's buttons their pictures, when the strip of them is there.
    void LoadPictures();
    void Fill(CComboBox& combo, const CToolBarCombo& model);

    CToolBarXyPlot m_model;
    std::function<void(UINT)> m_run;
    CChevBar m_bar;
    CChevToolBar m_strip;
    CStatic m_variableLabel;
    CStatic m_plotLabel;
    CComboBox m_variables;
    CComboBox m_plots;
    int m_height = kHeight;
    /// Set while the lists are filled: their notifications are not the user's.
    int m_filling = 0;
};
