// CPlot3DDoc: the viewer's document: its life cycle, the load entry, time steps, the update
// batching and the objects-manager groups. The variables' ranges and the model parameters are
// in CPlot3DDocVariables.cpp.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CObjManSection.h"
#include "viewer/document/IPlotProgressHost.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/frame/CObjManComp.h"
#include "viewer/frame/CObjManNode.h"
#include "viewer/frame/ObjManRootGroups.h"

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

// String ids.
constexpr unsigned int kInvalidFileText = 183;
constexpr unsigned int kStepUnavailableText = 189;
constexpr unsigned int kXyPlotName = 273;
constexpr unsigned int kSectionsName = 274;
constexpr unsigned int kStreamlinesName = 275;
constexpr unsigned int kProbesName = 470;
constexpr unsigned int kTablesName = 496;

// What the root groups lose right after they are made, so that they are neither renamed nor
// ticked and start expanded: the Sections group its renamable bit, the others also the
// checkable and collapsed bits their kinds start with.
constexpr std::uint32_t kSectionsCleared = CObjManNode::kRenamable;
constexpr std::uint32_t kOthersCleared =
    CObjManNode::kRenamable | CObjManNode::kCheckable | CObjManNode::kCollapsed;

// The node kind of each plot component type in the flat components list (0 for the rest).
int ComponentNodeKind(int type)
{
    static constexpr int kKinds[] = {0,  8,  11, 12, 10, 9,  1,  2,  4,  5,  14, 28,
                                     29, 30, 31, 32, 33, 3,  36, 37, 17, 0,  45};
    return type >= 0 && type < static_cast<int>(std::size(kKinds)) ? kKinds[type] : 0;
}

// Enclosure wall patches, openings and symmetry walls start hidden in the list.
bool IsEnclosurePart(int type)
{
    return type >= 1 && type <= 3;
}

bool ModifiedAt(const std::string& path, const std::timespec& when)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && status.st_mtim.tv_sec == when.tv_sec &&
           status.st_mtim.tv_nsec == when.tv_nsec;
}

template <class Group>
std::unique_ptr<Group> MakeRootGroup(unsigned int nameId, const char* fallback,
                                     std::uint32_t cleared)
{
    auto group = std::make_unique<Group>();
    group->SetName(LoadResStringOr(nameId, fallback));
    group->ModifyFlags(cleared, 0);
    return group;
}

} // namespace

CPlot3DDoc::CPlot3DDoc()
    : m_builtInUnits(std::make_unique<CUnitsTable>()),
      m_updateLevels(std::make_unique<std::int32_t[]>(kMaxUpdateDepth))
{
    m_builtInUnits->SetDefaults();
    m_data.m_units = m_builtInUnits.get();
    m_data.m_listener = this;
    m_vertices = std::make_unique<CVerticeContainer>();
    m_distanceMeasure = std::make_unique<CDistanceMeasure>(this);
    s_document = this;
    // Sections and probes read from a configuration bind to the document of the process.
    IPlotSectionSource::SetProcessSource(this);
}

CPlot3DDoc::~CPlot3DDoc()
{
    HideLoadProgress();
    ClearData();
    if (s_document == this)
        s_document = nullptr;
    if (IPlotSectionSource::GetProcessSource() == this)
        IPlotSectionSource::SetProcessSource(nullptr);
}

CPlot3DDoc* CPlot3DDoc::GetDoc()
{
    return s_document;
}

void CPlot3DDoc::SetUnitsTable(const CUnitsTable* units)
{
    m_data.m_units = units ? units : m_builtInUnits.get();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void CPlot3DDoc::DeleteContents()
{
    ClearData();
    CDocument::DeleteContents();
}

void CPlot3DDoc::ClearData()
{
    ClearVariableSelection();
    m_magnitudes.clear();
    m_paramGroups.reset();
    m_currentObject = nullptr;
    m_currentSection = nullptr;
    m_partNodes.clear();
    m_hasBoards = false;
    m_vertices->Clear();
    DeleteGroups();
    // The fields, components, variables and grids go together, in the reader's order.
    m_data.Clear();
    m_domainBox = {};
    m_updateDepth = 0;
    m_dataLoaded = 0;
}

void CPlot3DDoc::DeleteGroups()
{
    m_componentsRoot.reset();
    m_sections.reset();
    m_streamlines.reset();
    m_probes.reset();
    m_markUps.reset();
    m_tables.reset();
    m_xyPlots.reset();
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
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    NotifyViews(nullptr, hintDocument);
    return TRUE;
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
    // Without a tree from the file's block the flat list stands for it.
    if (!m_componentsRoot)
        BuildComponentsList();
    BeginUpdate();
    SetCurrentObject(m_componentsRoot.get());
    DeriveDeviceParams(m_data.m_currentStep);
    SumGroupPowers(m_componentsRoot.get());
    BuildModelParams();
    SelectDefaultVariables();
    m_sections = MakeRootGroup<CObjManGroupSection>(kSectionsName, "Sections", kSectionsCleared);
    m_streamlines =
        MakeRootGroup<CObjManGroupStreamtrace>(kStreamlinesName, "Streamlines", kOthersCleared);
    m_probes = MakeRootGroup<CObjManGroupProbe>(kProbesName, "Probes", kOthersCleared);
    // Id 474 of the viewer's table names the OpenGL failure: the group's name stands here.
    m_markUps = std::make_unique<CObjManGroupLabel>();
    m_markUps->SetName("Mark Ups");
    m_markUps->ModifyFlags(kOthersCleared, 0);
    m_tables = MakeRootGroup<CObjManGroupTable>(kTablesName, "Tables", kOthersCleared);
    m_xyPlots = MakeRootGroup<CXyPlotContainer>(kXyPlotName, "XY Plot", kOthersCleared);
    m_dataLoaded = 1;
    // The first section, with the default variables, is the one the section view shows.
    if (CreateSection("S1", false, nullptr, nullptr) && m_sections->GetChildCount() > 0)
        SetCurrentSection(dynamic_cast<CObjManSection*>(
            m_sections->GetChild(m_sections->GetChildCount() - 1)));
    EndUpdate(false);
}

void CPlot3DDoc::OnReload()
{
    const CString path = GetPathName();
    if (path.IsEmpty())
        return;
    if (!CDocument::OnOpenDocument(path))
        return;
    NotifyViews(nullptr, hintDocument);
}

// ---------------------------------------------------------------------------------------------
// Time steps

bool CPlot3DDoc::LoadTimeStep(int step)
{
    if (step < 0 || step >= GetTimeStepCount() || !m_data.m_header)
        return false;
    if (!ModifiedAt(m_data.m_path, m_data.m_modified))
    {
        // The file is gone or was rewritten: its offsets no longer hold.
        if (m_data.m_currentStep >= 0 && m_data.m_currentStep < GetTimeStepCount())
            KeepOnlyCurrentStep();
        else
        {
            ClearData();
            (void)OnNewDocument();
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
    if (!file.Open(m_data.m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary,
                   &error))
    {
        ReportSaveLoadException(m_data.m_path.c_str(), &error, FALSE);
        return false;
    }
    CWaitCursor wait;
    CPlotFileHeader& header = *m_data.m_header;
    const int before = header.m_stepBeingRead;
    const int previous = m_data.m_currentStep;
    const int loaded = m_dataLoaded;
    m_dataLoaded = 0;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_pDocument = this;
        file.Seek(static_cast<std::int64_t>(m_data.m_steps[static_cast<std::size_t>(step)].m_offset),
                  CFile::begin);
        header.m_stepBeingRead = step;
        // The step's own lists are the current ones while its derived results are made.
        m_data.m_currentStep = step;
        m_data.m_context.m_currentStep = step;
        ReadTimeStep(m_data, ar, header, false);
        ar.Close();
    }
    catch (...)
    {
        // The step is read whole before it replaces anything: the current one stands.
        header.m_stepBeingRead = before;
        m_data.m_currentStep = previous;
        m_data.m_context.m_currentStep = previous;
        m_dataLoaded = loaded;
        AfxMessageBox(LoadResStringOr(kInvalidFileText, "Invalid Quenvale file format"), MB_OK);
        return false;
    }
    BeginUpdate();
    DeriveDeviceParams(step);
    BuildModelParams();
    m_dataLoaded = 1;
    RefreshPlotObjects();
    EndUpdate(false);
    return true;
}

void CPlot3DDoc::KeepOnlyCurrentStep()
{
    const int current = m_data.m_currentStep;
    const CTimeStep kept = m_data.m_steps[static_cast<std::size_t>(current)];
    m_data.m_steps.assign(1, kept);
    for (const std::unique_ptr<CPlotComponent>& component : m_data.m_components)
        component->KeepOnlyStep(current);
    for (CMonitorPoint& point : m_data.m_monitorPoints)
    {
        if (point.m_series.size() > static_cast<std::size_t>(current))
            point.m_series.assign(1, point.m_series[static_cast<std::size_t>(current)]);
        else
            point.m_series.clear();
    }
    m_data.m_currentStep = 0;
    m_data.m_context.m_currentStep = 0;
    if (m_data.m_header)
        m_data.m_header->m_stepBeingRead = 0;
}

// ---------------------------------------------------------------------------------------------
// Update batching

void CPlot3DDoc::BeginUpdate()
{
    if (m_updateDepth == 0)
        m_updateLevels[0] = 0;
    else if (m_updateDepth < kMaxUpdateDepth)
        m_updateLevels[m_updateDepth] = m_updateLevels[m_updateDepth - 1];
    ++m_updateDepth;
}

void CPlot3DDoc::EndUpdate(bool dispatch)
{
    if (m_updateDepth <= 0)
        return; // a close without an open: nothing to close
    --m_updateDepth;
    // Levels past the 64 words share the innermost word: their bits stay there.
    if (!dispatch || m_updateDepth >= kMaxUpdateDepth)
        return;
    const auto word = static_cast<std::uint32_t>(m_updateLevels[m_updateDepth]);
    if (m_updateDepth == 0)
        Dispatch(nullptr, word);
    else
        m_updateLevels[m_updateDepth - 1] |= static_cast<std::int32_t>(word);
}

void CPlot3DDoc::NotifyViews(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    if (m_updateDepth > 0)
    {
        const int level = std::min(m_updateDepth, kMaxUpdateDepth) - 1;
        m_updateLevels[level] |= static_cast<std::int32_t>(hint);
        return;
    }
    Dispatch(sender, hint);
}

void CPlot3DDoc::Dispatch(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    if (m_rangeView && m_rangeView != sender)
        m_rangeView->OnUpdate(sender, hint);
    // The range view was told first (or is the sender): it is skipped below.
    const std::vector<IPlotUpdateReceiver*> views = m_views;
    for (IPlotUpdateReceiver* view : views)
        if (view != sender && view != m_rangeView)
            view->OnUpdate(sender, hint);
    if (m_mainFrame)
        m_mainFrame->OnUpdate(sender, hint);
}

void CPlot3DDoc::AddView(IPlotUpdateReceiver* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CPlot3DDoc::RemoveView(IPlotUpdateReceiver* view)
{
    std::erase(m_views, view);
    if (m_rangeView == view)
        m_rangeView = nullptr;
}

// ---------------------------------------------------------------------------------------------
// State changes

void CPlot3DDoc::BeginStateChange(int)
{
    ++m_stateNesting;
}

void CPlot3DDoc::EndStateChange()
{
    if (m_stateNesting > 0)
        --m_stateNesting;
}

void CPlot3DDoc::CancelStateChange()
{
    if (m_stateNesting > 0)
        --m_stateNesting;
}

// ---------------------------------------------------------------------------------------------
// Small services

void CPlot3DDoc::UpdateDomainBox()
{
    if (!m_data.m_rootGrid)
    {
        m_domainBox = {};
        return;
    }
    const TPoint3D& low = m_data.m_rootGrid->GetBoxMin();
    const TPoint3D& high = m_data.m_rootGrid->GetBoxMax();
    m_domainBox[0] = low;
    m_domainBox[1] = high;
    m_domainBox[2] = {0.5 * (low.x + high.x), 0.5 * (low.y + high.y), 0.5 * (low.z + high.z)};
}

const char* CPlot3DDoc::AxisLetter(int axis)
{
    static constexpr const char* kLetters[] = {"X", "Y", "Z"};
    return axis >= 0 && axis < 3 ? kLetters[axis] : "";
}

// ---------------------------------------------------------------------------------------------
// Objects-manager tree

void CPlot3DDoc::SetCurrentObject(CObjManNode* node)
{
    if (m_currentObject)
        m_currentObject->ModifyFlags(CObjManNode::kCurrent, 0);
    m_currentObject = node;
    if (node)
        node->ModifyFlags(0, CObjManNode::kCurrent);
    if (auto* section = dynamic_cast<CObjManSection*>(node))
        SetCurrentSection(section);
}

void CPlot3DDoc::BuildComponentsList()
{
    auto root = std::make_unique<CObjManGroupComp>();
    root->SetName("Components list");
    root->SetKind(CObjManGroupComp::kComponentsListKind);
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
    {
        auto node = std::make_unique<CObjManComp>();
        node->SetName(part->GetName());
        node->SetKind(ComponentNodeKind(part->GetType()));
        if (IsEnclosurePart(part->GetType()))
            node->ModifyFlags(0, CObjManNode::kHidden);
        node->SetAppearance(CObjManNode::kTypeColour);
        node->AddPart(part.get());
        m_partNodes[part.get()] = node.get();
        root->InsertChild(std::move(node));
    }
    m_componentsRoot = std::move(root);
}
