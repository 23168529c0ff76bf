// CTarrowConverter: the converter library's entries, looked up at use.
#include "exchange/model/CTarrowConverter.h"

#include "exchange/model/StepExport.h"

#include "check/CPreprocModelData.h"

#include "platform/CSharedLibrary.h"

#include <mutex>

namespace
{
/// The kernel's unit settings are one process-wide state: a conversion and an export never
/// run at once.
std::mutex& KernelLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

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
    return m_library && m_library->IsOpen() && m_library->Resolve(convert, "Tarrow");
}

int CTarrowConverter::ConvertStep(const char* stepPath, const char* stlPath,
                                  TarrowPartCallback onPart, TarrowCancelCallback cancel,
                                  void* context) const
{
    TarrowConvertFn convert = nullptr;
    if (!m_library || !m_library->IsOpen() || !m_library->Resolve(convert, "Tarrow"))
        return kTarrowFailed;
    // The library's own cell, zero at start, which the modeller neither reads nor writes.
    static int cell = 0;
    const std::lock_guard lock(KernelLock());
    return convert(stepPath, stlPath, onPart, cancel, context, &cell);
}
