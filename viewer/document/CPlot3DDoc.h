// CPlot3DDoc: the viewer's one document. It holds everything read from one plot file (through
// the reader's CPlotFileData), the objects-manager groups built on it, the variables' ranges
// and derived results, the model parameters of the current step, and the batching of the
// updates it sends to the range view, the other views and the main frame.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/document/CModelParamGroups.h"
#include "viewer/document/CPlotDocConfiguration.h"
#include "viewer/document/CPlotDocProjectReport.h"
#include "viewer/document/CPlotDocReportWindows.h"
#include "viewer/document/CPlotDocSections.h"
#include "viewer/document/CPlotDocStreamlines.h"
#include "viewer/document/CPlotDocTimeSteps.h"
#include "viewer/document/CPlotDocVariables.h"
#include "viewer/document/CPlotDocViewHistory.h"
#include "viewer/document/CPlotDocXyPlots.h"
#include "viewer/document/CPlotDomainBox.h"
#include "viewer/document/CPlotRootGroups.h"
#include "viewer/document/CPlotUpdateBatch.h"
#include "viewer/document/IOptionsDialog.h"
#include "viewer/document/IReportDialogs.h"

#include "viewer/settings/CReportSettings.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/IPlotReadListener.h"

#include "viewer/componentdata/IZuvNodeView.h"

#include "viewer/treenodes/IObjManSource.h"

#include "viewer/xyplotdata/IXyPlotSource.h"

#include "viewer/fields/IPlotSectionSource.h"
#include "viewer/fields/IStreamtraceSource.h"

#include "platform/window/CDocument.h"
#include "platform/paint/GdiTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

class CBoundaryDetector;
class CCRACData;
class CRackData;
class CTileData;
class CDistanceMeasure;
class CObjManStreamtrace;
class CPlotStreamtrace;
class CStreamIntegrator;
class CStreamtraceSettings;
class CPlot3DState;
class CModelViewSettings;
class CSectionViewSettings;
class CDeviceParamValues;
class IPlotSceneView;
class IPlotViewHistory;
class CObjManComp;
class CObjManGroup;
class CObjManGroupComp;
class CObjManGroupLabel;
class CObjManGroupProbe;
class CObjManGroupSection;
class CObjManGroupStreamtrace;
class CObjManGroupTable;
class CObjManLabel;
class CObjManTable;
class CObjManNode;
class CObjManProbe;
class CObjManSection;
class CPlotSection;
class CProbe;
class CVerticeContainer;
class CUnitsTable;
class IPlotProgressHost;
class CXyPlot;
class CXyPlotViewSettings;
class CXyPlotContainer;
class CXyPlotPoint;
class CXyPlotSingleGraph;
class IPlotLoadProgress;
class IPlotUpdateReceiver;

class CPlot3DDoc : public CDocument,
                   public IPlotSectionSource,
                   public IXyPlotSource,
                   public IObjManSource,
                   public IStreamtraceSource,
                   private IPlotReadListener
{
    DECLARE_DYNAMIC(CPlot3DDoc)

public:
    /// Hint bits of the updates (a notification may combine several).
    enum Hint : std::uint32_t
    {
        hintCurrentSection = 0x1,
        hintCurrentSectionMoved = 0x2,
        hintCurrentSectionTurned = 0x4,
        hintSections = 0x8,
        hintSectionPlane = 0x10,
        hintSectionVariables = 0x20,
        hintSectionView = 0x80,
        hint3DViewSettings = 0x100,
        hintVariableRange = 0x200,
        hintShownVariableRange = 0x400,
        hintRangeViewVariable = 0x800,
        hintUnits = 0x1000,
        hintInfoArea = 0x2000,
        hintColouring = 0x4000,
        hintDocument = 0x8000,
        hintCurrentObject = 0x10000,
        hintTimeStep = 0x20000,
        hintStreamlines = 0x40000,
        hintStreamlineChange = 0x80000,
        hintObjectLook = 0x100000,
        hintXyPlots = 0x200000,
        hintXyPlotData = 0x400000,
        hintCurrentXyPlot = 0x800000,
        hintXyPlotView = 0x1000000,
        hintTextures = 0x2000000,
        hintDistanceMeasure = 0x8000000,
        hintProbes = 0x20000000,
        hintLabels = 0x40000000,
        hintTables = 0x80000000,
    };

    /// Parts of the view state that a state change names.
    enum StatePart
    {
        partObjects = 0x1,
        partSections = 0x2,
        partStreamlines = 0x4,
        partVariableRanges = 0x8,
        partViewStates = 0x10,
        partViewSettings = 0x20,
        partXyPlots = 0x40,
        partProbes = 0x80,
        partLabels = 0x100,
        partTables = 0x200,
    };

    /// Update batches nest this deep; deeper ones only count.
    static constexpr int kMaxUpdateDepth = CPlotUpdateBatch::kMaxDepth;

    CPlot3DDoc();
    ~CPlot3DDoc() override;

    /// The document of the program; null when none exists.
    static CPlot3DDoc* GetDoc();

    // Life cycle

    /// The load entry: reads a plot file (storing does nothing). A file the reader refuses
    /// (or a cancelled load) leaves an empty document and ends with CUserException.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    /// The framework's open, then the new document is announced.
    BOOL OnOpenDocument(const char* path) override;
    void DeleteContents() override;
    /// Keeps the view state in the automatic configuration file, then empties the document.
    void OnCloseDocument() override;
    /// Empties the document.
    void ClearData();
    /// Reads the document's own file again (F5).
    void OnReload();
    /// The time steps part makes another step current.
    CPlotDocTimeSteps& GetTimeStepPart() { return m_timeStepPart; }

    /// Runs `processor` over the steps from `start` (the current step's fields are the
    /// document's; others are read again, with their magnitude fields). False, after a
    /// message, when the file changed or a step cannot be read.
    bool ForEachTimeStep(IFrameProcessor& processor, int start)
    {
        return m_data.ForEachTimeStep(processor, start);
    }

    bool IsDataLoaded() const { return m_dataLoaded != 0; }
    int GetCurrentTimeStep() const { return m_data.m_currentStep; }
    int GetTimeStepCount() const { return m_data.GetTimeStepCount(); }
    const CPlotFileData& GetData() const { return m_data; }

    // Update batching

    void BeginUpdate() { m_updates.Begin(); }
    /// Closes the innermost batch; with `dispatch` its bits go to the enclosing batch, or out
    /// when it was the outermost; without, they are dropped.
    void EndUpdate(bool dispatch) { m_updates.End(dispatch); }
    /// Announces a change: collected inside a batch, else sent at once.
    void NotifyViews(IPlotUpdateReceiver* sender, std::uint32_t hint)
    {
        m_updates.Notify(sender, hint);
    }
    int GetUpdateDepth() const { return m_updates.GetDepth(); }

    // Receivers (not owned; each removes itself before it goes)

    void SetRangeView(IPlotUpdateReceiver* view) { m_updates.SetRangeView(view); }
    IPlotUpdateReceiver* GetRangeView() const { return m_updates.GetRangeView(); }
    void AddView(IPlotUpdateReceiver* view) { m_updates.AddView(view); }
    void RemoveView(IPlotUpdateReceiver* view) { m_updates.RemoveView(view); }
    void SetMainFrame(IPlotUpdateReceiver* frame) { m_updates.SetMainFrame(frame); }
    /// Tells only the main frame (which passes it on to its bars), at once: the 3-D view's
    /// animation started or stopped.
    void NotifyMainFrame(IPlotUpdateReceiver* sender, std::uint32_t hint);
    /// The 3-D view (also one of the views); null while there is none.
    void SetSceneView(IPlotSceneView* view) { m_sceneView = view; }
    IPlotSceneView* GetSceneView() const { return m_sceneView; }
    /// The application's 3-D view settings (not owned); null until it hands them over.
    void SetModelViewSettings(CModelViewSettings* settings) { m_modelViewSettings = settings; }
    CModelViewSettings* GetModelViewSettings() const { return m_modelViewSettings; }

    // View-state changes: brackets that nest; the outermost one takes a snapshot of the parts
    // it names (StatePart) before the change and commits it to the history after it. The
    // history part holds the snapshots and the undo steps and walks them.

    void BeginStateChange(int parts) { m_historyPart.BeginStateChange(parts); }
    void EndStateChange() { m_historyPart.EndStateChange(); }
    /// Closes a bracket whose change did not happen: the outermost drops its snapshot.
    void CancelStateChange() { m_historyPart.CancelStateChange(); }
    CPlotDocViewHistory& GetHistoryPart() { return m_historyPart; }
    const CPlotDocViewHistory& GetHistoryPart() const { return m_historyPart; }

    // Small services

    /// The root grid's minimum and maximum corners and their mean.
    void UpdateDomainBox() { m_domainBox.Update(m_data.m_rootGrid.get()); }
    /// Minimum corner, maximum corner, centre.
    const std::array<TPoint3D, 3>& GetDomainBox() const { return m_domainBox.Get(); }
    /// Moves each coordinate onto or past a side of the domain box just inside it (by 1e-12).
    /// True.
    bool ClampIntoDomain(TPoint3D& point) const;
    /// "X", "Y" or "Z" for the axis 0, 1 or 2.
    static const char* AxisLetter(int axis);
    /// The units in which rows are shown and by which the reader names quantities; the
    /// document's own built-in table until the application hands it its own (not owned).
    void SetUnitsTable(const CUnitsTable* units);
    const CUnitsTable& GetUnitsTable() const { return *m_data.m_units; }
    /// The document's own table, which the views switch units in while no other is handed.
    CUnitsTable& GetBuiltInUnits() { return *m_builtInUnits; }

    // Objects-manager tree

    CObjManGroupComp* GetComponentsRoot() const { return m_rootGroups.GetComponents(); }
    CObjManGroupSection* GetSections() const { return m_rootGroups.GetSections(); }
    CObjManGroupStreamtrace* GetStreamlines() const { return m_rootGroups.GetStreamlines(); }
    CObjManGroupProbe* GetProbes() const { return m_rootGroups.GetProbes(); }
    CObjManGroupLabel* GetMarkUps() const { return m_rootGroups.GetMarkUps(); }
    CObjManGroupTable* GetTables() const { return m_rootGroups.GetTables(); }
    CXyPlotContainer* GetXyPlots() const { return m_rootGroups.GetXyPlots(); }
    CObjManNode* GetCurrentObject() const { return m_currentObject; }
    /// Makes `node` (or none) the current object; its flag 0x10 follows.
    void SetCurrentObject(CObjManNode* node);
    /// Toggles the node's hidden flag as one state change: a node now hidden joins the
    /// recently hidden list, one now shown leaves it (its first entry). Hint 0x100000. True.
    bool ToggleObjectHidden(CObjManNode* node);
    /// The same for a given state: hiding appends the node (again when listed already),
    /// showing removes its first entry. True; false only for a null node.
    bool SetObjectHidden(CObjManNode* node, bool hide);
    /// Shows the Components group and everything below it; its nodes leave the list.
    void UnhideAllComponents();
    /// Sets the appearance (0 to 4) of a node that has one, as one state change; false and
    /// nothing recorded for any other node or mode.
    bool SetObjectAppearance(CObjManNode* node, int mode);
    /// Nodes hidden through the document, oldest first; only nodes of the current tree.
    const std::vector<CObjManNode*>& GetRecentlyHidden() const { return m_recentlyHidden; }
    /// Shows the (i + 1)-th most recently hidden node; nothing when the list is shorter.
    void UnhideRecent(int i);
    /// Keyboard moves of the current object: to the next or previous sibling (cyclic; an only
    /// child goes to its parent; the top groups cycle components, sections, streamlines), to
    /// the first child (expanding the group) or to the parent (collapsing it). Each returns the
    /// new current node, null when nothing is current.
    CObjManNode* SelectNextSibling();
    CObjManNode* SelectPreviousSibling();
    CObjManNode* SelectFirstChild();
    CObjManNode* SelectParent();
    /// Makes the next (or previous) sibling of `node` current (its parent when it is an only
    /// child; along the cycle of top groups for a root).
    void SelectNextSiblingOf(CObjManNode* node, bool backwards = false);
    /// Drops every entry of the recently hidden list that lies in the subtree of `node`.
    void ForgetHidden(const CObjManNode* node);
    /// The flat "Components list", one node per plot component, for a file without a tree.
    void BuildComponentsList();
    /// The component tree of the file's component-data block, through the component-data
    /// library. False, with no tree, when there is no block or the library gives none; throws
    /// kPltBadComponentData when a plot component is left without a node.
    bool LoadComponentTree();
    /// Where the component-data library comes from; the one beside the program by default.
    void SetComponentDataFactory(TZuvLibraryFactory factory) { m_zuvFactory = std::move(factory); }
    /// Where the "Options" window comes from (the application's maker).
    void SetOptionsDialogFactory(TOptionsDialogFactory factory)
    {
        m_optionsFactory = std::move(factory);
    }
    /// Hides the "Options" window when it is shown; shows it on `page` and `subPage` (-1: keep
    /// the current one) when hidden; makes it on `page` when there is none yet.
    void ToggleOptionsDialog(int page, int subPage);
    bool IsOptionsDialogShown() const { return m_optionsDialog && m_optionsDialog->IsShown(); }
    IOptionsDialog* GetOptionsDialog() const { return m_optionsDialog.get(); }
    /// Destroys the "Options" window (the main window goes).
    void CloseOptionsDialog() { m_optionsDialog.reset(); }
    /// Whether the component tree holds printed circuit boards.
    bool HasBoards() const { return m_hasBoards; }

    // Variables, ranges and derived results: their part chooses the variables, computes what
    // every step derives, sets the ranges and runs the palette-range commands.

    CPlotDocVariables& GetVariablePart() { return m_variablePart; }
    const CPlotDocVariables& GetVariablePart() const { return m_variablePart; }
    CSVarDescriptor* FindScalarVariable(const char* name) const override
    {
        return m_variablePart.FindScalarVariable(name);
    }
    CVVarDescriptor* FindVectorVariable(const char* name) const override
    {
        return m_variablePart.FindVectorVariable(name);
    }
    /// Shows `variable` on the model's surfaces: its name goes into the 3-D view settings
    /// (state change 0x28, hint 0x4000) unless it is there already.
    void SetModelViewVariable(const CSVarDescriptor* variable);

    // Sections and probes: their part makes, deletes, moves and sweeps them and runs the
    // section commands.

    CPlotDocSections& GetSectionPart() { return m_sectionPart; }
    const CPlotDocSections& GetSectionPart() const { return m_sectionPart; }
    /// The section shown in the section view; null when none.
    CPlotSection* GetCurrentSection() const override { return m_sectionPart.GetCurrentSection(); }

    // Streamlines: their part holds the walls, the tracing context and the settings, makes,
    // deletes and moves streamlines, makes the automatic flow pictures and runs their commands.

    CPlotDocStreamlines& GetStreamlinePart() { return m_streamlinePart; }
    const CPlotDocStreamlines& GetStreamlinePart() const { return m_streamlinePart; }
    /// The part's CreateStreamline, for callers that build a whole result.
    CPlotStreamtrace* CreateStreamline(const char* name, CObjManGroup* group,
                                       const CPlotStreamtrace* source, bool select,
                                       const TPoint3D* seedPoint, bool shortTrace);
    void MoveStreamlineSeed(const TPoint3D& point, CPlotStreamtrace* line) override;
    void TranslateStreamlineGroup(const TPoint3D& offset, CObjManGroup* group) override;
    void MoveStreamlineGroup(const TPoint3D& offset, CObjManGroup* group)
    {
        TranslateStreamlineGroup(offset, group);
    }
    bool BeginObjManStreamlineChange() override;
    void EndObjManStreamlineChange(bool commit) override;

    // What streamlines read of the document
    CStreamIntegrator* GetTracingContext() const override;
    TStreamtraceOptions GetStreamtraceOptions() const override;
    void ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings) override;
    const CSVarDescriptor* FindStreamlineVariable(const CString& name) const override;
    const CScalarField* FindCurrentField(const CSVarDescriptor* variable) const override;

    // Mark-ups and results tables

    /// A new mark-up of `kind` (0 text, 1 line, 2 ellipse) at `point` (client pixels of the
    /// 3-D view, or of the nominal client area without one), named "Text-%d", "Line-%d" or
    /// "Ellipse-%d" with the smallest free number (empty past 999), appended to the "Mark Ups"
    /// group and made current: one state change, hint 0x40000000.
    CObjManLabel* AddMarkUpLabel(CPoint point, int kind);
    void DeleteLabel(CObjManLabel* node);
    /// Appends a table to the "Tables" group and makes it current: one state change, hint
    /// 0x80000000.
    CObjManTable* AddTable(std::unique_ptr<CObjManTable> table);
    void DeleteTable(CObjManTable* node);
    /// Empties the "Probes", "Mark Ups" or "Tables" group in one state change; false (nothing
    /// recorded) for another group or an empty one.
    bool ClearObjectGroup(CObjManGroup* group);

    // XY plots: their part makes, deletes and shows them and runs their commands.

    CPlotDocXyPlots& GetXyPlotPart() { return m_xyPlotPart; }
    const CPlotDocXyPlots& GetXyPlotPart() const { return m_xyPlotPart; }
    /// The part's CreateXyPlot and AddXyPlotPoint, for callers that build a whole result.
    CXyPlotSingleGraph* CreateXyPlot(const char* name, const CXyPlotSingleGraph* source,
                                     bool select);
    CXyPlotPoint* AddXyPlotPoint(CXyPlotSingleGraph* plot,
                                 const CPlotDocXyPlots::TXyPointData* data, int index, bool focus);

    // What sections and probes read of the document

    const CGrid* GetRootGrid() const override { return m_data.m_rootGrid.get(); }
    const CScalarFieldContainer* GetCurrentFields() const override { return m_data.m_fields.get(); }
    int GetPlotComponentCount() const override
    {
        return static_cast<int>(m_data.m_components.size());
    }
    const CPlotComponent* GetPlotComponent(int index) const override
    {
        return m_data.m_components[static_cast<std::size_t>(index)].get();
    }
    void GetDomainExtent(int axis, double& low, double& high) const override;
    TComponentNodeInfo GetComponentNode(const CPlotComponent* component) const override;
    /// The 3-D view settings' mesh display flag; on while there are no settings.
    bool IsMeshDisplayMode() const override;
    void AnnounceChange(std::uint32_t hint) override { NotifyViews(nullptr, hint); }
    // What the XY plots read of the document

    void GetXyDomainBox(TPoint3D& min, TPoint3D& max) const override;
    int GetXyStepCount() const override { return GetTimeStepCount(); }
    double GetXyStepTime(int step) const override;
    int GetXyCurrentStep() const override { return GetCurrentTimeStep(); }
    CSVarDescriptor* GetXyDefaultVariable() const override
    {
        return m_variablePart.GetCurrentScalarVariable();
    }
    CSVarDescriptor* FindXyVariable(const char* name) const override
    {
        return FindScalarVariable(name);
    }
    bool VisitXySteps(IFrameProcessor& processor, int start) override
    {
        return ForEachTimeStep(processor, start);
    }
    void BeginXyChange() override { BeginStateChange(partXyPlots); }
    void EndXyChange(bool commit) override;
    void NotifyXyChange(std::uint32_t hint) override { NotifyViews(nullptr, hint); }
    CObjManNode* GetXyCurrentObject() const override { return m_currentObject; }
    void SetXyCurrentObject(CObjManNode* node) override { SetCurrentObject(node); }
    /// The corners of the loaded model's parts, and the measure between two of them.
    CVerticeContainer& GetVertices() { return *m_vertices; }
    CDistanceMeasure& GetDistanceMeasure() { return *m_distanceMeasure; }

    // What the objects-manager nodes read of the document

    int GetObjManCurrentStep() const override { return GetCurrentTimeStep(); }
    const CMonitorPoint* GetObjManMonitorPoint(int index) const override;
    void GetObjManDomainBox(TPoint3D& min, TPoint3D& max) const override
    {
        GetXyDomainBox(min, max);
    }
    const CDeviceParamTable* GetObjManCatalogue() const override { return &m_data.m_catalogue; }
    const CObjManGroup* GetObjManTables() const override;
    bool GetObjManClientSize(int& width, int& height) const override;

    // Model parameters

    /// Appends the viewer's summary rows to the step's parameters and groups them anew.
    void BuildModelParams();
    const std::vector<std::unique_ptr<CModelParam>>& GetModelParams() const
    {
        return m_data.m_modelParams;
    }
    const CModelParamGroups* GetModelParamGroups() const { return m_paramGroups.get(); }
    /// The data-centre table of a kind: 0 CRACs, 1 racks, 2 tiles.
    std::shared_ptr<const ITableData> GetDataCenterTable(int kind) const;
    /// Rebuilds the CRAC, rack and tile tables of the current step and, when one has rows,
    /// appends their counts and totals to the parameters.
    void BuildDataCenterSummary();
    /// The data-centre tables of the current step; a reader keeps its table alive for as long
    /// as it holds it, even after the next step replaced it.
    std::shared_ptr<const CCRACData> GetCracData() const { return m_cracData; }
    std::shared_ptr<const CRackData> GetRackData() const { return m_rackData; }
    std::shared_ptr<const CTileData> GetTileData() const { return m_tileData; }

    // Report windows: their part opens the data-centre tables, a board's components, the
    // results tables and Find Object, and runs the report commands.

    CPlotDocReportWindows& GetReportWindowPart() { return m_reportWindowPart; }
    const CPlotDocReportWindows& GetReportWindowPart() const { return m_reportWindowPart; }

    // The command table: each command of the document's menus, bars and keys.

    /// The kinds of the current object, by its node's class.
    enum ObjectKind
    {
        kindNone = 0,
        kindComponent = 1,
        kindComponentGroup = 2,
        kindSection = 3,
        kindSections = 4,
        kindStreamline = 5,
        kindStreamlineGroup = 6,
        kindXyPoint = 7,
        kindXyGraph = 8,
        kindXyMultipleGraphs = 9,
        kindXyPlots = 10,
        kindProbes = 11,
        kindProbe = 12,
        kindMarkUps = 13,
        kindMarkUp = 14,
        kindTables = 15,
        kindTable = 16,
    };
    int GetCurrentObjectKind() const;
    /// Whether `id` is a command of the document; then whether it can run and its check mark.
    /// False also for a section normal while no section is current: its items keep their
    /// state.
    bool GetDocCommandState(unsigned int id, bool& enabled, bool& checked) const;
    /// Runs a command of the document; false for an id it does not run (another one's, or a
    /// dialog that a window above the document shows).
    bool RunDocCommand(unsigned int id);
    /// Delete: the current object by its kind; nothing for kinds that cannot go.
    bool CanDeleteCurrentObject() const;
    void DeleteCurrentObject();

    // Configuration files: their part reads and writes the whole view state of a result, and
    // its automatic copy beside the plot file, written whenever the file goes and read when it
    // comes back.

    CPlotDocConfiguration& GetConfigurationPart() { return m_configurationPart; }
    const CPlotDocConfiguration& GetConfigurationPart() const { return m_configurationPart; }
    /// Disables (or enables again) the frames of the document's views around a modal window;
    /// the main frame hands over how.
    void SetViewFramesEnabler(std::function<void(bool enable)> enabler)
    {
        m_viewFramesEnabler = std::move(enabler);
    }
    void EnableViewFrames(bool enable)
    {
        if (m_viewFramesEnabler)
            m_viewFramesEnabler(enable);
    }
    /// Asks the user the question of string `textId` under the caption of string `captionId`
    /// in a message box of `type` (MB_ flags), with the view frames disabled meanwhile; the
    /// box's answer (IDYES, IDNO, ...).
    int AskUser(unsigned int textId, unsigned int captionId, unsigned int type);
    /// Makes the frames of the 3-D, section and palette views where they are missing, so that
    /// a file opened has its views before its configuration is restored; the main frame hands
    /// over how.
    void SetViewFramesMaker(std::function<void()> maker) { m_viewFramesMaker = std::move(maker); }
    /// The application's section view settings (not owned); null until it hands them over.
    void SetSectionViewSettings(CSectionViewSettings* settings) { m_sectionViewSettings = settings; }
    CSectionViewSettings* GetSectionViewSettings() const { return m_sectionViewSettings; }

    // The project report: its part holds the items it covers and its settings, and merges it.

    CPlotDocProjectReport& GetReportPart() { return m_reportPart; }
    const CPlotDocProjectReport& GetReportPart() const { return m_reportPart; }
    /// The part's AddReportItem, GetReportSettings and MergeProjectReport, for callers that
    /// write a whole report.
    void AddReportItem(const char* path) { m_reportPart.AddReportItem(path); }
    CReportSettings& GetReportSettings() const { return m_reportPart.GetReportSettings(); }
    bool MergeProjectReport() { return m_reportPart.MergeProjectReport(); }

    /// Whether the plot file carried the modeller's project report.
    bool HasEmbeddedReport() const { return m_data.m_reportFile != nullptr; }

    /// Where loads get the progress window they show (not owned; the program hands it over
    /// when it makes the document). Without one a load shows no progress and cannot be
    /// cancelled.
    void SetProgressHost(IPlotProgressHost* host) { m_progressHost = host; }

private:
    void OnVariablesRead() override { m_variablePart.CreateMagnitudeVariables(); }
    void OnComponentDataRead() override { (void)LoadComponentTree(); }
    void OnFieldsRead(CScalarFieldContainer& fields) override
    {
        m_variablePart.ComputeMagnitudeFields(&fields);
    }
    void OnStepRead(bool resetRanges) override { m_variablePart.OnStepRead(resetRanges); }

    void ShowLoadProgress();
    void HideLoadProgress();
    /// What the load entry does once the file is read.
    void SetUpLoadedFile();
    /// Deletes a node of a result-object group as one state change of `part` with `hint`.
    void DeleteObjectNode(CObjManNode* node, int part, std::uint32_t hint);

    CPlotFileData m_data;
    std::unique_ptr<CUnitsTable> m_builtInUnits;
    int m_dataLoaded = 0;

    CPlotUpdateBatch m_updates;
    CPlotDomainBox m_domainBox;
    IPlotProgressHost* m_progressHost = nullptr; // not owned
    std::unique_ptr<IPlotLoadProgress> m_progress;

    CPlotRootGroups m_rootGroups;
    TZuvLibraryFactory m_zuvFactory;
    TOptionsDialogFactory m_optionsFactory;
    /// Made on the first request; each loaded file gets a new one.
    std::unique_ptr<IOptionsDialog> m_optionsDialog;
    bool m_hasBoards = false;
    CObjManNode* m_currentObject = nullptr;
    std::vector<CObjManNode*> m_recentlyHidden;
    IPlotSceneView* m_sceneView = nullptr;           // not owned
    CModelViewSettings* m_modelViewSettings = nullptr; // not owned
    std::unique_ptr<CVerticeContainer> m_vertices;
    std::unique_ptr<CDistanceMeasure> m_distanceMeasure;
    /// The node of each plot component in the component tree.
    std::unordered_map<const CPlotComponent*, const CObjManComp*> m_partNodes;

    std::unique_ptr<CModelParamGroups> m_paramGroups;
    std::shared_ptr<const CCRACData> m_cracData;
    std::shared_ptr<const CRackData> m_rackData;
    std::shared_ptr<const CTileData> m_tileData;
    std::function<void(bool enable)> m_viewFramesEnabler;
    std::function<void()> m_viewFramesMaker;
    CSectionViewSettings* m_sectionViewSettings = nullptr; // not owned

    CPlotDocVariables m_variablePart{*this};
    CPlotDocTimeSteps m_timeStepPart{*this};
    CPlotDocReportWindows m_reportWindowPart{*this};
    CPlotDocConfiguration m_configurationPart{*this};
    CPlotDocViewHistory m_historyPart{*this};
    CPlotDocSections m_sectionPart{*this};
    CPlotDocXyPlots m_xyPlotPart{*this};
    CPlotDocStreamlines m_streamlinePart{*this};
    CPlotDocProjectReport m_reportPart{*this};
    // The streamlines part moves the current object and reads the component nodes and the
    // progress host the way the document's own operations do.
    friend class CPlotDocStreamlines;
    // The sections part reads the components, the parameters and the domain box for a new
    // section's plane and deletes nodes the way the document's own operations do.
    friend class CPlotDocSections;
    // The history part copies and puts back every part of the view state.
    friend class CPlotDocViewHistory;
    // The variables part reads the loaded data and the parts whose ranges it takes.
    friend class CPlotDocVariables;
    // The time steps part reads a step into the loaded data.
    friend class CPlotDocTimeSteps;
};
