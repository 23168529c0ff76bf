// CDocRunState: what a project document keeps of its solver runs: why the last pre-run check
// stopped or warned (ERunCheck of the runs' preparation), the start time the run's text files
// carry in their headers, the project copy saved for the run, and the running image on the
// toolbar buttons of the run commands. The runs themselves lie above the document (solver/run).
#pragma once

#include "platform/CString.h"

#include <array>
#include <cstddef>

class CDocRunState
{
public:
    /// The toolbar slots of the running images: the run commands, and the T-equation run.
    static constexpr int kRunSlot = 0;
    static constexpr int kTEquationSlot = 1;

    /// Why the last pre-run check stopped or warned; 0 for nothing.
    int GetRunCheckResult() const { return m_nRunCheckResult; }
    void SetRunCheckResult(int code) { m_nRunCheckResult = code; }
    /// The start time of the current solver run as the solver's text files carry it in their
    /// headers; empty until the first writing of the run's input sets it.
    const CString& GetSolverStartTime() const { return m_strSolverStartTime; }
    void SetSolverStartTime(const CString& time) { m_strSolverStartTime = time; }
    /// The project copy saved for the current run; empty when none was saved.
    const CString& GetSolverCopyPath() const { return m_strSolverCopyPath; }
    void SetSolverCopyPath(const CString& path) { m_strSolverCopyPath = path; }

    /// The running image on the command's main-toolbar button, its own image kept in the slot.
    void SetRunButtonImage(int commandId, int slot);
    /// The slot's button gets its own image back.
    void RestoreRunButtonImage(int slot);
    /// The slot's command (-1 for none) and the image it had before (-1 for none).
    int GetSwapCommand(int slot) const { return m_nSwapCmd[Slot(slot)]; }
    int GetSwapSavedImage(int slot) const { return m_nSwapSavedImage[Slot(slot)]; }

private:
    static std::size_t Slot(int slot) { return slot == kTEquationSlot ? 1u : 0u; }

    int m_nRunCheckResult = 0;
    CString m_strSolverStartTime;
    CString m_strSolverCopyPath;
    std::array<int, 2> m_nSwapCmd{-1, -1};
    std::array<int, 2> m_nSwapSavedImage{-1, -1};
    std::array<int, 2> m_nSwapImage{21, 22};
};
