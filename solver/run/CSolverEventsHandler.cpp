// The sink of a remote run.
#include "solver/run/CSolverEventsHandler.h"

#include <utility>

CSolverEventsHandler::CSolverEventsHandler(const ISolverStarter* starter, int caseIndex,
                                           TDeliver deliver)
    : m_starter(starter), m_caseIndex(caseIndex), m_deliver(std::move(deliver))
{
}

void CSolverEventsHandler::OnSolverEvent(int code)
{
    // Without a receiver the end is dropped. The starter's pointer is only passed on, not used
    // here.
    if (m_deliver)
        m_deliver(m_starter, m_caseIndex, code);
}
