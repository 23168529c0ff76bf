// CMonitorView: the base of the convergence monitor's views: the colours, texts and wheel
// option they share, the variable shown and the way back to the monitor window, which hands
// the monitor data only to the view it currently shows. The empty view (no run yet) and the
// initial view (the solver initialises) are the two simple kinds.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

#include <array>
#include <functional>

class CDC;
class CMonitorData;
class CMonitorWnd;
class CNodeObj;

class CMonitorView : public CWnd
{
public:
    /// The colours, by their place in the table the views share.
    enum EColor
    {
        kColorBackground,
        kColorPanel,
        kColorFixedBlue,
        kColorPressure,
        kColorVelocityZ,
        kColorVelocityY,
        kColorVelocityX,
        kColorTemperature,
        kColorRestart,
        kColorAxes,
        kColorAxisText,
        kColorCriterion,
        kColorLegendValues,
        kColorLegendLabels,
        kColorLegendRules,
        kColorLegendBody,
        kColorLegendStrip,
        kColorLegendFold,
        kColorCount
    };
    /// The colour ids of the application's table, in the order of EColor.
    static constexpr std::array<int, kColorCount> kColorIds = {
        100, 100, 110, 104, 107, 106, 105, 103, 117, 102, 101, 109, 114, 115, 116, 113, 112, 111};

    /// The texts, by their place in the table the views share.
    enum EText
    {
        kTextInitializing,
        kTextFormat1,
        kTextFormat2,
        kTextFormat3,
        kTextFormat4,
        kTextIterations,
        kTextResiduals,
        kTextRestartNumber,
        kTextSecondsPerIteration,
        kTextTimeStepNumber,
        kTextModelTime,
        kTextIterationNumber,
        kTextVariables,
        kTextResidualsColumn,
        kTextPressure,
        kTextVelocityX,
        kTextVelocityY,
        kTextVelocityZ,
        kTextTemperature,
        kTextIteration,
        kTextModelTimeLower,
        kTextVariable,
        kTextCount
    };
    static constexpr std::array<unsigned int, kTextCount> kTextIds = {
        634, 0, 0, 0, 0, 636, 639, 640, 641, 962, 637, 635, 645, 639, 627, 631, 632, 633, 629, 626,
        630, 952};

    /// The cursors: default, zoom, open hand, closed hand.
    static constexpr UINT kCursorDefault = 117;
    static constexpr UINT kCursorZoom = 126;
    static constexpr UINT kCursorPan = 141;
    static constexpr UINT kCursorPanDrag = 142;

    /// Colours from the application's table, texts from the string table.
    explicit CMonitorView(int variable = -1);
    ~CMonitorView() override = default;

    /// The window that shows this view; the view asks it for the monitor data.
    void SetFrame(CMonitorWnd* frame) { m_pFrame = frame; }
    /// A non-zero view option of the profile turns the wheel's direction round.
    void SetReverseWheel(bool reverse) { m_bReverseWheel = reverse; }
    /// Stores the variable and the title of its name ("Temperature", "Pressure", "Velocity");
    /// -1 for none empties the title.
    void SetVariable(int variable);
    int GetVariable() const { return m_nVariable; }
    const CString& GetTitle() const { return m_title; }

    COLORREF GetColor(EColor color) const { return m_colors[color]; }
    const CString& GetText(EText text) const { return m_texts[text]; }

    /// The view gives up the window it was shown in (another view takes it over): what it
    /// added to the window goes.
    virtual void OnLeavePane() {}

    virtual void UpdateProbeList(bool rebuild, CNodeObj* node, bool recheckAxis,
                                 bool adjustLegend);
    virtual void RefreshProbes();
    virtual void ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode);
    virtual void AddProbe(CNodeObj* node);

protected:
    /// The monitor data when this view is the one shown (the frame first brings the shown
    /// view up to date); null otherwise.
    CMonitorData* GetMonitorData();
    /// Double-buffered painting: `draw` paints a memory bitmap of the client's size in the
    /// view's font, which then goes to `dc` in one copy. False (nothing drawn) when the
    /// bitmap cannot be made.
    bool DrawBuffered(CDC& dc, const std::function<void(CDC&, const CRect&)>& draw);
    void SetText(EText text, const CString& value) { m_texts[text] = value; }

    CMonitorWnd* m_pFrame = nullptr;
    bool m_bReverseWheel = false;

private:
    std::array<COLORREF, kColorCount> m_colors{};
    std::array<CString, kTextCount> m_texts;
    CString m_title;
    int m_nVariable = -1;
};

/// No run yet: the background colour once there is data, nothing otherwise.
class CMonitorEmptyView : public CMonitorView
{
public:
    CMonitorEmptyView() : CMonitorView(-1) {}
    /// Fills `client` with the background colour.
    void Draw(CDC& dc, const CRect& client) const;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

/// The solver initialises: "Initializing: 37.5%" centred on the background.
class CMonitorInitialView : public CMonitorView
{
public:
    CMonitorInitialView();
    /// The background and the initialisation text for `fraction` (0 to 1).
    void Draw(CDC& dc, const CRect& client, double fraction) const;
    CString FormatProgress(double fraction) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
