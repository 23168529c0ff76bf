// CPlotDocTimeSteps: the document's time steps part.
#include "viewer/document/CPlotDocTimeSteps.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/reader/PlotFileReader.h"

#include "viewer/fields/CPlotComponent.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CWaitCursor.h"

#include <sys/stat.h>

#include <ctime>
#include <string>

namespace
{

// String ids.
constexpr unsigned int kStepInvalidFileText = 183;
constexpr unsigned int kStepUnavailableText = 189;

// A failing stat counts as a change, so a deleted or unreachable file takes the same path as a
// rewritten one. Seconds and nanoseconds must both match, which also catches a rewrite within the
// same second.
bool StepFileModifiedAt(const std::string& path, const std::timespec& when)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && status.st_mtim.tv_sec == when.tv_sec &&
           status.st_mtim.tv_nsec == when.tv_nsec;
}

} // namespace

bool CPlotDocTimeSteps::LoadTimeStep(int step)
{
    // An index outside 0 .. count - 1, or a document without a header, ends here without a message
    // and with nothing changed.
    if (step < 0 || step >= m_doc.GetTimeStepCount() || !m_doc.m_data.m_header)
        return false;
    if (!StepFileModifiedAt(m_doc.m_data.m_path, m_doc.m_data.m_modified))
    {
        // The file is gone or was rewritten: its offsets no longer hold.
        if (m_doc.m_data.m_currentStep >= 0 &&
            m_doc.m_data.m_currentStep < m_doc.GetTimeStepCount())
            KeepOnlyCurrentStep();
        else
        {
            // Without a valid current step there is nothing to keep, so the document starts empty.
            m_doc.ClearData();
            (void)m_doc.OnNewDocument();
        }
        AfxMessageBox(LoadResStringOr(kStepUnavailableText,
                                      "Unable to load plotting data for the specified time "
                                      "step") +
                          "\nThe file has been changed, please reload it or load another one",
                      MB_OK);
        return false;
    }
    CFile file;
    CFileException error;
    // Writers are shut out while the step is read, since the modification time was checked before
    // the file was opened. A failed open leaves the document as it was.
    if (!file.Open(m_doc.m_data.m_path.c_str(),
                   CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
    {
        m_doc.ReportSaveLoadException(m_doc.m_data.m_path.c_str(), &error, FALSE);
        return false;
    }
    CWaitCursor wait;
    CPlotFileHeader& header = *m_doc.m_data.m_header;
    // These three values are what the catch block puts back; they must be taken before anything
    // below changes them.
    const int before = header.m_stepBeingRead;
    const int previous = m_doc.m_data.m_currentStep;
    const int loaded = m_doc.m_dataLoaded;
    // The data counts as not loaded while the step is half read. Success sets 1 further down,
    // failure restores the old value.
    m_doc.m_dataLoaded = 0;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_pDocument = &m_doc;
        // The file is positioned before the archive takes its first bytes from it.
        file.Seek(static_cast<std::int64_t>(
                      m_doc.m_data.m_steps[static_cast<std::size_t>(step)].m_offset),
                  CFile::begin);
        header.m_stepBeingRead = step;
        // The step's own lists are the current ones while its derived results are made.
        m_doc.m_data.m_currentStep = step;
        m_doc.m_data.m_context.m_currentStep = step;
        ReadTimeStep(m_doc.m_data, ar, header, false);
        ar.Close();
    }
    catch (...)
    {
        // The step is read whole before it replaces anything: the current one stands.
        header.m_stepBeingRead = before;
        // The document and its context each hold the step index, so both go back together.
        m_doc.m_data.m_currentStep = previous;
        m_doc.m_data.m_context.m_currentStep = previous;
        m_doc.m_dataLoaded = loaded;
        AfxMessageBox(LoadResStringOr(kStepInvalidFileText, "Invalid Quenvale file format"), MB_OK);
        return false;
    }
    m_doc.BeginUpdate();
    // From here the step stands. The device values come first, then the model parameters.
    m_doc.m_variablePart.DeriveDeviceParams(step);
    m_doc.BuildModelParams();
    m_doc.m_dataLoaded = 1;
    (void)m_doc.m_streamlinePart.BuildTracingContext();
    // Streamlines traced so far belong to the step before.
    m_doc.m_streamlinePart.InvalidateStreamlines();
    m_doc.m_sectionPart.RefreshPlotObjects();
    m_doc.EndUpdate(false);
    return true;
}

void CPlotDocTimeSteps::KeepOnlyCurrentStep()
{
    const int current = m_doc.m_data.m_currentStep;
    // A copy, because assign replaces the elements that a reference would point into.
    const CTimeStep kept = m_doc.m_data.m_steps[static_cast<std::size_t>(current)];
    m_doc.m_data.m_steps.assign(1, kept);
    // Components and series are still indexed by the old number, so the current step becomes 0
    // only after these loops.
    for (const std::unique_ptr<CPlotComponent>& component : m_doc.m_data.m_components)
        component->KeepOnlyStep(current);
    for (CMonitorPoint& point : m_doc.m_data.m_monitorPoints)
    {
        // With step 5 current, a series of 6 or more values keeps its value at index 5; a shorter
        // one has none for that step and ends empty.
        if (point.m_series.size() > static_cast<std::size_t>(current))
            point.m_series.assign(1, point.m_series[static_cast<std::size_t>(current)]);
        else
            point.m_series.clear();
    }
    m_doc.m_data.m_currentStep = 0;
    m_doc.m_data.m_context.m_currentStep = 0;
    if (m_doc.m_data.m_header)
        m_doc.m_data.m_header->m_stepBeingRead = 0;
}
