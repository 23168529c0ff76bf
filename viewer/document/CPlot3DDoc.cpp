// CPlot3DDoc: the viewer's document: its life cycle, the load entry and the time steps. Its
// owned parts (update batches, state changes, domain box, root groups) have files of their own;
// the component tree, the sections and probes, and the variables and model parameters are in
// the CPlot3DDoc*.cpp files beside this one.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CTableData.h"

#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/document/IPlotProgressHost.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/reader/IPlotLoadProgress.h"
#include "viewer/reader/PlotFileReader.h"

#include "viewer/fields/CDistanceMeasure.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "foundation/CUnitsTable.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CStringTable.h"
#include "platform/CUserException.h"
#include "platform/IUiService.h"
#include "platform/window/CWaitCursor.h"

#include <sys/stat.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CPlot3DDoc, CDocument)

namespace
{

CPlot3DDoc* s_document = nullptr;

} // namespace

CPlot3DDoc::CPlot3DDoc() : m_builtInUnits(std::make_unique<CUnitsTable>())
{
    m_builtInUnits->SetDefaults();
    m_data.m_units = m_builtInUnits.get();
    m_data.m_listener = this;
    m_vertices = std::make_unique<CVerticeContainer>();
    m_distanceMeasure = std::make_unique<CDistanceMeasure>(this);
    s_document = this;
    // Sections, probes and streamlines read from a configuration bind to the document of the
    // process.
    IPlotSectionSource::SetProcessSource(this);
    IStreamtraceSource::SetProcessSource(this);
}

CPlot3DDoc::~CPlot3DDoc()
{
    m_optionsDialog.reset();
    HideLoadProgress();
    ClearData();
    if (s_document == this)
        s_document = nullptr;
    if (IPlotSectionSource::GetProcessSource() == this)
        IPlotSectionSource::SetProcessSource(nullptr);
    if (IStreamtraceSource::GetProcessSource() == this)
        IStreamtraceSource::SetProcessSource(nullptr);
}

CPlot3DDoc* CPlot3DDoc::GetDoc()
{
    return s_document;
}

void CPlot3DDoc::NotifyMainFrame(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    if (IPlotUpdateReceiver* frame = m_updates.GetMainFrame())
        frame->OnUpdate(sender, hint);
}

void CPlot3DDoc::SetUnitsTable(const CUnitsTable* units)
{
    m_data.m_units = units ? units : m_builtInUnits.get();
}

void CPlot3DDoc::DeleteContents()
{
    m_optionsDialog.reset();
    ClearData();
    CDocument::DeleteContents();
}

void CPlot3DDoc::ToggleOptionsDialog(int page, int subPage)
{
    if (m_optionsDialog)
    {
        if (m_optionsDialog->IsShown())
            m_optionsDialog->Hide();
        else
            m_optionsDialog->Show(page, subPage);
        return;
    }
    // A new window starts on the page's first sub-page.
    if (m_optionsFactory)
        m_optionsDialog = m_optionsFactory(page);
}

void CPlot3DDoc::ClearData()
{
    m_reportWindowPart.CloseReportDialogs();
    m_variablePart.ClearVariableSelection();
    m_variablePart.ForgetMagnitudes();
    m_paramGroups.reset();
    m_cracData.reset();
    m_rackData.reset();
    m_tileData.reset();
    m_currentObject = nullptr;
    m_sectionPart.Forget();
    m_xyPlotPart.Forget();
    m_recentlyHidden.clear();
    m_partNodes.clear();
    m_historyPart.ForgetDocumentHistory();
    m_hasBoards = false;
    m_vertices->Clear();
    m_rootGroups.Clear();
    // The streamlines are gone; their context and walls refer to the grids.
    m_streamlinePart.Forget();
    // The fields, components, variables and grids go together, in the reader's order.
    m_data.Clear();
    m_domainBox.Clear();
    m_updates.Reset();
    m_dataLoaded = 0;
    m_reportPart.ClearReportItems();
    m_configurationPart.Forget();
}

BOOL CPlot3DDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_dataLoaded = 0;
    NotifyViews(nullptr, hintDocument);
    return TRUE;
}

BOOL CPlot3DDoc::OnOpenDocument(const char* path)
{
    // The view state of the file that goes is kept beside it before anything is replaced.
    m_configurationPart.WriteAutosaveConfiguration();
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    if (m_viewFramesMaker)
        m_viewFramesMaker();
    NotifyViews(nullptr, hintDocument);
    // The file comes back the way it was left: from its automatic configuration file, else,
    // when the user wants it, from its configuration file.
    m_configurationPart.RestoreConfiguration(
        path, CPlotDocConfiguration::GetConfigurationPath(path), true);
    m_historyPart.ForgetDocumentHistory();
    return TRUE;
}

void CPlot3DDoc::OnCloseDocument()
{
    m_configurationPart.WriteAutosaveConfiguration();
    CDocument::OnCloseDocument();
}

void CPlot3DDoc::ShowLoadProgress()
{
    if (!m_progress && m_progressHost)
        m_progress = m_progressHost->ShowLoadProgress();
    m_data.m_progress = m_progress.get();
}

void CPlot3DDoc::HideLoadProgress()
{
    m_data.m_progress = nullptr;
    m_progress.reset();
}

void CPlot3DDoc::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return; // plot files are never written
    m_dataLoaded = 0;
    ShowLoadProgress();
    try
    {
        // The component tree is built while the file is read (OnComponentDataRead).
        LoadPlotFile(m_data, ar);
        struct stat status{};
        if (::stat(ar.m_strFileName, &status) == 0)
            m_data.m_modified = status.st_mtim;
        m_data.m_path = ar.m_strFileName.str();
        HideLoadProgress();
    }
    catch (...)
    {
        // The reader reported the error (or the user cancelled): nothing half-loaded stays.
        HideLoadProgress();
        ClearData();
        (void)OnNewDocument();
        throw CUserException();
    }
    SetUpLoadedFile();
}

void CPlot3DDoc::SetUpLoadedFile()
{
    UpdateDomainBox();
    // The snap points of the distance measure: every corner of every part.
    m_vertices->Clear();
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
    {
        const std::vector<TPoint3D>& corners = part->GetCorners();
        for (std::size_t i = 0; i < corners.size(); ++i)
            m_vertices->Add(std::make_unique<CVertex>(part.get(), corners[i], static_cast<int>(i)));
    }
    // Without a tree from the file's block the flat list stands for it.
    if (!GetComponentsRoot())
        BuildComponentsList();
    BeginUpdate();
    SetCurrentObject(GetComponentsRoot());
    m_variablePart.DeriveDeviceParams(m_data.m_currentStep);
    m_variablePart.SumGroupPowers(GetComponentsRoot());
    BuildModelParams();
    m_variablePart.SelectDefaultVariables();
    m_streamlinePart.BuildBoundaryDetector();
    (void)m_streamlinePart.BuildTracingContext();
    m_rootGroups.CreateObjectGroups();
    // Streamline groups made below it find the document through it.
    GetStreamlines()->SetDocument(this);
    m_dataLoaded = 1;
    // The first section, with the default variables, is the one the section view shows.
    CObjManGroupSection* sections = GetSections();
    if (m_sectionPart.CreateSection("S1", false, nullptr, nullptr) && sections->GetChildCount() > 0)
        m_sectionPart.SetCurrentSection(
            dynamic_cast<CObjManSection*>(sections->GetChild(sections->GetChildCount() - 1)));
    EndUpdate(false);
    // Setting the file up is no change of the user's: nothing of it is undone.
    m_historyPart.ForgetDocumentHistory();
}

void CPlot3DDoc::OnReload()
{
    const CString path = GetPathName();
    if (path.IsEmpty())
        return;
    // The configuration file in use stays the one restored when there is no automatic one.
    const CString configuration = m_configurationPart.GetLastConfigurationPath();
    m_configurationPart.WriteAutosaveConfiguration();
    if (!CDocument::OnOpenDocument(path))
        return;
    NotifyViews(nullptr, hintDocument);
    m_configurationPart.RestoreConfiguration(path, configuration, false);
    m_historyPart.ForgetDocumentHistory();
}

const char* CPlot3DDoc::AxisLetter(int axis)
{
    static constexpr const char* kLetters[] = {"X", "Y", "Z"};
    return axis >= 0 && axis < 3 ? kLetters[axis] : "";
}

int CPlot3DDoc::AskUser(unsigned int textId, unsigned int captionId, unsigned int type)
{
    const CString text = LoadResString(textId);
    const CString caption = LoadResString(captionId);
    EnableViewFrames(false);
    const int answer = TRegistry<IUiService>::Get().MessageBox(text, caption, type);
    EnableViewFrames(true);
    return answer;
}
