// A project document for model tests: answers from plain members and records notifications.
#pragma once

#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"

#include <vector>

/// Global settings with plain members.
class CFakeGlobalSettings : public IGlobalSettings
{
public:
    double GetTemperature() const override { return m_temperature; }
    double GetFluidConductivity() const override { return m_fluidConductivity; }
    double GetPressure() const override { return m_pressure; }
    double GetKinematicViscosity() const override { return m_kinematicViscosity; }
    int GetTurbulenceModel() const override { return m_turbulenceModel; }

    double m_temperature = 293.15;
    double m_fluidConductivity = 0.025;
    double m_pressure = 101325.0;
    double m_kinematicViscosity = 1.5e-5;
    int m_turbulenceModel = 0;
};

// Queries read public members and notifications write them, so a test prepares the state, runs
// model code and then inspects what was recorded. The node pointers are plain ones: the document
// neither owns nor deletes the model root or the nodes it is told about.
class CFakeModelDocument : public IModelDocument
{
public:
    // One NotifyUpdate call as received. The pointers are only copied, so a test that follows
    // them, and does not just compare them, must keep the objects alive.
    struct TUpdate
    {
        CObject* sender;
        std::uint64_t hint;
        CNodeObj* node;
    };

    CGroupObj* GetModelRoot() const override { return m_pModelRoot; }
    // Every node gets the same answer, whatever tree it hangs in.
    int GetNodeTree(const CNodeObj*) const override { return m_nNodeTree; }
    bool IsSettingUp() const override { return m_bSettingUp; }
    bool IsRoomModel() const override { return m_bRoomModel; }
    void CreateRoomFloorAndCeiling() override { ++m_nRoomRebuilds; }
    double GetLengthTolerance() const override { return m_lengthTolerance; }
    bool GetMinObjectSize(double& size) const override
    {
        // On failure `size` keeps the caller's value, so callers must look at the result first.
        if (!m_bHasProjectSettings)
            return false;
        size = m_minObjectSize;
        return true;
    }
    bool IsTransient() const override { return m_bTransient; }
    const IGlobalSettings* GetGlobalSettings() const override
    {
        // The pointer leads into this document: later changes to `m_globalSettings` show through
        // it, and it ends with the document.
        return m_bHasGlobalSettings ? &m_globalSettings : nullptr;
    }
    /// The position of the path among `m_probePaths`; -1 for an empty path or none.
    int GetProbeIndex(const CString& path) override
    {
        if (path.IsEmpty())
            return -1;
        // With duplicate paths the first position wins: for {"a", "b", "b"} the path "b" gives 1.
        for (size_t i = 0; i < m_probePaths.size(); ++i)
            if (m_probePaths[i] == path)
                return static_cast<int>(i);
        return -1;
    }
    const CString& GetFolder() const override { return m_folder; }
    CString GetSubmodelNameText() const override { return m_submodelNameText; }
    /// Numbers the name like the document: "-1", "-2", ... before the extension, until it is
    /// none of `m_submodelFileNames`.
    bool MakeUniqueSubmodelFileName(const CString& name, CString& unique) const override
    {
        const auto taken = [this](const CString& candidate)
        {
            for (const CString& used : m_submodelFileNames)
                if (used == candidate)
                    return true;
            return false;
        };
        // A free name comes back unchanged, without a number.
        if (!taken(name))
        {
            unique = name;
            return true;
        }
        // The last dot splits the name, so "Pump.v2.dat" gives the stem "Pump.v2" and the tail
        // ".dat". A name without a dot has an empty tail and takes its number at the very end.
        const int dot = name.ReverseFind('.');
        const CString stem = dot < 0 ? name : name.Left(dot);
        const CString tail = dot < 0 ? CString() : name.Mid(dot);
        // No upper limit is needed: each number gives a different candidate and the list of used
        // names is finite, so a free one turns up. With "Fan.dat" and "Fan-1.dat" taken, number 1
        // fails and number 2 yields "Fan-2.dat". Numbers are added to the name as given, so asking
        // for the taken "Fan-1.dat" tries "Fan-1-1.dat" first.
        for (int number = 1;; ++number)
        {
            CString candidate;
            candidate.Format("%s-%d%s", stem.GetString(), number, tail.GetString());
            if (!taken(candidate))
            {
                unique = candidate;
                return true;
            }
        }
    }
    void NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) override
    {
        // Appending keeps the calls in order, repeated ones included.
        m_updates.push_back({sender, hint, node});
    }
    void BeginUpdateBatch() override { ++m_nBatchDepth; }
    void EndUpdateBatch(bool) override { --m_nBatchDepth; }
    void SetNodeDisabled(CNodeObj* node, bool disable) override
    {
        // Only the latest call is remembered, and the node itself is left as it was.
        m_pDisabledNode = node;
        m_bDisabled = disable;
    }
    CNodeObj* GetSelectableAncestor(CNodeObj* node) const override { return node; }

    CGroupObj* m_pModelRoot = nullptr;
    int m_nNodeTree = 0;
    bool m_bSettingUp = false;
    bool m_bRoomModel = false;
    int m_nRoomRebuilds = 0;
    double m_lengthTolerance = 1e-9;
    bool m_bHasProjectSettings = true;
    double m_minObjectSize = 1e-6;
    bool m_bTransient = false;
    bool m_bHasGlobalSettings = true;
    CFakeGlobalSettings m_globalSettings;
    CString m_submodelNameText;
    /// The project folder, with its closing separator; empty for a project never saved.
    CString m_folder;
    /// Paths of the model's temperature probes, in probe order.
    std::vector<CString> m_probePaths;
    /// File names of the submodels already in the model.
    std::vector<CString> m_submodelFileNames;
    std::vector<TUpdate> m_updates;
    // Back at 0 once every begun batch has ended; a negative value means an end came without its
    // begin.
    int m_nBatchDepth = 0;
    CNodeObj* m_pDisabledNode = nullptr;
    bool m_bDisabled = false;
};
