// The transient monitor view: its panel of the newest step and the bar of the model time.
#include "solver/CMonitorTransientView.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "document/CSorvikDoc.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "model/ActiveDocument.h"

#include "platform/CMutex.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"

#include "ui/IDialogServices.h"

#include <algorithm>

// Paints a snapshot of the newest transient step. OnPaint asks the frame for the data, copies the
// numbers through Read while the data's mutex is held, releases it, and then draws through the
// base's buffered painting. Draw gets its text from Rows and its bar from BarFrame and BarFill.
// These work from the copied values alone, so they need no lock and give the same picture on a
// screen or a memory context.
BEGIN_MESSAGE_MAP(CMonitorTransientView, CMonitorView)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace
{
/// The units table's quantity of times.
constexpr int kTimeQuantity = 23;
/// Half the panel's width and height.
constexpr int kHalfWidth = 175, kHalfHeight = 75;
} // namespace

CMonitorTransientView::CMonitorTransientView() : CMonitorView(-1)
{
    // The base leaves these four slots empty because their string ids are 0. Each format must fit
    // the argument Rows passes with it: an int for the first two, a double for the last two.
    SetText(kTextFormat1, "%d");
    SetText(kTextFormat2, "%d");
    SetText(kTextFormat3, "%.3f");
    SetText(kTextFormat4, "%.6g");
}

CMonitorTransientView::TValues CMonitorTransientView::Read(const CMonitorData& data,
                                                           const CSorvikDoc* document)
{
    TValues values;
    values.restarts = data.GetLogCount();
    if (values.restarts > 0)
    {
        // A newest log of another kind fails the cast and leaves step, seconds and time at 0,
        // while the restart count stays filled in. The same happens for a log without records yet.
        const auto* log =
            dynamic_cast<const CIterationLogTransient*>(data.GetLog(values.restarts - 1));
        if (log && !log->records.empty())
        {
            const CIterationLogTransient::TRecord& newest = log->records.back();
            values.step = newest.iteration;
            values.seconds = newest.seconds;
            values.time = newest.time;
        }
    }
    values.endTime = data.GetTransientEndTime(document);
    return values;
}

std::array<CMonitorTransientView::TRow, 4>
CMonitorTransientView::Rows(const TValues& values, const CUnitsTable* units) const
{
    CString timeUnit = "sec";
    double shownTime = values.time;
    if (units)
    {
        // Without a selected unit the label keeps "sec".
        const TQuantityDef* quantity = units->GetQuantity(kTimeQuantity);
        if (quantity && quantity->GetSelectedUnit())
            timeUnit = quantity->GetSelectedUnit()->GetName();
        shownTime = units->ToDisplay(kTimeQuantity, values.time, false);
    }
    std::array<TRow, 4> rows;
    rows[0].label = GetText(kTextRestartNumber);
    rows[0].value.Format(GetText(kTextFormat1).GetString(), values.restarts);
    rows[1].label = GetText(kTextTimeStepNumber);
    rows[1].value.Format(GetText(kTextFormat2).GetString(), values.step);
    rows[2].label = GetText(kTextSecondsPerIteration);
    rows[2].value.Format(GetText(kTextFormat3).GetString(), values.seconds);
    // This label is itself a format that takes the unit's name, unlike the other three, which are
    // used as they are.
    rows[3].label.Format(GetText(kTextModelTime).GetString(), timeUnit.GetString());
    rows[3].value.Format(GetText(kTextFormat4).GetString(), shownTime);
    return rows;
}

CRect CMonitorTransientView::BarFrame(const CRect& client)
{
    const int cx = client.Width() / 2, cy = client.Height() / 2;
    return CRect(cx - 158, cy + 43, cx + 158, cy + 58);
}

CRect CMonitorTransientView::BarFill(const CRect& client, const TValues& values)
{
    // Stays one pixel inside the frame on each side. For a 400 x 300 client the frame runs from x
    // 42 to 358, so the fill starts at 43. Halfway, left is 0.5, the cast gives 156 and the fill
    // ends at 201.
    const CRect bar = BarFrame(client);
    CRect fill(bar.left + 1, bar.top + 1, bar.left + 1, bar.bottom - 1);
    if (!(values.endTime > 0.0))
        return fill; // empty
    // One pixel at the start, the bar's inner right edge at the end.
    const double left = 1.0 - values.time / values.endTime;
    fill.right = bar.right - static_cast<int>(left * (bar.Width() - 2) - 1) - 1;
    // At the end time the formula gives 358, which would cover the frame's right edge, so it is
    // cut to 357. A model time beyond the planned end stops there too, and at least one pixel
    // remains.
    fill.right = std::clamp(fill.right, fill.left + 1, bar.right - 1);
    return fill;
}

void CMonitorTransientView::Draw(CDC& dc, const CRect& client, const TValues& values,
                                 const CUnitsTable* units) const
{
    // OnEraseBkgnd erases nothing, so the whole client has to be filled here.
    dc.FillSolidRect(client, GetColor(kColorBackground));
    const int cx = client.Width() / 2, cy = client.Height() / 2;
    CBrush panel;
    panel.CreateSolidBrush(GetColor(kColorPanel));
    CBrush* oldBrush = dc.SelectObject(&panel);
    dc.Rectangle(cx - kHalfWidth, cy - kHalfHeight, cx + kHalfWidth, cy + kHalfHeight);
    dc.MoveTo(cx - kHalfWidth, cy + 25);
    dc.LineTo(cx + kHalfWidth, cy + 25);

    const std::array<TRow, 4> rows = Rows(values, units);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (int row = 0; row < 4; ++row)
    {
        const int y = cy - 65 + 20 * row;
        dc.TextOut(cx - 165, y, rows[row].label);
        dc.TextOut(cx + 75, y, ":");
        dc.TextOut(cx + 95, y, rows[row].value);
    }
    dc.SetTextAlign(oldAlign);

    const CRect bar = BarFrame(client);
    dc.Rectangle(bar.left, bar.top, bar.right, bar.bottom);
    // The panel brush is a local object and must leave the context before it is destroyed. It
    // stays selected until here because the bar's frame is filled with it as well.
    dc.SelectObject(oldBrush);
    if (values.endTime > 0.0)
        dc.FillSolidRect(BarFill(client, values), GetColor(kColorFixedBlue));
}

// Reporting the background as erased keeps Windows from clearing it before each paint, which would
// flicker.
BOOL CMonitorTransientView::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CMonitorTransientView::OnPaint()
{
    // This call may replace the view and take its window away, so the handle is tested afterwards.
    CMonitorData* data = GetMonitorData();
    if (!GetSafeHwnd())
        return;
    // Constructed even when there is no data: it validates the update region, without which
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!data)
        return;
    TValues values;
    {
        CSingleLock lock(&data->GetMutex(), true);
        values = Read(*data, dynamic_cast<const CSorvikDoc*>(GetActiveSorvikDoc()));
    }
    const CUnitsTable* units = TRegistry<IDialogServices>::Get().GetUnitsTable();
    (void)DrawBuffered(dc, [&](CDC& memory, const CRect& client)
                       { Draw(memory, client, values, units); });
}
