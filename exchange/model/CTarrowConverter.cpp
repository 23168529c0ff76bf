// CTarrowConverter: the converter library's entries, looked up at use.
#include "exchange/model/CTarrowConverter.h"

#include "exchange/model/StepExport.h"

#include "check/CPreprocModelData.h"

#include "platform/CProcess.h"
#include "platform/CSharedLibrary.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace
{
/// The kernel's unit settings are one process-wide state: a conversion and an export never
/// run at once.
std::mutex& KernelLock()
{
    static std::mutex lock;
    return lock;
}
constexpr const char* kStepProgramName = "tarrow-step";
// The conversion program's exit codes (see external/tarrow/program).
constexpr int kStepExitConverted = 0;
constexpr int kStepExitFailed = 1;
constexpr int kStepExitUnreadable = 3;
/// How often a running conversion is looked at: parts handed over, cancel, time limit.
constexpr int kStepPollMs = 20;

void RemoveStepFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

/// The program's files beside the STL path: the part being written, the part handed over and
/// the program's output; none is left behind.
class CStepRunFiles
{
public:
    explicit CStepRunFiles(const std::string& stlPath)
        : m_working(stlPath + ".part"), m_ready(stlPath + ".ready"), m_log(stlPath + ".log")
    {
        Clear();
    }
    ~CStepRunFiles() { Clear(); }
    CStepRunFiles(const CStepRunFiles&) = delete;
    CStepRunFiles& operator=(const CStepRunFiles&) = delete;

    void Clear() const
    {
        for (const std::string* path : {&m_working, &m_ready, &m_log})
            RemoveStepFile(*path);
    }
    const std::string& Ready() const { return m_ready; }
    const std::string& Log() const { return m_log; }

private:
    std::string m_working;
    std::string m_ready;
    std::string m_log;
};
} // namespace

CTarrowConverter::CTarrowConverter()
    : m_stepProgram((CSharedLibrary::GetProgramFolder() + "/" + kStepProgramName).c_str())
{
}

void CTarrowConverter::SetLibrary(CSharedLibrary* library)
{
    m_library = library;
    if (!library)
        return;
    const std::string& name = library->GetName();
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        m_stepProgram = (name.substr(0, slash + 1) + kStepProgramName).c_str();
}

bool CTarrowConverter::CanExport() const
{
    TStepExportEntries entries;
    return FindStepExportEntries(m_library, entries);
}

void CTarrowConverter::ExportStep(IPreprocModelData& model, const CString& path,
                                  const CUnitsTable& units, int unitIndex,
                                  const TStepExportTexts& texts)
{
    const auto* data = dynamic_cast<const CPreprocModelData*>(&model);
    TStepExportEntries entries;
    if (!data || !FindStepExportEntries(m_library, entries))
        return;
    // An export asked for while a conversion runs (the import window's worker waits for the
    // user-interface thread) is not written rather than waiting for it.
    std::unique_lock lock(KernelLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return;
    TStepExportJob job;
    job.path = path.str();
    job.unitIndex = unitIndex;
    job.author = texts.author.str();
    job.company = texts.company.str();
    job.projectName = texts.projectName.str();
    job.projectExtension = texts.projectExtension.str();
    ::ExportStep(*data, job, units, entries);
}

int CTarrowConverter::ConvertBoard(const char* boardPath, const char* stlPath,
                                   TarrowProgressCallback progress) const
{
    TarrowConvertBoardFn convert = nullptr;
    if (!m_library || !m_library->IsOpen() || !m_library->Resolve(convert, "ConvertBoard"))
        return kBoardConverted;
    return convert(boardPath, stlPath, progress);
}

bool CTarrowConverter::CanConvertStep() const
{
    TarrowConvertFn convert = nullptr;
    if (!m_library || !m_library->IsOpen() || !m_library->Resolve(convert, "Tarrow"))
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(m_stepProgram.str(), error);
}

int CTarrowConverter::ConvertStep(const char* stepPath, const char* stlPath,
                                  TarrowPartCallback onPart, TarrowCancelCallback cancel,
                                  void* context, CString* reason) const
{
    const auto failed = [reason](int result, const std::string& why)
    {
        if (reason)
            *reason = why.c_str();
        return result;
    };
    failed(kTarrowFailed, {});
    if (!stepPath || !stlPath)
        return kTarrowFailed;
    const std::string program = m_stepProgram.str();
    const CStepRunFiles files(stlPath);
    TProcessStart start;
    start.program = m_stepProgram;
    start.arguments = {CString(stepPath), CString(stlPath)};
    start.outputFile = files.Log().c_str();
    start.errorToOutput = true;
    CProcess process;
    if (!process.Start(start))
        return failed(kTarrowFailed, "The STEP converter \"" + program +
                                         "\" could not be started (" + process.GetError().str() +
                                         ").");
    using TClock = std::chrono::steady_clock;
    auto deadline = TClock::now() + std::chrono::seconds(m_stepTimeLimitSeconds);
    const auto stop = [&process]
    {
        (void)process.Terminate();
        (void)process.Wait();
    };
    for (;;)
    {
        const bool ended = process.Wait(kStepPollMs);
        // Asked to stop, no part more is handed over, even one already waiting.
        if (cancel && cancel(context) == 1)
        {
            stop();
            return kTarrowCancelled;
        }
        std::error_code error;
        if (std::filesystem::exists(files.Ready(), error))
        {
            // The part becomes the caller's file; the program goes on with the next meanwhile.
            std::filesystem::rename(files.Ready(), stlPath, error);
            if (error)
            {
                stop();
                return failed(kTarrowFailed, "A converted part could not be handed over (" +
                                                 error.message() + ").");
            }
            const auto before = TClock::now();
            if (onPart)
                onPart(context);
            RemoveStepFile(stlPath);
            // Time the caller spent on the part is not the converter's.
            deadline += TClock::now() - before;
            continue;
        }
        if (ended)
            break;
        if (TClock::now() > deadline)
        {
            stop();
            return failed(kTarrowFailed, "The STEP converter took longer than " +
                                             std::to_string(m_stepTimeLimitSeconds) +
                                             " s and was stopped.");
        }
    }
    if (process.GetState() == CProcess::EState::Signalled)
        return failed(kTarrowFailed, "The STEP converter ended on a fault (" +
                                         ProcessSignalName(process.GetTermSignal()) +
                                         "): the file is damaged or beyond what it can read.");
    switch (process.GetExitCode())
    {
    case kStepExitConverted:
        return kTarrowConverted;
    case kStepExitUnreadable:
        return kTarrowUnreadable;
    case kStepExitFailed:
        return kTarrowFailed;
    default:
        return failed(kTarrowFailed, "The STEP converter failed (exit code " +
                                         std::to_string(process.GetExitCode()) + ").");
    }
}
