// The project document: its contents, change notification, file life cycle, automatic save
// and the project file (header, thumbnail, property strings, body and after-load steps).
#include "document/CSorvikDoc.h"

#include "document/CAmbientUpdater.h"
#include "document/CCutoutUpdater.h"
#include "document/CDocConfigFile.h"
#include "document/CDocHistory.h"
#include "document/CDocProperties.h"
#include "document/CFSRTransformer.h"
#include "document/CFanUpdater.h"
#include "document/CGlobalSettings.h"
#include "document/CGrpObjUpdater.h"
#include "document/CHSRCUpdater.h"
#include "document/CHeatsinkUpdater.h"
#include "document/CImpObjResUpdater.h"
#include "document/CImpObjUpdater.h"
#include "document/CInvalidParametricObjCollector.h"
#include "document/COldPcbObjCollector.h"
#include "document/CPCBUpdater.h"
#include "document/CProjectSettings.h"
#include "document/CRMUpdater.h"
#include "document/CRackUpdater.h"
#include "document/CRefPoints.h"
#include "document/CSolidBlockUpdater.h"
#include "document/CSolverSettings.h"
#include "document/CViewModeState.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IGridUiPart.h"
#include "document/IProgramLog.h"
#include "document/IViewStates.h"
#include "document/OldProjectFile.h"

#include "model/CObjBase.h"
#include "model/JsonTypedObject.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/TreeLinks.h"

#include "foundation/CMemFileEx.h"
#include "foundation/CTransform.h"
#include "foundation/CUndoFilePair.h"
#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/FileHeader.h"
#include "foundation/FileUtils.h"
#include "foundation/ModuleVersion.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/CUserException.h"
#include "platform/IUiService.h"
#include "platform/Version.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

IMPLEMENT_DYNCREATE(CSorvikDoc, CDocument)

namespace
{
constexpr unsigned int kUntitledId = 357;
constexpr const char* kUntitled = "Untitled";
constexpr unsigned int kProjectObjectsId = 675;
constexpr const char* kProjectObjects = "Project Objects";
constexpr unsigned int kNewerVersionId = 573;
constexpr const char* kNewerVersionText =
    "The project file was created with newer Pre-processor version %d.%02d.%04d.\nPlease "
    "upgrade your product installation and retry.";
constexpr const char* kMissingFileText = "The file '%s' does not exist.";
constexpr const char* kThumbnailFile = "~temp-bitmap.dat";
constexpr const char* kProjectExtension = ".hcc";
/// Hints that change a tree's content and so make its preprocessed data stale.
constexpr std::uint64_t kHintsStalePreproc = kHintTreeChanged | kHintGeometryChanged | kHintMoving;
/// A thumbnail larger than this is no picture of ours; the file is written without it.
constexpr std::uint64_t kMaxThumbnailBytes = 64u * 1024u * 1024u;

constexpr std::uint32_t V(unsigned major, unsigned minor, unsigned build)
{
    return MakePackedVersion(major, minor, build);
}

IUpdateListener* g_applicationListener = nullptr;

/// Reads an object that nothing of this program keeps (the grid data of old bodies), lets
/// `use` take what it needs from it, and lets it go.
void ReadAndDrop(CArchive& ar, const char* className, const std::function<void(CObject&)>& use = {})
{
    std::unique_ptr<CObject> object = ReadPart(ar, className);
    if (object && use)
        use(*object);
    if (object && object->IsKindOf(RUNTIME_CLASS(CObjBase)))
    {
        ObjRefHolder<CObjBase> holder(static_cast<CObjBase*>(object.release()));
    }
}

/// The upper-case text contains ".HCC".
bool NamesProjectFile(const CString& path)
{
    std::string upper = path.str();
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find(".HCC") != std::string::npos;
}

std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

} // namespace

// ---- Construction ---------------------------------------------------------------------------

CSorvikDoc::CSorvikDoc() : m_nFileVersion(kProgramVersion), m_nDocVersion(kProgramVersion)
{
    m_pSelection = std::make_unique<CDocSelection>(*this);
    m_pWindows = std::make_unique<CDocWindows>(*this);
    m_pRunState = std::make_unique<CDocRunState>();
    m_pClipboard = std::make_unique<CDocClipboard>(*this);
    const IPreprocModelDataFactory& preproc = TRegistry<const IPreprocModelDataFactory>::Get();
    m_pComponentsPreproc = preproc.Create(this);
    m_pPackagePreproc = preproc.Create(this);
    m_nLastSaveTick = GetTickCount();
    m_pMateAnchor.Assign(new CMateAnchor);
    m_pViewModeState = std::make_unique<CViewModeState>(*this);
    m_pUndo = std::make_unique<CDocUndo>(*this);
    // The grid layer's parts, when the program has that layer.
    m_pGrids = CreatePart("CGridAndElements");
    if (auto* grids = dynamic_cast<IGridsPart*>(m_pGrids.get()))
        grids->AttachDocument(this);
    m_pSolverElemDrawing = CreatePart("CSolvElem3DDrawContainer");
    std::unique_ptr<CObject> gridUi = CreatePart("CGridUi");
    if (auto* target = dynamic_cast<CCmdTarget*>(gridUi.get()))
    {
        (void)gridUi.release();
        m_pGridUi.reset(target);
    }
    if (auto* part = dynamic_cast<IGridUiPart*>(m_pGridUi.get()))
        part->AttachDocument(this);
}

void CSorvikDoc::SetShowGridCells(bool show)
{
    const bool switchedOn = show && !IsShowGridCells();
    m_bShowGridCells = show ? 1 : 0;
    if (switchedOn)
        RefreshSolverElementDrawing();
}

void CSorvikDoc::RefreshSolverElementDrawing()
{
    if (!IsShowGridCells())
        return;
    if (auto* drawing = dynamic_cast<ISolverElementDrawing*>(m_pSolverElemDrawing.get()))
        drawing->Refill(*this);
}

CSorvikDoc::~CSorvikDoc()
{
    // The Model Check window listens to this document: it goes first.
    m_pWindows->CloseAll();
    ClearContents();
    m_pUndo.reset();
}

IUpdateListener* CSorvikDoc::SetApplicationListener(IUpdateListener* listener)
{
    return std::exchange(g_applicationListener, listener);
}

bool CSorvikDoc::HasApplicationListener()
{
    return g_applicationListener != nullptr;
}

void CSorvikDoc::SetUnitsTable(CUnitsTable* table)
{
    m_pUnits = table;
}

CUnitsTable& CSorvikDoc::GetUnitsTable() const
{
    if (m_pUnits)
        return *m_pUnits;
    if (!m_pOwnUnits)
    {
        // Made on first use: most documents are given the application's table.
        auto* self = const_cast<CSorvikDoc*>(this);
        self->m_pOwnUnits = std::make_unique<CUnitsTable>();
        self->m_pOwnUnits->SetDefaults();
    }
    return *m_pOwnUnits;
}

CMateAnchor* CSorvikDoc::GetMate(int index) const
{
    if (index < 0 || index >= GetMateCount())
        return nullptr;
    return m_mates[static_cast<std::size_t>(index)].Get();
}

std::uint32_t CSorvikDoc::GetTickCount() const
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CSorvikDoc::ShowMessage(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void CSorvikDoc::ShowError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void CSorvikDoc::ShowInformation(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// ---- Change notification --------------------------------------------------------------------

void CSorvikDoc::NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node)
{
    if (m_nHintTop > 0)
    {
        m_hintStack[static_cast<std::size_t>(m_nHintTop - 1)] |= static_cast<std::uint32_t>(hint);
        // The batch levels hold 32 bits. The bits above (textures, a node being destroyed)
        // cannot wait: a destroyed node must leave the selection before anything asks for it.
        const std::uint64_t high = hint & kHintHighBits;
        if (!high)
            return;
        hint = high;
    }
    OnUpdate(sender, hint, node);
    if (g_applicationListener)
        g_applicationListener->OnUpdate(sender, hint, node);
}

void CSorvikDoc::BeginUpdateBatch()
{
    // Callers never nest deeper; a deeper level shares the innermost one's bits.
    if (m_nHintTop >= kMaxHintLevels)
    {
        ++m_nHintTop;
        return;
    }
    m_hintStack[static_cast<std::size_t>(m_nHintTop)] =
        m_nHintTop > 0 ? m_hintStack[static_cast<std::size_t>(m_nHintTop - 1)] : 0;
    ++m_nHintTop;
}

void CSorvikDoc::EndUpdateBatch(bool notify)
{
    if (m_nHintTop <= 0)
        return;
    --m_nHintTop;
    if (m_nHintTop >= kMaxHintLevels)
        return;
    const std::uint32_t bits = m_hintStack[static_cast<std::size_t>(m_nHintTop)];
    if (notify)
    {
        // Sign-extended, as the levels always were: bit 31 carries into the high half.
        const auto hint =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(bits)));
        NotifyUpdate(nullptr, hint, nullptr);
    }
}

void CSorvikDoc::OnUpdate(const void* sender, std::uint64_t hint, CObject* object)
{
    if ((hint & kHintsStalePreproc) && m_pShownRoot)
        m_pShownRoot->RenewObjectId();
    // The objects library's closing brings the views back to the model.
    if (hint & kHintObjLibClosing)
        LeaveObjectsLibrary();
    if ((hint & kHintNodeDeleted) && object)
    {
        // Compared as objects, by address only: the node may be half destroyed already.
        const auto is = [object](CNodeObj* node) { return node && node == object; };
        if (is(m_pSelection->GetSelectionAnchor()))
        {
            m_pSelection->SetSelectionAnchor(nullptr);
            if (!m_bReplacingTrees && !is(m_pCurrentObject))
                m_pSelection->SetSelectionAnchor(m_pCurrentObject);
        }
        // Neither may point at a node that is gone.
        if (is(m_pCurrentObject))
            m_pCurrentObject = nullptr;
        if (is(m_pShownComponent))
            m_pShownComponent = nullptr;
        if (is(m_pShownRoot))
            m_pShownRoot = nullptr;
    }
    m_listeners.NotifyAll(sender, hint, object);
}

// ---- Contents -------------------------------------------------------------------------------

void CSorvikDoc::ClearContents()
{
    BeginUpdateBatch();
    m_bInitialized = 0;
    if (m_pComponentsPreproc)
        m_pComponentsPreproc->Rebuild(nullptr);
    if (m_pPackagePreproc)
        m_pPackagePreproc->Rebuild(nullptr);
    m_pUndo->Clear();
    m_bManipulating = false;
    // A drag in progress ends with the contents it was dragging.
    m_pManipulator.reset();

    m_bReplacingTrees = 1;
    // Values in the trees may refer to the trees' own nodes (a power bound to its component's
    // temperature): those links go first, or the trees would keep themselves alive.
    ReleaseNodeTree(m_pPackageRoot);
    ReleaseNodeTree(m_pComponentsRoot);
    m_bReplacingTrees = 0;

    m_pPcbComps.reset();
    m_pGlobalSettings.reset();
    m_pProjectSettings.reset();
    m_pSolverSettings.reset();
    m_pProperties.reset();
    m_pRoomSettings.reset();
    m_pMonitorData.reset();
    m_pHistory.reset();
    m_pRefPoints.reset();
    m_pModelErrors.reset();
    m_pParameters.reset();
    SetStudyPart(m_pOptCenter, nullptr);
    SetStudyPart(m_pParamCenter, nullptr);

    m_strFolder.Empty();
    m_strTitle.Empty();
    m_pCurrentObject = nullptr;
    m_pShownRoot = nullptr;
    m_pShownComponent = nullptr;
    m_pSelection->SetSelectionAnchor(nullptr);
    m_nCurrentTree = kTreeNone;
    m_bShowGridCells = 0;

    while (!m_mates.empty())
        m_mates.pop_back();

    EndUpdateBatch(true);
    m_nHintTop = 0;
}

CObject* CSorvikDoc::GetOptCenter()
{
    if (!m_pOptCenter)
        SetStudyPart(m_pOptCenter, CreatePart("COptCenter"));
    return m_pOptCenter.get();
}

CDocProperties& CSorvikDoc::GetOrMakeDocProperties()
{
    if (!m_pProperties)
        m_pProperties = std::make_unique<CDocProperties>(this);
    return *m_pProperties;
}

CObject* CSorvikDoc::GetParametersLib()
{
    if (!m_pParameters)
        m_pParameters = CreatePart("CCmdParametersLib");
    return m_pParameters.get();
}

CObject* CSorvikDoc::GetParametrizationCenter()
{
    if (!m_pParamCenter)
        SetStudyPart(m_pParamCenter, CreatePart("CParametrizationCenter"));
    return m_pParamCenter.get();
}

void CSorvikDoc::SetStudyPart(std::unique_ptr<CObject>& slot, std::unique_ptr<CObject> part)
{
    // The engines drop the rows of deleted nodes: each must hear of it while it lives, and
    // never after it is gone.
    if (auto* listener = dynamic_cast<IUpdateListener*>(slot.get()))
        m_listeners.Remove(listener);
    slot = std::move(part);
    if (auto* listener = dynamic_cast<IUpdateListener*>(slot.get()))
        m_listeners.Add(listener);
}

void CSorvikDoc::DeleteContents()
{
    ClearContents();
}

void CSorvikDoc::RebuildPreprocData()
{
    if (m_pComponentsPreproc)
        m_pComponentsPreproc->Rebuild(nullptr);
    if (m_pPackagePreproc)
        m_pPackagePreproc->Rebuild(nullptr);
}

IPreprocModelData* CSorvikDoc::GetPreprocModelData()
{
    if (m_pPackagePreproc)
        m_pPackagePreproc->Rebuild(m_pPackageRoot.Get());
    return m_pPackagePreproc.get();
}

IPreprocModelData* CSorvikDoc::GetCurrentPreprocData()
{
    if (!m_pShownRoot || m_pShownRoot == m_pPackageRoot.Get())
        return GetPreprocModelData();
    if (m_pComponentsPreproc)
        m_pComponentsPreproc->Rebuild(m_pShownRoot);
    return m_pComponentsPreproc.get();
}

void CSorvikDoc::CreateDefaults()
{
    const TPoint3D enclosure{1.0, 1.0, 1.0};
    m_pHistory = std::make_unique<CDocHistory>();
    m_pHistory->Init(this);
    m_pHistory->Reset(enclosure);

    m_pPackageRoot.Assign(new CPackageObj);
    m_pPackageRoot->Build(enclosure);
    m_pComponentsRoot.Assign(new CContainerObj);
    m_pComponentsRoot->SetName(LoadResStringOr(kProjectObjectsId, kProjectObjects));

    m_pGlobalSettings = std::make_unique<CGlobalSettings>(this);
    m_pProjectSettings = std::make_unique<CProjectSettings>(this);
    m_pSolverSettings = std::make_unique<CSolverSettings>(this);
    m_pProperties = std::make_unique<CDocProperties>(this);
    m_pModelErrors = CreatePart("CModelErrorSettings");
    BindModelErrors();
    m_pRoomSettings = CreatePart("CRoomSettings");
    if (IRoomSettingsPart* room = GetRoomPart())
        room->SetOwnerDocument(this);
    // A new project has its (empty) list of PCB component types from the start, so that the
    // components library can add to it before the project is first saved.
    m_pPcbComps = CreatePart("CPcbCompsContainer");
    m_pRefPoints = std::make_unique<CRefPoints>(this);
    m_pMonitorData = CreatePart("CMonitorData");
    m_nMode = kModePackage;
    m_pCurrentObject = nullptr;
    RecomputeShownRoot();
}

bool CSorvikDoc::IsUntitled() const
{
    return m_strTitle == LoadResStringOr(kUntitledId, kUntitled);
}

void CSorvikDoc::InitNewDocument()
{
    m_bCreatingNew = 1;
    ClearContents();
    const CString untitled = LoadResStringOr(kUntitledId, kUntitled);
    SetTitle(untitled);
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    m_strPathName = CString(current.string()) + "/" + untitled + kProjectExtension;

    CreateDefaults();
    m_pCurrentObject = m_pPackageRoot.Get();
    m_nCurrentTree = kTreeModel;
    ModifyFlagsTree(m_pPackageRoot.Get(), NODE_IN_CURRENT, 0);
    RecomputeShownRoot();
    m_pSelection->SetSelectionAnchor(m_pCurrentObject);

    m_nFileVersion = kProgramVersion;
    m_nDocVersion = kProgramVersion;
    AfterLoad();
    SetModifiedFlag(FALSE);
    m_bCreatingNew = 0;
}

// ---- Framework operations -------------------------------------------------------------------

void CSorvikDoc::SetPathName(const char* path, BOOL addToRecentFiles)
{
    std::string text = path ? path : "";
    const std::size_t separator = LastSeparator(text);
    m_strFolder =
        separator == std::string::npos ? CString() : CString(text.substr(0, separator + 1));
    std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
    // The file system's own spelling of the name, when a file differs only in letter case.
    std::error_code error;
    const std::filesystem::path folder(m_strFolder.IsEmpty() ? "." : m_strFolder.str());
    if (!std::filesystem::exists(folder / name, error))
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        {
            const std::string candidate = entry.path().filename().string();
            if (candidate.size() == name.size() &&
                std::equal(candidate.begin(), candidate.end(), name.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            {
                name = candidate;
                break;
            }
        }
    }
    const std::size_t dot = name.find_last_of('.');
    const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
    SetTitle(CString(title));
    m_strPathName = m_strFolder + CString(name);
    if (addToRecentFiles)
        AddPathToRecentFiles();
}

BOOL CSorvikDoc::OnNewDocument()
{
    InitNewDocument();
    return TRUE;
}

BOOL CSorvikDoc::OnOpenDocument(const char* path)
{
    if (!path || !FileExists(path))
    {
        CString text;
        text.Format(kMissingFileText, path ? path : "");
        ShowMessage(text);
        return FALSE;
    }
    // A pipe, device or socket is no project, and reading one may wait for ever.
    if (!IsRegularFile(path))
    {
        const CArchiveException error(CArchiveException::genericException, path);
        ReportSaveLoadException(path, &error, FALSE);
        return FALSE;
    }
    // The cameras of the project being replaced stay beside it; an untitled one has no place.
    if (!IsUntitled())
        (void)CDocConfigFile::Save(*this, true);
    return CDocument::OnOpenDocument(path);
}

void CSorvikDoc::OnCloseDocument()
{
    m_pWindows->CloseTools();
    m_pWindows->CloseGlobalSettings();
    (void)CDocConfigFile::Save(*this, true);
    TRegistry<IProgramLog>::Get().StoreSessionLog();
    CDocument::OnCloseDocument();
}

void CSorvikDoc::OnDocumentEvent(DocumentEvent event)
{
    CDocument::OnDocumentEvent(event);
    if (event != onAfterOpenDocument)
        return;
    // The folder ends with its separator already; the doubled one is the log's old form.
    TRegistry<IProgramLog>::Get().AppendSessionLog(FormatString(
        "The document '%s/%s' was opened.", m_strFolder.GetString(), m_strTitle.GetString()));
    SetModifiedFlag(FALSE);
    AfterLoad();
    (void)CDocConfigFile::Open(*this, true);
}

CString CSorvikDoc::MakeBackupPath(const CString& path)
{
    const std::string text = path.str();
    const std::size_t separator = LastSeparator(text);
    const std::size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return CString(text + ".Backup");
    return CString(text.substr(0, dot) + ".Backup" + text.substr(dot));
}

BOOL CSorvikDoc::OnSaveDocument(const char* path)
{
    if (!path || !*path)
        return FALSE;
    // The old file stays under its own name until the new one is complete; only then is it
    // kept as the backup, so that a failed save loses neither. The copy is made whole or not
    // at all: a save that cannot keep the old file does not replace it.
    if (m_bBackupPending && IsRegularFile(path))
    {
        const CString backup = MakeBackupPath(path);
        int error = 0;
        if (!CopyFileReplacing(path, backup.GetString(), error))
        {
            const CFileException failure(CFileException::ErrnoToException(error), error, backup);
            ReportSaveLoadException(path, &failure, TRUE);
            return FALSE;
        }
    }
    // The marks of a running solver's monitored objects are no part of the project.
    IMonitorDataPart* monitor =
        TRegistry<IDocumentHost>::Get().IsSolverRunning() ? GetMonitorPart() : nullptr;
    if (monitor)
        monitor->SetProbeMarks(false);
    const BOOL saved = CDocument::OnSaveDocument(path);
    if (monitor)
        monitor->SetProbeMarks(true);
    if (!saved)
        return FALSE;
    m_bBackupPending = 0;
    // The first save of a new project must not continue the package of an earlier project
    // that had its name.
    if (m_strFolder.IsEmpty() &&
        m_strTitle.CompareNoCase(LoadResStringOr(kUntitledId, kUntitled)) == 0)
        TRegistry<IProgramLog>::Get().DeleteStaleSupportZip(path);
    return TRUE;
}

void CSorvikDoc::ReportSaveLoadException(const char* path, const std::exception* error, BOOL saving)
{
    CDocument::ReportSaveLoadException(path, error, saving);
}

// ---- Reading and writing outside open and save ----------------------------------------------

int CSorvikDoc::ReadFromFile(const char* path)
{
    CFile file;
    if (!path || !IsRegularFile(path) || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    // Emptying the contents empties folder and title too; a read outside open keeps them.
    const CString title = m_strTitle;
    const CString folder = m_strFolder;
    const CString pathName = m_strPathName;
    const BOOL modified = m_bModified;
    const auto restoreNames = [&]
    {
        m_strTitle = title;
        m_strFolder = folder;
        m_strPathName = pathName;
        m_bModified = modified;
    };
    try
    {
        if (file.GetLength() == 0)
            return 1;
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        ar.m_strFileName = path;
        DeleteContents();
        Serialize(ar);
        ar.Close();
        restoreNames();
        return 1;
    }
    catch (const std::exception&)
    {
        // No half-read project stays behind.
        DeleteContents();
        restoreNames();
        return 0;
    }
}

int CSorvikDoc::WriteToFile(const char* path)
{
    if (!path || !*path)
        return 0;
    return StoreArchiveReplacing(
               path, [this](CArchive& ar) { Serialize(ar); }, this)
               ? 1
               : 0;
}

// ---- JSON form ------------------------------------------------------------------------------

void CSorvikDoc::ToJson(nlohmann::json& value) const
{
    WriteJsonRuntimeTypedObject(value, "GlobalSettings", m_pGlobalSettings.get());
    WriteJsonRuntimeTypedObject(value, "Package", m_pPackageRoot.Get());
}

bool CSorvikDoc::FromJson(const nlohmann::json& value)
{
    std::unique_ptr<CGlobalSettings> settings;
    ObjRefHolder<CPackageObj> package;
    try
    {
        // Both are read in full before either replaces anything, so that a value the JSON
        // library refuses half-way leaves the document as it was.
        settings.reset(CreateJsonTypedObject<CGlobalSettings>(value, "GlobalSettings"));
        package.Assign(CreateJsonTypedObject<CPackageObj>(value, "Package"));
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }
    // Every user of the model reaches it through the enclosure and the interior: a root read
    // without them is no model and would leave the document without one.
    if (package && (!package->GetEnclosure() || !package->GetInterior()))
        package.Clear();
    if (!settings && !package)
        return false;

    BeginUpdateBatch();
    if (settings)
    {
        settings->SetDocument(this);
        m_pGlobalSettings = std::move(settings);
    }
    if (package)
    {
        // Nothing may point into the tree that goes.
        const bool currentInModel = GetNodeTree(m_pCurrentObject) == kTreeModel;
        const bool anchorInModel = GetNodeTree(m_pSelection->GetSelectionAnchor()) == kTreeModel;
        const bool shownInModel = GetNodeTree(m_pShownRoot) == kTreeModel;
        if (m_pPackagePreproc)
            m_pPackagePreproc->Rebuild(nullptr);
        m_bReplacingTrees = 1;
        if (currentInModel)
            m_pCurrentObject = nullptr;
        if (anchorInModel)
            m_pSelection->SetSelectionAnchor(nullptr);
        if (shownInModel)
            m_pShownRoot = nullptr;
        ObjRefHolder<CPackageObj> replaced = std::exchange(m_pPackageRoot, std::move(package));
        ReleaseNodeTree(replaced);
        m_bReplacingTrees = 0;
        if (currentInModel)
        {
            m_pCurrentObject = m_pPackageRoot.Get();
            m_nCurrentTree = kTreeModel;
            ModifyFlagsTree(m_pCurrentObject, NODE_IN_CURRENT, 0);
        }
        if (!m_pSelection->GetSelectionAnchor())
            m_pSelection->SetSelectionAnchor(m_pCurrentObject);
        if (!m_pShownRoot)
            RecomputeShownRoot();
        NotifyUpdate(nullptr, kHintTreeChanged | kHintGeometryChanged, nullptr);
    }
    EndUpdateBatch(true);
    return true;
}

// ---- The project file -----------------------------------------------------------------------

void CSorvikDoc::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsLoading())
        LoadBody(ar);
    else
        StoreBody(ar);
    m_nLastSaveTick = GetTickCount();
}

bool CSorvikDoc::WriteViewPicture(const CString& path)
{
    return TRegistry<IDocumentHost>::Get().WriteViewPicture(*this, path);
}

void CSorvikDoc::WriteThumbnail(CArchive& ar)
{
    std::int32_t size = 0;
    std::vector<char> bytes;
    CString picture = m_strTempFolder;
    if (!picture.IsEmpty() && picture.str().back() != '/')
        picture += "/";
    picture += kThumbnailFile;
    if (WriteViewPicture(picture))
    {
        CFile file;
        if (file.Open(picture, CFile::modeRead | CFile::typeBinary))
        {
            try
            {
                const std::uint64_t length = file.GetLength();
                if (length > 0 && length <= kMaxThumbnailBytes)
                {
                    bytes.resize(static_cast<std::size_t>(length));
                    if (file.Read(bytes.data(), static_cast<unsigned int>(length)) == length)
                        size = static_cast<std::int32_t>(length);
                }
            }
            catch (const std::exception&)
            {
                size = 0;
            }
            file.Abort();
        }
        std::remove(picture.str().c_str());
    }
    ar << size;
    if (size > 0)
        ar.Write(bytes.data(), static_cast<unsigned int>(size));
}

void CSorvikDoc::SerializeHeader(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteFileHeader(ar, kProjectFileType, FormatVersionField(kProgramVersion));
        WriteThumbnail(ar);
        const CDocProperties* properties = m_pProperties.get();
        ar.WriteCString(properties ? properties->m_strAuthor : CString());
        ar.WriteCString(properties ? properties->m_strCompany : CString());
        ar.WriteCString(properties ? properties->m_strSubject : CString());
        ar.WriteCString(properties ? properties->m_strTitle : CString());
        return;
    }

    std::uint32_t version = 0;
    if (!ReadFileHeader(ar, kProjectFileType, &version))
    {
        // Perhaps a file of the oldest generation: its own header from the first byte.
        ar.Flush();
        if (!ar.GetFile())
            ar.ThrowException(CArchiveException::genericException);
        ar.GetFile()->SeekToBegin();
        if (!IsOldProjectHeader(ar, version))
            ar.ThrowException(CArchiveException::genericException);
    }
    m_nFileVersion = version;
    m_nDocVersion = version;
    if (version >= V(5, 70, 3))
    {
        std::int32_t size = 0;
        ar >> size;
        if (size < 0)
            ar.ThrowException(CArchiveException::genericException);
        ar.CheckRemaining(static_cast<std::uint64_t>(size));
        char skip[4096];
        for (std::int32_t left = size; left > 0;)
        {
            const unsigned int chunk =
                static_cast<unsigned int>(std::min<std::int32_t>(left, 4096));
            if (ar.Read(skip, chunk) != chunk)
                ar.ThrowException(CArchiveException::endOfFile);
            left -= static_cast<std::int32_t>(chunk);
        }
        CString dropped;
        for (int i = 0; i < 4; ++i)
            ar.ReadCString(dropped);
    }
}

void CSorvikDoc::StoreBody(CArchive& ar)
{
    ar << static_cast<std::int32_t>(kProjectBodyVersion);
    if (!m_pPcbComps)
        m_pPcbComps = CreatePart("CPcbCompsContainer");
    ar.WriteObject(m_pPcbComps.get());
    ar.WriteObject(m_pComponentsRoot.Get());
    ar.WriteObject(m_pPackageRoot.Get());
    ar.WriteObject(m_pGlobalSettings.get());
    ar.WriteObject(m_pProjectSettings.get());
    ar.WriteObject(m_pSolverSettings.get());
    ar << static_cast<std::int32_t>(m_nMode);
    ar.WriteObject(m_pShownRoot);
    ar.WriteObject(m_pShownComponent);
    ar.WriteObject(m_pCurrentObject);
    ar.WriteObject(m_pRefPoints.get());
    ar.WriteObject(m_pHistory.get());
    GetUnitsTable().SerializeSelection(ar);
    ar.WriteObject(m_pMonitorData.get());
    ar.WriteObject(m_pProperties.get());
    ar.WriteObject(m_pRoomSettings.get());
    ar.WriteObject(m_pModelErrors.get());
    ar.WriteObject(m_pParameters.get());
    ar.WriteObject(m_pOptCenter.get());
    ar.WriteObject(m_pParamCenter.get());
    ar << static_cast<std::uint8_t>(0x84);
    ar << static_cast<std::uint8_t>(0x3F);
    ar << static_cast<std::int32_t>(m_mates.size());
    for (const auto& mate : m_mates)
        ar.WriteObject(mate.Get());
}

CNodeObj* CSorvikDoc::KeepTreeNode(CNodeObj* node) const
{
    return GetNodeTree(node) == kTreeModel || GetNodeTree(node) == kTreeComponents ? node : nullptr;
}

void CSorvikDoc::LoadMates(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Each mate is at least a two-byte tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    for (std::int32_t i = 0; i < count; ++i)
    {
        ObjRefHolder<CMateAnchor> mate(
            static_cast<CMateAnchor*>(ar.ReadObject(RUNTIME_CLASS(CMateAnchor))));
        if (mate)
            m_mates.push_back(std::move(mate));
    }
}

void CSorvikDoc::LoadBody(CArchive& ar)
{
    if ((m_nFileVersion >> 24) <= 2)
    {
        LoadOldProject(*this, ar, m_nFileVersion);
        return;
    }
    if (m_nFileVersion > V(4, 0, 99))
    {
        std::uint32_t version = 0;
        ar >> version;
        m_nDocVersion = version;
    }
    const std::uint32_t v = m_nDocVersion;
    if (v > kProjectBodyVersion)
    {
        CString text;
        text.Format(LoadResStringOr(kNewerVersionId, kNewerVersionText), m_nFileVersion >> 24,
                    (m_nFileVersion >> 16) & 0xFF, m_nFileVersion & 0xFFFF);
        ShowMessage(text);
        throw CUserException();
    }

    if (v >= V(3, 20, 43))
        m_pPcbComps = ReadPart(ar, "CPcbCompsContainer");
    else
        m_pPcbComps = CreatePart("CPcbCompsContainer");
    m_pComponentsRoot = ObjRefHolder<CContainerObj>(
        static_cast<CContainerObj*>(ar.ReadObject(RUNTIME_CLASS(CContainerObj))));
    m_pPackageRoot = ObjRefHolder<CPackageObj>(
        static_cast<CPackageObj*>(ar.ReadObject(RUNTIME_CLASS(CPackageObj))));
    // The grids of old bodies: the solver grids are made again from the model.
    if (v < V(3, 51, 70))
        ReadAndDrop(ar, "CGridPersistentData");
    m_pGlobalSettings = ReadOwned<CGlobalSettings>(ar);
    m_pProjectSettings = ReadOwned<CProjectSettings>(ar);
    m_pSolverSettings = ReadOwned<CSolverSettings>(ar);
    if (v >= V(3, 51, 70) && v <= V(4, 50, 179))
    {
        ReadAndDrop(ar, "CGridPersistentData");
        // The grid-editing record of these versions: its selected line and insertion settings
        // go to the grid-editing target.
        ReadAndDrop(ar, "CGridUiPersistentData",
                    [this](CObject& data)
                    {
                        if (auto* part = dynamic_cast<IGridUiPart*>(m_pGridUi.get()))
                            part->ApplyPersistentData(data);
                    });
    }
    std::int32_t mode = 0;
    ar >> mode;
    m_nMode = (mode >= 0 && mode <= 2) ? mode : 0;

    // Held while the rest is read: a node of a damaged file that is in neither tree goes with
    // its holder instead of staying behind as a pointer to nothing.
    const ObjRefHolder<CNodeObj> shownRoot(
        static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
    const ObjRefHolder<CNodeObj> shownComponent(
        static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
    const ObjRefHolder<CNodeObj> current(
        static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));

    if (!m_pComponentsRoot || !m_pPackageRoot || !m_pGlobalSettings || !m_pProjectSettings ||
        !m_pSolverSettings)
        ar.ThrowException(CArchiveException::genericException);
    if (v >= V(3, 1, 40))
        m_pRefPoints = ReadOwned<CRefPoints>(ar);
    else
        m_pRefPoints = std::make_unique<CRefPoints>(this);
    m_pHistory = ReadOwned<CDocHistory>(ar);
    GetUnitsTable().SerializeSelection(ar);
    m_pMonitorData = ReadPart(ar, "CMonitorData");
    m_pProperties = ReadOwned<CDocProperties>(ar);
    // Every body holds these; a null in their place is a damaged file, not an empty project.
    if (!m_pRefPoints || !m_pHistory || !m_pProperties)
        ar.ThrowException(CArchiveException::genericException);
    if (v >= V(9, 5, 0))
        m_pRoomSettings = ReadPart(ar, "CRoomSettings");
    else
        m_pRoomSettings = CreatePart("CRoomSettings");
    if (IRoomSettingsPart* room = GetRoomPart())
    {
        room->SetOwnerDocument(this);
        if (m_nFileVersion < V(16, 10, 0) && NamesProjectFile(ar.m_strFileName))
            room->ClearRaisedFloor();
    }
    if (v >= V(5, 0, 400))
        m_pModelErrors = ReadPart(ar, "CModelErrorSettings");
    else
        m_pModelErrors = CreatePart("CModelErrorSettings");
    BindModelErrors();
    if (v > V(5, 10, 449))
    {
        m_pParameters = ReadPart(ar, "CCmdParametersLib");
        SetStudyPart(m_pOptCenter, ReadPart(ar, "COptCenter"));
    }
    if (v > V(7, 0, 16))
        SetStudyPart(m_pParamCenter, ReadPart(ar, "CParametrizationCenter"));
    if (v > V(5, 76, 199))
    {
        std::uint8_t ignored[2];
        ar >> ignored[0] >> ignored[1];
        if (v >= V(16, 3, 0))
            LoadMates(ar);
    }

    // Only nodes of the trees may be pointed at; the shown component must also be a top
    // object of the components tree or its root.
    m_pShownRoot = KeepTreeNode(shownRoot.Get());
    m_pShownComponent = KeepTreeNode(shownComponent.Get());
    m_pCurrentObject = KeepTreeNode(current.Get());
    if (m_pShownComponent && m_pShownComponent != m_pComponentsRoot.Get() &&
        !m_pShownComponent->AsPackageObj() && !m_pShownComponent->GetParent())
    {
        if (m_pShownRoot == m_pShownComponent)
        {
            m_pShownRoot = nullptr;
            m_pCurrentObject = nullptr;
        }
        m_pShownComponent = nullptr;
    }
    // Left in components mode with no project objects, a project would open on four empty
    // views with its model out of sight: it opens on its model.
    if (m_nMode == kModeComponents && m_pComponentsRoot->GetChildCount() == 0)
    {
        m_nMode = kModePackage;
        m_pCurrentObject = m_pPackageRoot.Get();
        m_pShownRoot = nullptr;
        m_pShownComponent = nullptr;
    }
    if (!m_pShownRoot)
        RecomputeShownRoot();
    m_nCurrentTree = GetNodeTree(m_pCurrentObject);
    m_pSelection->SetSelectionAnchor(m_pCurrentObject);

    // Some older versions wrote the sub-model boundary after the body. The current body ends
    // after the mates, so the attempt normally meets the end of the file.
    try
    {
        ObjRefHolder<CSmBoundaryData> boundary(
            static_cast<CSmBoundaryData*>(ar.ReadObject(RUNTIME_CLASS(CSmBoundaryData))));
        if (boundary)
        {
            if (m_pPackageRoot)
                m_pPackageRoot->SetSubmodelBoundary(boundary.Get());
            if (m_pHistory && m_pPackageRoot)
                m_pHistory->Reset(m_pPackageRoot->GetSize());
            if (IMonitorDataPart* monitor = GetMonitorPart())
                monitor->Reset();
        }
    }
    catch (const std::exception&)
    {
    }
    if (IMonitorDataPart* monitor = GetMonitorPart())
        monitor->Reset();
}

void CSorvikDoc::RunOverTrees(INodeProcessor& processor, bool visitGroups)
{
    NodeTraversalSetup setup;
    setup.processor = &processor;
    setup.visitGroups = visitGroups;
    if (m_pComponentsRoot)
        TraverseNodeTree(setup, m_pComponentsRoot.Get());
    if (m_pPackageRoot)
        TraverseNodeTree(setup, m_pPackageRoot.Get());
}

void CSorvikDoc::ConvertInvalidParametricObjects()
{
    CInvalidParametricObjCollector collector;
    RunOverTrees(collector, true);
    for (const ObjRefHolder<CNodeObj>& object : collector.GetObjects())
    {
        // Only what is still in a tree: an invalid object inside another one went with it.
        if (!object->GetParent() || SetCurrentObject(object.Get(), false, false, false) != 1)
            continue;
        OnConvertToComplex(ID_EDIT_PARAMTOASSEMBLY);
    }
}

void CSorvikDoc::AfterLoad()
{
    const std::uint32_t v = m_nDocVersion;
    RebuildPreprocData();
    // The updaters of the kinds this program holds; the resistor models of IC packages and
    // the fans of hub-and-shroud and cross-flow layouts join when their objects do.
    if (v < V(11, 1, 0))
    {
        CPCBUpdater boards;
        RunOverTrees(boards, true);
        boards.Run(*this);
    }
    if (v <= V(5, 76, 477))
    {
        CFSRTransformer sources(m_pGlobalSettings.get());
        RunOverTrees(sources, false);
    }
    if (v < V(11, 4, 0) && m_pPackageRoot)
    {
        CHSRCUpdater heatSources(*m_pPackageRoot);
        RunOverTrees(heatSources, false);
    }
    if (v < V(13, 1, 0) && m_pPackageRoot)
    {
        CImpObjUpdater updater;
        NodeTraversalSetup setup;
        setup.processor = &updater;
        TraverseNodeTree(setup, m_pPackageRoot.Get());
        updater.Run();
    }
    if (v < V(13, 6, 0))
    {
        // Groups too: a two-resistor package keeps its set in its layout.
        CRMUpdater resistors;
        RunOverTrees(resistors, true);
    }
    // Without global settings there is no reference pressure to take away.
    if (v < V(14, 1, 0) && m_pGlobalSettings)
    {
        CAmbientUpdater pressures(m_pGlobalSettings->GetPressure());
        RunOverTrees(pressures, false);
        pressures.UpdateEnclosureSides(m_pPackageRoot.Get());
    }
    if (v < V(14, 2, 0))
    {
        CFanUpdater fans;
        RunOverTrees(fans, false);
    }
    if (v < V(15, 12, 0))
    {
        CHeatsinkUpdater heatSinks;
        RunOverTrees(heatSinks, true);
        heatSinks.Run();
    }
    if (v < V(16, 1, 0))
    {
        CSolidBlockUpdater blocks;
        RunOverTrees(blocks, false);
    }
    if (v < V(16, 10, 0))
    {
        CCutoutUpdater cutouts;
        RunOverTrees(cutouts, false);
    }
    if (v < V(21, 0, 59))
    {
        CRackUpdater racks;
        RunOverTrees(racks, true);
        racks.Run();
    }
    BeginUpdateBatch();
    if (v < V(5, 65, 200))
        ConvertInvalidParametricObjects();
    if (v < V(5, 70, 3))
    {
        // The older parametric PCB objects become plain groups of their parts, as above.
        COldPcbObjCollector oldPcbs;
        RunOverTrees(oldPcbs, true);
        for (const ObjRefHolder<CNodeObj>& object : oldPcbs.GetObjects())
        {
            if (!object->GetParent() || SetCurrentObject(object.Get(), false, false, false) != 1)
                continue;
            OnConvertToComplex(ID_EDIT_PARAMTOASSEMBLY);
        }
    }
    // Every load, whatever the version: group origins sit on their contents.
    CGrpObjUpdater groups;
    RunOverTrees(groups, true);
    // Every load: the bodies keep the boxes the file holds for their current steps.
    CImpObjResUpdater resolutions;
    RunOverTrees(resolutions, true);
    m_bBackupPending = 1;
    m_bInitialized = 1;
    m_bObjectEditOpen = 0;
    NotifyUpdate(nullptr, kHintProjectLoaded, nullptr);
    EndUpdateBatch(true);
}

// ---- Automatic save -------------------------------------------------------------------------

void CSorvikDoc::SetAutoSave(bool enabled, unsigned int intervalSeconds)
{
    m_bAutoSave = enabled;
    m_nAutoSaveSeconds = intervalSeconds;
}

bool CSorvikDoc::IsSaveEnabled() const
{
    // The running-solver condition joins when the solver runs are part of the program.
    return !m_bObjectEditOpen && m_bModified;
}

bool CSorvikDoc::PostSaveCommand()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->IsWindowEnabled())
        return false;
    main->PostMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    return true;
}

void CSorvikDoc::OnIdle()
{
    if (m_bAutoSave && m_bInitialized && !m_bObjectEditOpen && !m_bManipulating && m_bModified)
    {
        const std::uint32_t now = GetTickCount();
        // Unsigned difference: the tick count wraps after 49.7 days.
        const std::uint32_t elapsed = now - m_nLastSaveTick;
        if (elapsed > static_cast<std::uint64_t>(m_nAutoSaveSeconds) * 1000u && IsSaveEnabled())
        {
            m_nLastSaveTick = now;
            PostSaveCommand();
        }
    }
    if (m_pShownRoot)
    {
        std::uint32_t any = 0;
        std::uint32_t all = 0;
        GetFlagsTreeSummary(m_pShownRoot, &any, &all);
        m_nShownFlagsAny = any;
        m_nShownFlagsAll = all;
    }
}

// ---- Parts of higher layers -----------------------------------------------------------------

void CSorvikDoc::BindModelErrors()
{
    if (auto* errors = dynamic_cast<IModelErrorsPart*>(m_pModelErrors.get()))
        errors->SetOwnerDocument(this);
}

IRoomSettingsPart* CSorvikDoc::GetRoomPart() const
{
    return dynamic_cast<IRoomSettingsPart*>(m_pRoomSettings.get());
}

IMonitorDataPart* CSorvikDoc::GetMonitorPart() const
{
    return dynamic_cast<IMonitorDataPart*>(m_pMonitorData.get());
}

// ---- ISettingsDocument ----------------------------------------------------------------------

double CSorvikDoc::GetLargestModelDimension() const
{
    if (!m_pPackageRoot)
        return 0.0;
    const TPoint3D size = m_pPackageRoot->GetSize();
    return std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
}

bool CSorvikDoc::GetActiveFanCount(int& count) const
{
    (void)count;
    return false;
}

bool CSorvikDoc::GetInteriorBox(TBox3D& box) const
{
    (void)box;
    return false;
}

double CSorvikDoc::GetModelScale() const
{
    return GetLargestModelDimension();
}

CString CSorvikDoc::CompleteProjectPath(const CString& name) const
{
    const std::string path = m_strPathName.str();
    const std::size_t separator = LastSeparator(path);
    const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    const std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::size_t dot = file.find_last_of('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string text = name.str();
    if (text.empty())
        return m_strPathName;
    if (text[0] == '.' && text.find_first_of("/\\") == std::string::npos)
        return CString(folder + stem + text);
    if (text.find_first_of("/\\") == std::string::npos)
        return CString(folder + text);
    return name;
}

CString CSorvikDoc::GetProjectPathTail(const CString& path) const
{
    const std::string own = m_strPathName.str();
    const std::string other = path.str();
    const std::size_t ownDot = own.find_last_of('.');
    const std::size_t otherDot = other.find_last_of('.');
    const std::size_t ownSep = LastSeparator(own);
    const std::size_t otherSep = LastSeparator(other);
    if (ownDot != std::string::npos && otherDot != std::string::npos &&
        (ownSep == std::string::npos || ownDot > ownSep) &&
        (otherSep == std::string::npos || otherDot > otherSep) &&
        own.substr(0, ownDot) == other.substr(0, otherDot))
        return CString(other.substr(otherDot));
    const std::string ownFolder = ownSep == std::string::npos ? "" : own.substr(0, ownSep + 1);
    const std::string otherFolder =
        otherSep == std::string::npos ? "" : other.substr(0, otherSep + 1);
    if (ownFolder == otherFolder)
        return CString(other.substr(otherFolder.size()));
    return path;
}

bool CSorvikDoc::GetTransformInShownRoot(const CNodeObj* node, CTransform& transform) const
{
    return m_pShownRoot && node && GetRelativeTransform(transform, node, m_pShownRoot);
}

// ---- IModelDocument -------------------------------------------------------------------------

CGroupObj* CSorvikDoc::GetModelRoot() const
{
    return m_pPackageRoot.Get();
}

int CSorvikDoc::GetNodeTree(const CNodeObj* node) const
{
    const CNodeObj* const library = node ? GetObjectsLibraryRoot() : nullptr;
    for (; node; node = node->GetParent())
    {
        if (node == m_pPackageRoot.Get())
            return kTreeModel;
        if (node == m_pComponentsRoot.Get())
            return kTreeComponents;
        if (library && node == library)
            return kTreeLibrary;
    }
    return kTreeNone;
}

bool CSorvikDoc::IsRoomModel() const
{
    const IRoomSettingsPart* room = GetRoomPart();
    return room && room->IsRoomModel();
}

double CSorvikDoc::GetLengthTolerance() const
{
    return 1e-9 * std::max(1.0, GetLargestModelDimension());
}

bool CSorvikDoc::GetMinObjectSize(double& size) const
{
    if (!m_pProjectSettings)
        return false;
    size = m_pProjectSettings->m_fMinObjectSize;
    return true;
}

bool CSorvikDoc::IsTransient() const
{
    return m_pSolverSettings && m_pSolverSettings->IsTransient();
}

const IGlobalSettings* CSorvikDoc::GetGlobalSettings() const
{
    return m_pGlobalSettings.get();
}

bool CSorvikDoc::MakeUniqueSubmodelFileName(const CString& name, CString& unique) const
{
    (void)name;
    (void)unique;
    return false;
}

CNodeObj* CSorvikDoc::GetSelectableAncestor(CNodeObj* node) const
{
    CNodeObj* selectable = node;
    for (CNodeObj* up = node ? node->GetParent() : nullptr; up; up = up->GetParent())
        if ((up->GetFlags() & NODE_COLLAPSED) && !(up->GetFlags() & NODE_DROP_INSIDE) &&
            up->GetParent())
            selectable = up;
    return selectable;
}
