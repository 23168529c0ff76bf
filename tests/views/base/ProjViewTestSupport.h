// What the project-view tests share: a view that records what the base asks of its mode
// handlers and keeps a camera of its own, a parent dialog on the headless host, and a
// document with a few objects.
#pragma once

#include "views/base/CProjView.h"
#include "views/base/TViewModeRow.h"

#include "views/CViewUndoState.h"

#include "document/CSorvikDoc.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Records every mode entry the base calls, as short words ("begin 50,50", "drag", "end 1"),
/// through a row of its own in every mode.
class CRecordingView : public CProjView
{
public:
    using CProjView::CProjView;

    const TViewModeRow& ChooseModeRow() const override
    {
        static constexpr TViewModeRow kRecordingRow = {
            &CProjView::StockRefuse,
            static_cast<TViewModeRow::TPointEntry>(&CRecordingView::RecordDown),
            &CProjView::StockNothing,
            static_cast<TViewModeRow::TBeginDrag>(&CRecordingView::RecordBeginDrag),
            static_cast<TViewModeRow::TDrag>(&CRecordingView::RecordDrag),
            static_cast<TViewModeRow::TEndDrag>(&CRecordingView::RecordEndDrag),
            static_cast<TViewModeRow::TPointEntry>(&CRecordingView::RecordHover),
            &CProjView::StockNothing,
            &CProjView::StockNothing,
        };
        return kRecordingRow;
    }

    bool RecordBeginDrag(UINT, CPoint press)
    {
        calls.push_back("begin " + std::to_string(press.x) + "," + std::to_string(press.y));
        return acceptDrag;
    }
    void RecordDrag(UINT, CPoint point)
    {
        calls.push_back("drag " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void RecordEndDrag(int commit) { calls.push_back("end " + std::to_string(commit)); }
    void RecordDown(CPoint) { calls.push_back("down"); }
    void RecordHover(CPoint point) { hovers.push_back(point); }
    void OnRubberBandDone() override { calls.push_back("band"); }
    std::vector<CMenuItemInfo> GetContextMenu(CPoint) override
    {
        CMenuItemInfo item;
        item.id = 57634;
        item.text = "&Copy";
        return {item};
    }
    void SaveViewState(CViewUndoState& state) override
    {
        state.m_nViewKind = GetViewKind();
        state.m_dZoom2D = zoom;
        state.m_pan2D[0] = panX;
    }
    void RestoreViewState(const CViewUndoState& state) override
    {
        if (state.m_nViewKind != GetViewKind())
            return;
        zoom = state.m_dZoom2D;
        panX = state.m_pan2D[0];
    }
    CString GetToolTipText(CPoint point) override
    {
        tipPoints.push_back(point);
        return tipText;
    }
    void OnScrollPosChanged(int axis, double position) override
    {
        scrolled.push_back({axis, position});
    }

    std::vector<std::string> calls;
    std::vector<CPoint> hovers;
    std::vector<std::pair<int, double>> scrolled;
    bool acceptDrag = true;
    CString tipText;
    std::vector<CPoint> tipPoints;
    double zoom = 1;
    double panX = 0;
};

/// A dialog with nothing in it, to hold views.
inline void RegisterEmptyTemplate(UINT id)
{
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": )" + std::to_string(id) + R"(, "controls": []})", "view-parent"));
}
