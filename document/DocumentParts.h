// What the project document needs of the parts of a project that higher layers own (the room
// settings of the data-centre objects, the convergence-monitor data of the solver runs, the
// preprocessed model of the model check). The document makes those parts by class name
// through the archive's dynamic creation, as a file read makes them, and reaches them through
// these small interfaces; a program without the layer that owns a part has no such part.
#pragma once

#include "document/ISolverElementDrawing.h"

#include "model/tree/IObjectWrapper.h"

#include "platform/CArchive.h"
#include "platform/TRegistry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CNodeObj;
class CObject;
class CSolvElemsContainer;
class CSorvikDoc;
class IObjectGrid;
class ISettingsDocument;

/// A new part of a class a higher layer owns; null when that layer is not in the program.
std::unique_ptr<CObject> CreatePart(const char* className);
/// Reads an object of a class that a higher layer owns. When that layer is not in the program
/// only a null object can be right; an object of another class is the archive's bad class.
std::unique_ptr<CObject> ReadPart(CArchive& ar, const char* className);
/// Whether the node is of a class that a higher layer owns; false when that layer is not in the
/// program.
bool IsNodeOfClass(const CNodeObj* node, const char* className);
/// Reads an object of the document's own classes that the reader owns.
template <class T> std::unique_ptr<T> ReadOwned(CArchive& ar)
{
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadOwnedObject(T::GetThisClass())));
}

/// The data-centre room settings of a project.
class IRoomSettingsPart
{
public:
    /// Binds the settings to the document that owns them.
    virtual void SetOwnerDocument(ISettingsDocument* document) = 0;
    /// A project is a room model when it has a raised floor or a drop ceiling.
    virtual bool IsRoomModel() const = 0;
    /// Clears the first enabling flag (the raised floor): files of old versions carried it set
    /// without meaning a room.
    virtual void ClearRaisedFloor() = 0;
    /// The first enabling flag: the room has a raised floor of tiles.
    virtual bool HasRaisedFloor() const = 0;
    /// The edge of a square floor tile, m.
    virtual double GetTileSize() const = 0;
    /// The height at which the room puts a piece of equipment by its placement mode: on the
    /// floor, in the ceiling plane or hanging from the ceiling, the ceiling being at
    /// `roomHeight` without a drop ceiling. False for a node that is no equipment or whose
    /// mode leaves its height alone.
    virtual bool GetEquipmentLevel(const CNodeObj& node, double roomHeight, double& y) const = 0;

protected:
    IRoomSettingsPart() = default;
    IRoomSettingsPart(const IRoomSettingsPart&) = default;
    IRoomSettingsPart& operator=(const IRoomSettingsPart&) = default;
    ~IRoomSettingsPart() = default;
};

/// The convergence-monitor data of a project.
class IMonitorDataPart
{
public:
    /// Forgets every run's history (a reopened project shows none).
    virtual void Reset() = 0;
    /// Sets or clears the run marks of the monitored objects (cleared while a project is
    /// written during a run, so the file does not keep them).
    virtual void SetProbeMarks(bool on) = 0;
    /// The monitor's window shows the probes again (after a probe's properties changed).
    virtual void RefreshProbeViews() = 0;

protected:
    IMonitorDataPart() = default;
    IMonitorDataPart(const IMonitorDataPart&) = default;
    IMonitorDataPart& operator=(const IMonitorDataPart&) = default;
    ~IMonitorDataPart() = default;
};

/// The preprocessed data of one object tree, rebuilt from its tree on its next use.
class IPreprocModelData
{
public:
    virtual ~IPreprocModelData() = default;
    /// With null: forget the tree, so that the data is built again when next asked for.
    virtual void Rebuild(CNodeObj* root) = 0;
    /// Brings the data up to date with its tree (the pre-edit refresh).
    virtual void Update() = 0;
    /// Runs the model check on the data and counts the conflicts it finds.
    virtual int CountConflicts() = 0;
    /// The active fans (enabled fans, and enclosure fans with a flow) and in `commonAxis` the
    /// axis they all blow along, -1 when they differ. Data that finds no fans answers 0.
    virtual int GetActiveFans(int& commonAxis)
    {
        commonAxis = -1;
        return 0;
    }
    /// The model size: the largest extent of the box of all components, 1 without any.
    virtual double GetModelScale() const { return 1.0; }
    /// The grid regions (the model's grid and one per local grid); with `htcOnly` only the
    /// local grids of heat-transfer-coefficient zones. Data without grids answers 1 and 0.
    virtual int GetObjectCount(bool htcOnly) const { return htcOnly ? 0 : 1; }
    /// Runs every model check on the data, filling the document's findings.
    virtual void RunModelCheck() {}
    /// The model check followed by the zonal-grid radiation test, which asks the user to
    /// switch to the advanced radiation model.
    virtual void CheckZonalGridRadiation() { RunModelCheck(); }
    /// The zonal-grid radiation test alone: grid zones other than heat-transfer-coefficient
    /// zones with the fast radiation model. Silent, a failure answers 0 and leaves the reason
    /// with the document; otherwise the user is asked and the answer is 1.
    virtual int TestZonalGridRadiation(bool silent)
    {
        (void)silent;
        return 1;
    }

protected:
    IPreprocModelData() = default;
    IPreprocModelData(const IPreprocModelData&) = default;
    IPreprocModelData& operator=(const IPreprocModelData&) = default;
};

/// The findings and check categories of a project's model check.
/// Two grid lines of a zone that lie closer than the model check allows.
struct TCloseGridLines
{
    /// The node path of the group that owns the zone's grid, under the model root.
    CString zone;
    int axis = 0;
    double first = 0.0;
    double second = 0.0;
};

class IModelErrorsPart
{
public:
    /// Binds the findings to the document that owns them: they follow its model changes.
    virtual void SetOwnerDocument(CSorvikDoc* document) = 0;
    /// The findings whose kind shares a bit with `kindMask` (1: conflicts, 2: warnings).
    virtual int CountErrors(int kindMask) const = 0;
    /// The warnings of the categories that are on and are asked about before a run.
    virtual int CountRunWarnings() const = 0;
    /// The closely spaced grid lines the last check found, in the order found.
    virtual std::vector<TCloseGridLines> GetCloseGridLines() const { return {}; }

protected:
    IModelErrorsPart() = default;
    IModelErrorsPart(const IModelErrorsPart&) = default;
    IModelErrorsPart& operator=(const IModelErrorsPart&) = default;
    ~IModelErrorsPart() = default;
};

/// The files of one solver input set; an empty stub path writes no stub file.
struct TSolverInputPaths
{
    std::string task;
    std::string elements;
    std::string grid;
    std::string model;
    std::string stub;
    std::string block;
};

/// What an input set is written with besides the project: the program's options and the
/// state of the run it is for.
struct TSolverInputOptions
{
    /// The run is a case of a batch queue running with its Network option on: the solver
    /// keeps the whole history of the run.
    bool fullHistory = false;
    /// The lowest temperature the program's options allow, K.
    double minimumTemperature = 213.15;
};

/// What writing an input set computed, for the caller to keep in the project; the writing
/// itself changes nothing of it.
struct TSolverInputResult
{
    /// The run's start time as the files' headers carry it: the project's own when it has
    /// one, else the time of the writing.
    std::string startTime;
    /// The monitored objects in the order of the probe list that the model and elements files
    /// share: an object's place in it is its probe index.
    std::vector<CNodeObj*> probes;
    /// Why the writing failed, naming the file or program; empty after a success.
    std::string message;
};

/// The extra elements a run asks of the grids before its resources are estimated.
struct TSolverElementsRequest
{
    /// Solar loads along `solarDirection` (normalised) with `solarFlux`.
    bool solarLoad = false;
    std::array<double, 3> solarDirection{};
    double solarFlux = 0.0;
    /// Radiation surfaces (the advanced radiation model is on).
    bool radiationSurfaces = false;
};

/// What the grids answer a run's resource check.
struct TSolverElementsEstimate
{
    /// False when there is no element tree: every count is 0.
    bool hasElements = false;
    /// The user cancelled element generation: the run stops without a message.
    bool cancelled = false;
    long long nodes = 0;
    long long cells = 0;
    int radiationSurfaces = 0;
    /// The elements' share of the solver's memory, in MiB.
    long long elementMemoryMiB = 0;
};

/// The solver grids and elements of a project (made by the grid layer).
class IGridsPart
{
public:
    /// The document the grids belong to, told once when the document makes its part (a
    /// document that is not the program's active one has grids too: a batch case, a report).
    virtual void AttachDocument(CSorvikDoc* document) = 0;
    /// Brings the grids up to date, generating their lines (entering grid mode).
    virtual void UpdateGrids() = 0;
    /// Lets the grid tree drop its generated lines (leaving grid mode).
    virtual void DropGeneratedLines() = 0;
    /// Marks a stage of the grid pipeline stale and brings it up to date again.
    virtual void RefreshStage(unsigned int stage) = 0;
    /// Marks the whole grid pipeline stale and rebuilds it (after objects left the model).
    virtual void RebuildAll() = 0;
    /// The grid cells along each axis, summed over all grid blocks.
    virtual std::array<long long, 3> CountGridCells() const = 0;
    /// Brings the solver elements up to date for a run and adds the run's extra elements
    /// (solar loads, radiation surfaces, porous boundary plates); answers the counts the
    /// resource check estimates from.
    virtual TSolverElementsEstimate PrepareElementsForRun(const TSolverElementsRequest& request) = 0;
    /// Writes the solver input set; `result` tells what the writing computed. On failure
    /// answers false with the result's message naming the file or program that failed; files
    /// written before stay.
    virtual bool WriteSolverInput(const TSolverInputPaths& paths,
                                  const TSolverInputOptions& options,
                                  TSolverInputResult& result) = 0;

    // ---- What the model check reads of the grids ------------------------------------------
    /// Brings the solver elements up to date, generating the grids as needed; without
    /// `generate` only elements that exist already are renewed. False when there are none.
    virtual bool UpdateSolverElements(bool generate)
    {
        (void)generate;
        return false;
    }
    /// Whether solver elements exist and are up to date with the model.
    virtual bool AreSolverElementsCurrent() const { return false; }
    /// The power of the solver elements as they stand, W: heat sources and resistor networks
    /// with their largest power, wall patches with their flux times the element's area or
    /// their power (the largest value in a steady run, the independent one in a transient).
    virtual double SumElementPower(bool transient) const
    {
        (void)transient;
        return 0.0;
    }
    /// The anchor lines (those at the faces of objects and zones) along `axis` of the solver
    /// grid generated for the zone whose object grid is `zone` (the first grid below the root
    /// when none was generated for it); false when there is no grid.
    virtual bool GetZoneGridLines(const IObjectGrid* zone, int axis, std::vector<double>& lines)
    {
        (void)zone;
        (void)axis;
        lines.clear();
        return false;
    }
    /// Replaces the closely-spaced findings of the generated grid blocks.
    virtual void UpdateCloseSpacingWarnings() {}

protected:
    IGridsPart() = default;
    IGridsPart(const IGridsPart&) = default;
    IGridsPart& operator=(const IGridsPart&) = default;
    ~IGridsPart() = default;
};

/// The solver elements the grid part generated: the root of its block tree, null while there
/// are none.
class ISolverElementsSource
{
public:
    virtual const CSolvElemsContainer* GetSolverElements() const = 0;

protected:
    ISolverElementsSource() = default;
    ISolverElementsSource(const ISolverElementsSource&) = default;
    ISolverElementsSource& operator=(const ISolverElementsSource&) = default;
    ~ISolverElementsSource() = default;
};


/// Makes the preprocessed data of a tree (registered by the model check).
class IPreprocModelDataFactory
{
public:
    /// New data for one tree of `document`; null when the program has no model check.
    virtual std::unique_ptr<IPreprocModelData> Create(CSorvikDoc* document) const = 0;

protected:
    IPreprocModelDataFactory() = default;
    IPreprocModelDataFactory(const IPreprocModelDataFactory&) = default;
    IPreprocModelDataFactory& operator=(const IPreprocModelDataFactory&) = default;
    ~IPreprocModelDataFactory() = default;
};

/// Headless: no preprocessed data is made.
template <> const IPreprocModelDataFactory& TRegistry<const IPreprocModelDataFactory>::Headless();
