// The compact model's box list, its file, the run of the resistor-network solver and the reading
// of its answer.
#include "objects/packages/CCompactModel.h"

#include "document/IProgressRunner.h"
#include "document/IUndoHost.h"

#include "platform/CArchive.h"
#include "platform/CProcess.h"
#include "platform/CSharedLibrary.h"
#include "platform/CStringTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

// Finds a package's junction-to-board and junction-to-case resistances by running an external
// solver on a list of boxes. Callers add the boxes and then call RunSolver, which writes and
// empties the list, waits for the process behind a progress dialog and reads the answer file. The
// valid flag ties the two numbers to the current make-up: adding a box or starting a run clears
// it, and a usable answer sets it. Copying, comparing and archiving deal with the results and
// leave pending boxes out.
IMPLEMENT_SERIAL(CCompactModel, CObject, VERSIONABLE_SCHEMA | CCompactModel::kSchema)

namespace
{
// The messages of a failed run (string table ids).
constexpr unsigned int kNoFolderId = 5090;
constexpr unsigned int kNotWrittenId = 5091;
constexpr unsigned int kNotStartedId = 5092;
constexpr unsigned int kTimedOutId = 5093;
constexpr unsigned int kFailedId = 5094;
constexpr unsigned int kNoResultId = 5095;
constexpr unsigned int kUnreadableId = 5096;
constexpr unsigned int kUnusableId = 5097;
constexpr unsigned int kStoppedId = 5066;
constexpr unsigned int kRunningId = 5067;
/// How often the wait looks at the user's stop and moves the bar.
constexpr int kPollMs = 100;

/// The text of the id with its one "%s" (if any) filled with `argument`.
CString Message(unsigned int id, const char* fallback, const CString& argument = CString())
{
    std::string text = LoadResStringOr(id, fallback).GetString();
    // Plain replacement and not printf formatting, so percent signs in the argument come through
    // unchanged. A text without the slot drops the argument.
    const std::size_t slot = text.find("%s");
    if (slot != std::string::npos)
        text.replace(slot, 2, argument.GetString());
    return text.c_str();
}

void AppendLine(std::string& text, const char* line)
{
    text += line;
    // Written out in full because WriteInput opens the file in binary mode, where line ends are
    // not translated.
    text += "\r\n";
}

void AppendNumber(std::string& text, double value)
{
    char line[40];
    // Six significant digits, with an exponent for small values: 0.0000254 becomes 2.54e-05. That
    // fits the buffer with room to spare.
    std::snprintf(line, sizeof line, "%g", value);
    AppendLine(text, line);
}

/// Reads the two numbers of an answer; false when the file is missing or holds no two finite,
/// positive numbers.
bool ReadAnswer(const std::string& path, double& junctionBoard, double& junctionCase,
                CString& message)
{
    std::ifstream in(path);
    if (!in)
    {
        message = Message(kNoResultId, "The resistor-network solver wrote no result.");
        return false;
    }
    // Keeps the point as the decimal sign whatever the program's global locale is.
    in.imbue(std::locale::classic());
    double board = 0.0, caseValue = 0.0;
    // The board value comes first in the file. Both go into locals, so a failure leaves the
    // caller's numbers untouched.
    if (!(in >> board >> caseValue))
    {
        message = Message(kUnreadableId, "The result of the resistor-network solver cannot be read.");
        return false;
    }
    if (!std::isfinite(board) || !std::isfinite(caseValue) || !(board > 0.0) ||
        !(caseValue > 0.0))
    {
        message = Message(kUnusableId, "The resistor-network solver gave no usable resistances.");
        return false;
    }
    junctionBoard = board;
    junctionCase = caseValue;
    return true;
}
} // namespace

CCompactModel::CCompactModel(const CCompactModel& other) : CObject()
{
    CopyResults(other);
}

CCompactModel& CCompactModel::operator=(const CCompactModel& other)
{
    // The target's own pending boxes stay as they are.
    CopyResults(other);
    return *this;
}

void CCompactModel::AddBox(const TPoint3D& corner, const TPoint3D& size,
                           const TPoint3D& conductivity, int kind, double powerShare)
{
    // The box's fields start with the kind, unlike the parameters of this method.
    m_boxes.push_back({kind, corner, size, conductivity, powerShare});
    m_valid = 0;
}

void CCompactModel::AddBoxIso(const TPoint3D& corner, const TPoint3D& size, double conductivity,
                              int kind, double powerShare)
{
    AddBox(corner, size, {conductivity, conductivity, conductivity}, kind, powerShare);
}

std::string CCompactModel::FormatInput(const std::vector<TCompactBox>& boxes)
{
    std::string text;
    // The count leads, then each box takes 12 lines: the word, the kind, nine numbers and the
    // power share. Two boxes make 25 lines.
    AppendLine(text, std::to_string(boxes.size()).c_str());
    for (const TCompactBox& box : boxes)
    {
        AppendLine(text, "SOLID");
        AppendLine(text, std::to_string(box.kind).c_str());
        for (const TPoint3D* p : {&box.corner, &box.size, &box.conductivity})
            for (int axis = 0; axis < 3; ++axis)
                AppendNumber(text, (*p)[axis]);
        AppendNumber(text, box.powerShare);
    }
    return text;
}

bool CCompactModel::WriteInput(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string text = FormatInput(m_boxes);
    // Emptied before the write is tried, so even after a failure the next make-up starts from
    // nothing. An empty path returns earlier and keeps the list.
    m_boxes.clear();
    // Written beside and renamed over: a run never reads half a list.
    const std::string target = path.GetString();
    const std::string temporary = target + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // The flush above brings buffered write errors to light here; a file that could not be
        // opened is caught as well. The block then closes the stream before the rename, which
        // Windows can refuse for an open file.
        if (!out)
        {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Any convection value other than 1 takes the second number: without a heat sink, 1 gives 10 and 0
// gives 15.
int CCompactModel::TopHeatValue(int heatSink, int convection)
{
    if (heatSink)
        return convection == 1 ? 50 : 80;
    return convection == 1 ? 10 : 15;
}

TProcessStart CCompactModel::MakeStart(const TCompactRunSetup& setup, int variant, int heatSink,
                                       int convection)
{
    TProcessStart start;
    start.program = setup.program;
    // The folder and the name are joined as they are, so workFolder must end with a separator.
    start.arguments.push_back(CString("-inp:") + setup.workFolder + kInputName);
    start.arguments.push_back(CString("-out:") + setup.workFolder + kOutputName);
    // Variant 0 gets both options, variant 1 the top value alone and other variants neither.
    // Variant 0 without a heat sink and with convection 1 adds -qtop:10 and -sr.
    if (variant == 0 || variant == 1)
    {
        start.arguments.push_back(
            CString(("-qtop:" + std::to_string(TopHeatValue(heatSink, convection))).c_str()));
        if (variant == 0)
            start.arguments.push_back("-sr");
    }
    start.workingFolder = setup.workFolder;
    start.outputFile = setup.workFolder + kLogName;
    // Error output lands in the same log that the failure message points the user to.
    start.errorToOutput = true;
    return start;
}

TCompactRunSetup CCompactModel::GetDefaultRunSetup()
{
    TCompactRunSetup setup;
    // An override that is set but empty counts as not set.
    if (const char* program = std::getenv(kProgramOverride); program && *program)
    {
        setup.program = program;
    }
    else
    {
        std::string folder = CSharedLibrary::GetProgramFolder();
        // With an empty program folder the bare program name is left.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        setup.program = (folder + kProgramName).c_str();
    }
    setup.workFolder = TRegistry<const IUndoHost>::Get().GetTempFolder();
    setup.timeLimitMs = kDefaultTimeLimitMs;
    return setup;
}

bool CCompactModel::RunSolver(int variant, int heatSink, int convection, CString& message)
{
    return RunSolver(GetDefaultRunSetup(), variant, heatSink, convection, message);
}

bool CCompactModel::RunSolver(const TCompactRunSetup& setup, int variant, int heatSink,
                              int convection, CString& message)
{
    // Until a run has answered, the resistances are not this make-up's.
    m_valid = 0;
    if (setup.workFolder.IsEmpty())
    {
        // This path never reaches WriteInput, so the list is emptied here to keep these boxes out
        // of the next run.
        m_boxes.clear();
        message = Message(kNoFolderId,
                          "The compact model cannot be computed: the program has no private folder.");
        return false;
    }
    const std::string output = std::string(setup.workFolder.GetString()) + kOutputName;
    // An answer left by an earlier run must not stand for this one's.
    std::error_code ec;
    std::filesystem::remove(output, ec);
    if (!WriteInput(setup.workFolder + kInputName))
    {
        message = Message(kNotWrittenId, "The compact model's box list cannot be written.");
        return false;
    }
    // The run waits behind the progress dialog: the window stays live and the user can stop.
    CProcess process;
    enum class EOutcome
    {
        NotStarted,
        Ended,
        TimedOut,
        // Starting from NotStarted lets the callback simply return when the process fails to
        // start.
        Stopped
    } outcome = EOutcome::NotStarted;
    const int limit = setup.timeLimitMs > 0 ? setup.timeLimitMs : kDefaultTimeLimitMs;
    const CString running = LoadResStringOr(kRunningId, "Computing the compact model...");
    RunWithProgress(running,
                    [&](IProgressReporter& progress)
                    {
                        if (!process.Start(MakeStart(setup, variant, heatSink, convection)))
                            return;
                        int waited = 0;
                        while (!process.Wait(kPollMs))
                        {
                            // Counts polls, not clock time. With a limit of 1000 ms the tenth
                            // unfinished wait ends the run, and since the limit is tested before
                            // the report, the bar stays below 100.
                            waited += kPollMs;
                            // Read once, so the branch taken and the outcome agree. A stop wins
                            // when the time limit is reached in the same poll.
                            const bool stop = progress.IsStopRequested();
                            if (stop || waited >= limit)
                            {
                                (void)process.Terminate();
                                (void)process.Wait(INFINITE);
                                // The wait without limit above means the process is gone by now,
                                // so its output file can be removed further down.
                                outcome = stop ? EOutcome::Stopped : EOutcome::TimedOut;
                                return;
                            }
                            // The bar creeps towards its end over the time limit.
                            progress.ReportProgress(running,
                                                    static_cast<int>(100.0 * waited / limit));
                        }
                        outcome = EOutcome::Ended;
                    });
    switch (outcome)
    {
    case EOutcome::NotStarted:
        message = Message(kNotStartedId, "The resistor-network solver cannot be started: %s",
                          process.GetError());
        return false;
    case EOutcome::TimedOut:
    case EOutcome::Stopped:
        // A process killed midway may have left part of an answer.
        std::filesystem::remove(output, ec);
        message = outcome == EOutcome::Stopped
                      ? Message(kStoppedId, "The resistor-network solver was stopped.")
                      : Message(kTimedOutId,
                                "The resistor-network solver did not end in time and was stopped.");
        return false;
    case EOutcome::Ended:
        break;
    }
    // Ended only says that the wait is over. A crash or a nonzero exit code counts as failure,
    // even if an answer file was written.
    if (process.GetState() != CProcess::EState::Exited || process.GetExitCode() != 0)
    {
        message = Message(kFailedId, "The resistor-network solver failed (see \"%s\").",
                          setup.workFolder + kLogName);
        return false;
    }
    // The members change only after the whole answer has been accepted. On failure they keep their
    // former numbers, with the flag still cleared.
    double board = 0.0, caseValue = 0.0;
    if (!ReadAnswer(output, board, caseValue, message))
        return false;
    m_junctionBoard = board;
    m_junctionCase = caseValue;
    m_valid = 1;
    return true;
}

void CCompactModel::SetResults(double junctionBoard, double junctionCase)
{
    m_junctionBoard = junctionBoard;
    m_junctionCase = junctionCase;
    // Marks the numbers as valid without checking them, unlike the answer of a run.
    m_valid = 1;
}

void CCompactModel::CopyResults(const CCompactModel& other)
{
    m_valid = other.m_valid;
    m_junctionBoard = other.m_junctionBoard;
    m_junctionCase = other.m_junctionCase;
}

bool CCompactModel::IsEqual(const CCompactModel& other) const
{
    // The numbers are compared even when neither side is valid, so two models without results can
    // still differ.
    return m_junctionBoard == other.m_junctionBoard &&
           m_junctionCase == other.m_junctionCase && m_valid == other.m_valid;
}

void CCompactModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<unsigned char>(m_valid != 0 ? 1 : 0) << m_junctionBoard
           << m_junctionCase;
        return;
    }
    unsigned char valid = 0;
    ar >> valid >> m_junctionBoard >> m_junctionCase;
    // Brought back to 0 or 1, since IsEqual compares the flags directly and two different nonzero
    // bytes would look unequal.
    m_valid = valid != 0 ? 1 : 0;
}
