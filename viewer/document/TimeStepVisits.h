// Visiting every time step of a loaded result: a step's component values made from its fields
// (the temperature and pressure extremes, the surface temperatures) exist only once the step
// has been loaded, so what shows values over all steps has them made first.
#pragma once

class CPlot3DDoc;

/// Loads every time step of a result of two or more steps, then the current one again, and
/// tells the views once, as a change of step does (the step's fields were read anew); each
/// step's lists keep what the visit made. False, with nothing loaded, when the file changed or
/// went since it was opened; false too when a step could not be read (the steps after it are
/// not tried; the current step is loaded again).
bool LoadEveryTimeStep(CPlot3DDoc& doc);
