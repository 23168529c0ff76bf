// CCompanionPrograms: the programs the modeller starts from beside itself: the two solvers, the
// viewer and Mardune. The solvers are looked for at start-up (no run starts without them); the
// viewer takes the results files it is handed.
#pragma once

#include "platform/CString.h"

class CAppObj;

class CCompanionPrograms
{
public:
    explicit CCompanionPrograms(CAppObj& app) : m_app(app) {}

    /// Looks for the programs in the application's companion folder: each solver path empty
    /// when its file is missing; the viewer's and Mardune's paths are kept whether their files
    /// are there or not.
    void Find();
    /// Both solver programs were found (Start is enabled only then).
    bool HasSolverPrograms() const { return !m_solver.IsEmpty() && !m_solver8.IsEmpty(); }
    /// Hands the file to the viewer: to the running one through its socket, else to a new
    /// viewer process started with it. False (the user told) when no viewer could be started.
    bool StartViewer(const CString& path);

    const CString& GetSolverPath() const { return m_solver; }
    const CString& GetSolver8Path() const { return m_solver8; }
    const CString& GetViewerPath() const { return m_viewer; }
    const CString& GetMardunePath() const { return m_mardune; }

private:
    CAppObj& m_app;
    CString m_solver;
    CString m_solver8;
    CString m_viewer;
    CString m_mardune;
};
