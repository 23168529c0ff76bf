// CSolverEventsHandler: the modeller's sink for one remote run. The starter tells it the end
// from a thread of its own; the sink hands the end on to whoever started the run, with the
// case the run belongs to, and that one brings it to the user-interface thread.
// TStartedRun keeps a run's starter and sink together for as long as the run lasts.
#pragma once

#include "solver/run/ISolverStarter.h"

#include <functional>
#include <memory>

class CSolverEventsHandler : public ISolverEvents
{
public:
    /// What the sink does with an end: `starter` is the starter whose run ended (the case is
    /// found by it, as indices shift when cases are removed), `caseIndex` the case's index at
    /// the start, `code` the value the starter told.
    using TDeliver = std::function<void(const ISolverStarter* starter, int caseIndex, int code)>;

    CSolverEventsHandler(const ISolverStarter* starter, int caseIndex, TDeliver deliver);

    void OnSolverEvent(int code) override;

    int GetCaseIndex() const { return m_caseIndex; }

private:
    const ISolverStarter* m_starter;
    int m_caseIndex;
    TDeliver m_deliver;
};

/// A started run: its starter and the sink it tells. The starter goes first, so that no end
/// is told to a sink that is gone.
template <class TStarter>
struct TStartedRun
{
    std::unique_ptr<CSolverEventsHandler> sink;
    std::unique_ptr<TStarter> starter;
};

/// A remote run: the starter lent to a case of a network batch.
using TRemoteRun = TStartedRun<ISolverStarter>;
