// CPlotFileData: a loaded plot file: its variables, grid tree, components, component-data
// block, project report and time steps, with the fields, surface values and model parameters
// of the current step. The viewer document holds one; the reader fills it.
#pragma once

#include "viewer/reader/CModelParam.h"
#include "viewer/reader/CPlotFileHeader.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CSVarDescriptor.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGrid;
class CPlotComponent;
class CScalarFieldContainer;
class CUnitsTable;
class IPlotLoadProgress;
class IPlotReadListener;

/// Runs over time steps (see CPlotFileData::ForEachTimeStep).
class IFrameProcessor
{
public:
    virtual ~IFrameProcessor() = default;
    /// Handles step `step` with its fields; returns the next step (outside the steps: stop).
    virtual int ProcessFrame(int step, const CScalarFieldContainer* fields) = 0;
};

class CPlotFileData
{
public:
    /// Empty; the catalogue built.
    CPlotFileData();
    CPlotFileData(const CPlotFileData&) = delete;
    CPlotFileData& operator=(const CPlotFileData&) = delete;
    ~CPlotFileData();

    /// Forgets the loaded file (the report file is closed, and so deleted).
    void Clear();

    int GetFileVersion() const { return m_header ? m_header->m_version : 0; }
    int GetTimeStepCount() const { return static_cast<int>(m_steps.size()); }
    /// The record of step `i`; null outside 0 .. count - 1.
    const CTimeStep* GetTimeStep(int i) const;
    const CSVarDescriptor* FindScalarVariable(const char* name) const;

    /// Runs `processor` over steps from `start` while it returns steps of the file. The
    /// current step's fields are the document's; another step is read again from its offset
    /// (the file is first checked to be the one loaded). False, after a message, when the
    /// file changed or a step cannot be read.
    bool ForEachTimeStep(IFrameProcessor& processor, int start);

    // What the reader fills.
    std::unique_ptr<CPlotFileHeader> m_header;
    std::vector<std::unique_ptr<CSVarDescriptor>> m_scalars;
    std::vector<std::unique_ptr<CVVarDescriptor>> m_vectors;
    std::unique_ptr<CGrid> m_rootGrid;
    std::vector<std::unique_ptr<CPlotComponent>> m_components;
    /// Components by the number of the component-data node they belong to.
    std::map<int, std::vector<CPlotComponent*>> m_links;
    /// The component-data block as the file gives it (padding included); empty when none.
    std::string m_componentData;
    /// Per component: whether it lies on a node of the component tree (only those have
    /// device-parameter records). Filled by the component tree; all false without one.
    std::vector<bool> m_componentOnNode;
    /// The project report carried in the file, in a temporary file deleted when closed.
    std::FILE* m_reportFile = nullptr;
    std::vector<CTimeStep> m_steps;
    int m_currentStep = -1;
    std::unique_ptr<CScalarFieldContainer> m_fields;
    std::vector<std::unique_ptr<CModelParam>> m_modelParams;
    std::vector<CMonitorPoint> m_monitorPoints;

    // What the reader uses.
    CDeviceParamTable m_catalogue;
    CPlotDocContext m_context;
    /// The units table whose quantity names model parameters name; null: none known.
    const CUnitsTable* m_units = nullptr;
    IPlotLoadProgress* m_progress = nullptr;
    /// Told of the variables and of every step read; null: nobody.
    IPlotReadListener* m_listener = nullptr;
    /// The loaded file and its modification time at load.
    std::string m_path;
    std::timespec m_modified{};
};
