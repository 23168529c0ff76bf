// Visiting every time step of a loaded result.
#include "viewer/document/TimeStepVisits.h"

#include "viewer/document/CPlot3DDoc.h"

#include "platform/window/CWaitCursor.h"

#include <sys/stat.h>

bool LoadEveryTimeStep(CPlot3DDoc& doc)
{
    const int steps = doc.GetTimeStepCount();
    const int current = doc.GetCurrentTimeStep();
    if (steps < 2 || current < 0)
        return false;
    // A changed file would be dropped to its current step with a message: left alone here.
    const CPlotFileData& data = doc.GetData();
    struct stat status
    {
    };
    if (::stat(data.m_path.c_str(), &status) != 0 ||
        status.st_mtim.tv_sec != data.m_modified.tv_sec ||
        status.st_mtim.tv_nsec != data.m_modified.tv_nsec)
        return false;
    CWaitCursor wait;
    bool all = true;
    for (int step = 0; step < steps && all; ++step)
        if (step != current)
            all = doc.GetTimeStepPart().LoadTimeStep(step);
    const bool reloaded = doc.GetTimeStepPart().LoadTimeStep(current);
    doc.NotifyViews(nullptr, CPlot3DDoc::hintTimeStep);
    return reloaded && all;
}
