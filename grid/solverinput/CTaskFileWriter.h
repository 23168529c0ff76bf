// CTaskFileWriter: the solver's task file (run control, the medium's physics and the output
// choices of a project) and its companion "amg.in" (the multigrid options of the pressure,
// temperature and velocity equations), put together as text and written whole: a file that
// cannot be written leaves the old one in place and the failure names it.
#pragma once

#include "platform/CString.h"

#include <string>

class CGlobalSettings;
class CSolverSettings;

/// What the task file takes from the project besides its two settings objects.
struct TTaskFileContext
{
    /// The three common header lines of the solver's text files, each ending in LF.
    std::string headerLines;
    /// FormatVersionField texts of the modeller, the viewer program and the solver program.
    CString modellerVersion;
    CString viewerVersion;
    CString solverVersion;
    /// The model root's enclosure carries sub-model boundary data.
    bool submodelBoundary = false;
    /// A batch queue runs with its network option on.
    bool fullHistory = false;
    /// The largest side of the box around all preprocessed components; 1 for an empty model.
    double modelExtent = 1.0;
    /// The automatic Courant number and reference temperature of heat-transfer coefficients,
    /// used where the settings ask for the automatic value (-1).
    double autoCourantNumber = 0.0;
    double autoHtcReferenceTemperature = 0.0;
    /// Some fan of the element tree has a flow rate that follows a table.
    bool dependentFanFlow = false;
    /// The lowest temperature the program's options allow, K.
    double minimumTemperature = 0.0;
};

class CTaskFileWriter
{
public:
    /// The task file's text. The stored time-step function is left as it is.
    static std::string FormatTaskFile(const CGlobalSettings& global, const CSolverSettings& solver,
                                      const TTaskFileContext& context);
    /// The text of "amg.in"; a transient run limits each equation to 100 iterations.
    static std::string FormatAmgFile(const CSolverSettings& solver);
    /// "amg.in" in the task file's folder: the path up to its last "/" or "\"; the current
    /// folder when there is none.
    static std::string GetAmgFilePath(const std::string& taskPath);

    /// Writes the task file, then "amg.in" beside it. False with `error` naming the file when
    /// one cannot be written: the task file's old content stays when it fails, and a task file
    /// already written stays when "amg.in" fails.
    [[nodiscard]] static bool WriteTaskFile(const std::string& taskPath,
                                            const CGlobalSettings& global,
                                            const CSolverSettings& solver,
                                            const TTaskFileContext& context, std::string& error);
};
