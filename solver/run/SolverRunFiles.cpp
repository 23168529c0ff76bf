// The paths and the run list of a solver run.
#include "solver/run/SolverRunFiles.h"

#include "solver/run/SolverStopRequest.h"

#include "document/CSorvikDoc.h"

#include "foundation/PathUtils.h"

#include "platform/CLocaleScope.h"

#include <cfloat>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

TSolverRunFiles MakeSolverRunFiles(const CString& runFolder)
{
    TSolverRunFiles files;
    // The names are joined without adding a separator, so a folder given without its last one
    // would put the files beside it under run-together names.
    files.task = runFolder + "task.dat";
    files.elements = runFolder + "elements.dat";
    files.grid = runFolder + "grid.dat";
    files.model = runFolder + "zuv.dat";
    files.stub = runFolder + "sbdstub.dat";
    files.block = runFolder + "sbdblock.dat";
    files.report = runFolder + "rep.dat";
    files.objective = runFolder + "objfunc.dat";
    files.picture = runFolder + "picture.dat";
    files.runList = runFolder + "batch.dat";
    files.monitor = runFolder + "residuals.dat";
    files.stop = runFolder + SolverStopRequest::kFileName;
    files.status = runFolder + "status.dat";
    files.output = runFolder + "output.dat";
    return files;
}

CString MakeSolverCopyPath(const CString& projectPath)
{
    const char* path = projectPath.GetString();
    const char* extension = FindFileExtension(path);
    // `extension` points into the text of `projectPath`, so the difference is the length before
    // it: for "/w/duct.abc" that is 7, giving "/w/duct" + ".Solver" + ".abc".
    return CString(path, static_cast<int>(extension - path)) + ".Solver" + extension;
}

std::string FormatSolverRunList(const TSolverRunFiles& files)
{
    std::string text;
    // A path is known only by its line's position, so an empty one, such as a run without a
    // restart field, still takes a blank line. The run list itself and the console output are not
    // named here.
    for (const CString* path :
         {&files.grid, &files.task, &files.elements, &files.restart, &files.field, &files.listing,
          &files.plot, &files.stop, &files.monitor, &files.status, &files.model, &files.stub,
          &files.block, &files.report, &files.objective, &files.picture})
    {
        text += path->GetString();
        text += "\r\n";
    }
    return text;
}

CString FormatMinObjectSizeWarning(const CString& format, double minObjectSize)
{
    // The tolerance takes in a default that picked up rounding on its way through text or
    // arithmetic; 1.1e-6 is 1e-7 away and gets the line.
    if (std::fabs(minObjectSize - 1e-6) <= DBL_EPSILON)
        return CString();
    // Has to live until Format is done, so that "%g" writes a decimal point whatever the user's
    // locale.
    const CLocaleScope cLocale;
    CString text;
    text.Format(format.GetString(), minObjectSize);
    return text;
}

void StampSolverCopy(CSorvikDoc& document, const CString& path)
{
    document.GetRunState().SetSolverCopyPath(path);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        throw std::invalid_argument("the local time cannot be converted");
    std::ostringstream text;
    // put_time takes day and month names from the stream's locale, so the classic one has to be
    // set before the time is written. The text is then like "Thu Jan  1 00:00:00 1970", 24
    // characters.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%c");
    // The solver's header has room for 127 characters.
    document.GetRunState().SetSolverStartTime(text.str().substr(0, 127).c_str());
}
