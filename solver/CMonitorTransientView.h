// CMonitorTransientView: what the convergence monitor shows while a transient run goes and no
// probe variable is chosen: no curves, but a panel in the middle of the view with the restart
// number, the time step number, the seconds of the last iteration and the model time, and a
// bar filling as the model time moves towards the run's planned end.
#pragma once

#include "solver/CMonitorView.h"

#include <array>

class CDC;
class CMonitorData;
class CSorvikDoc;
class CUnitsTable;

class CMonitorTransientView : public CMonitorView
{
public:
    /// The values shown, read from the monitor data under its mutex.
    struct TValues
    {
        int restarts = 0;    ///< number of logs
        int step = 0;        ///< time step number of the newest record
        double seconds = 0.0; ///< seconds since the record before it
        double time = 0.0;   ///< model time of the newest record, s
        double endTime = 0.0; ///< planned end model time of the run, s
    };

    CMonitorTransientView();

    /// The values of `data` (the caller holds its mutex); `document` gives the run's planned
    /// end (none: 0).
    static TValues Read(const CMonitorData& data, const CSorvikDoc* document);
    /// The panel and the bar for `values` on a context of the client's size; times shown in
    /// the units of `units` (none: seconds).
    void Draw(CDC& dc, const CRect& client, const TValues& values,
              const CUnitsTable* units) const;
    /// The four rows of the panel, label and value: restart number, time step number, seconds
    /// per iteration and the model time in the units of `units` (none: seconds).
    struct TRow
    {
        CString label, value;
    };
    std::array<TRow, 4> Rows(const TValues& values, const CUnitsTable* units) const;
    /// The progress bar's frame and its filled part for `values` in `client`.
    static CRect BarFrame(const CRect& client);
    static CRect BarFill(const CRect& client, const TValues& values);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
