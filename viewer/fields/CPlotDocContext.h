// CPlotDocContext: what the viewer's component parts read of their document: the
// device-parameter catalogue and the time step that is loaded.
#pragma once

class CDeviceParamTable;

struct CPlotDocContext
{
    /// The catalogue (owned by the document); null before one exists.
    const CDeviceParamTable* m_catalogue = nullptr;
    /// Index of the loaded time step; -1 before any.
    int m_currentStep = -1;
};
