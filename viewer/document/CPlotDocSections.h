// CPlotDocSections: the document's sections and probes part: creating them with their naming
// rules and the default plane, the current section, plane and variable changes, deleting them,
// their refresh when another time step is loaded, the section sweep a film plays, and the
// section commands of the menus and bars. The sections and probes themselves are nodes of the
// document's "Sections" and "Probes" groups.
#pragma once

#include "foundation/TPoint3D.h"

#include <cstdint>
#include <vector>

class CObjManGroup;
class CObjManProbe;
class CObjManSection;
class CPlot3DDoc;
class CPlotSection;
class CSVarDescriptor;
class CVVarDescriptor;

class CPlotDocSections
{
public:
    explicit CPlotDocSections(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocSections(const CPlotDocSections&) = delete;
    CPlotDocSections& operator=(const CPlotDocSections&) = delete;

    // Sections

    /// A new section named `name`, or "S<n>" with the smallest free n (null, nothing
    /// recorded, when S1 to S999 are taken), on the default plane with the given variables
    /// (the current ones when null); made the current object with `select`.
    CPlotSection* CreateSection(const char* name, bool select, CSVarDescriptor* scalar,
                                CVVarDescriptor* vector);
    /// The section shown in the section view; null when none.
    CPlotSection* GetCurrentSection() const;
    CObjManSection* GetCurrentSectionNode() const { return m_currentSection; }
    void SetCurrentSection(CObjManSection* node);
    /// The scalar variable of the current section; null while there is none.
    CSVarDescriptor* GetCurrentSectionVariable() const;
    /// Hint bits of the change (0 when the normal stays); the caller brackets the change.
    std::uint32_t SetSectionNormal(int normal, CPlotSection* section);
    /// Hint bits of the change; the position is clamped into the domain along the normal.
    std::uint32_t ApplySectionPlane(int normal, double position, CPlotSection* section);
    /// One recorded change of a section's plane (nothing for a null section).
    void SetSectionPlane(int normal, double position, CPlotSection* section);
    /// Steps 0, 1, 2 move by 2 %, 0.2 % and 10 % of the extent, 3 and 4 go to its ends; a null
    /// section means the current one.
    void StepSection(bool upward, int step, CPlotSection* section);
    void SetSectionScalarVariable(CSVarDescriptor* variable, CPlotSection* section);
    void SetSectionVectorVariable(CVVarDescriptor* variable, CPlotSection* section);
    void SetSectionVectorColorVariable(CSVarDescriptor* variable, CPlotSection* section);
    /// The current section's normal as one change; nothing recorded when it stays.
    void SetCurrentSectionNormal(int normal);
    /// The domain's extent along a section normal code (0 z, 1 y, 2 x); other codes leave the
    /// outputs alone.
    void GetDomainRange(int normal, double& low, double& high) const;
    void DeleteSection(CObjManSection* node);
    /// Deletes every section of `group` (which stays).
    void DeleteAllSections(CObjManGroup* group);
    /// No current section any more (one recorded change, hint 0x1); nothing when none.
    void ClearCurrentSection();

    // Probes

    /// A probe at `position` named `name`, or "Probe-<n>" with the smallest free n (an empty
    /// name when Probe-1 to Probe-999 are taken).
    CObjManProbe* CreateProbe(const TPoint3D& position, const char* name, bool select);
    void DeleteProbe(CObjManProbe* node);
    /// Recomputes every probe from the current section's variables.
    void UpdateProbeValues();

    /// Resamples every section and recomputes every probe for the loaded step.
    void RefreshPlotObjects();
    /// The sections went (the document emptied): no current section, nothing recorded.
    void Forget() { m_currentSection = nullptr; }

    // Section sweep: the positions a section passes through in a recorded sweep, and the
    // time each of them is shown in a film of it.

    /// No positions, one second each (also the state of a new document).
    void ResetSectionSweep();
    void AddSectionSweepPosition(double position) { m_sweepPositions.push_back(position); }
    int GetSectionSweepCount() const { return static_cast<int>(m_sweepPositions.size()); }
    /// 0.0 outside 0 .. count - 1.
    double GetSectionSweepPosition(int index) const;
    /// The section's position in frame `frame` of a film of the sweep (one recorded position
    /// a frame; 0.0 outside the sweep).
    double GetSectionFramePosition(int frame) const { return GetSectionSweepPosition(frame); }
    double GetSectionSweepDuration() const { return m_sweepDuration; }
    void SetSectionSweepDuration(double seconds) { m_sweepDuration = seconds; }

    /// Runs a section command of the document's menus and bars (create a section, its normal,
    /// the section position item); false for another id.
    bool RunCommand(unsigned int id);
    /// Whether `id` is one of those commands; then its enabled and checked states. False also
    /// for a section normal while no section is current: its items keep their state.
    bool GetCommandState(unsigned int id, bool& enabled, bool& checked) const;

private:
    /// The default plane of a new section: normal code and position.
    void GetDefaultSectionPlane(int& normal, double& position) const;

    CPlot3DDoc& m_doc;
    CObjManSection* m_currentSection = nullptr;
    std::vector<double> m_sweepPositions;
    double m_sweepDuration = 1.0;
};
