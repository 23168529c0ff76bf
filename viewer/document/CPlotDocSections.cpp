// CPlotDocSections: the document's sections and probes part.
#include "viewer/document/CPlotDocSections.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/reader/CModelParam.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace
{

// Creates, moves, recolours and deletes the sections and probes that hang as nodes in the
// document's object tree. Edits are bracketed by state changes on the document, which are
// cancelled when a plane turns out not to change, and the views get hint bits telling what moved
// or turned. SetSectionNormal and ApplySectionPlane do the bare plane work and return those bits,
// leaving the bracketing to their callers. The current section is a plain pointer into the tree,
// so it is cleared before its node is removed. Probes are recomputed when another section becomes
// current or its scalar or vector variable changes.
constexpr unsigned int kGravityVectorName = 385;
// Plot-component type of fans and the device value of their volumetric flow rate.
constexpr int kFanType = 4;
constexpr int kVolumeFlowRateCode = 14;
// Bounds the name search. With S1 to S999 taken CreateSection gives up, while CreateProbe carries
// on with an empty name when its own numbers run out.
constexpr int kMaxSectionNumber = 999;
constexpr int kMaxProbeNumber = 999;

/// Calls `visit` for every section node with a section in the subtree of `group`.
void ForEachSection(const CObjManGroup* group, const std::function<void(CObjManSection&)>& visit)
{
    // A missing group counts as an empty one, so callers can pass the document's group unchecked.
    if (!group)
        return;
    // The walk goes by index over the live tree, so `visit` must not insert or remove nodes.
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CObjManNode* child = group->GetChild(i);
        if (auto* section = dynamic_cast<CObjManSection*>(child))
        {
            // Nodes without a section are skipped, so visitors may dereference GetSection()
            // without a test.
            if (section->GetSection())
                visit(*section);
        }
        else if (auto* sub = dynamic_cast<CObjManGroup*>(child))
            ForEachSection(sub, visit);
    }
}

/// `pattern` with the smallest number 1..`last` that makes a name not in `taken`; empty when
/// there is none.
CString FirstFreeName(const char* pattern, int last, const std::set<std::string>& taken)
{
    // Counting restarts at 1 on each call, so gaps are filled first: with S1, S2 and S4 taken the
    // result is S3, and the number of a deleted section comes back into use.
    for (int n = 1; n <= last; ++n)
    {
        char candidate[32];
        // `pattern` has to hold exactly one %d, as n is the sole argument that follows it.
        std::snprintf(candidate, sizeof candidate, pattern, n);
        if (!taken.contains(candidate))
            return CString(candidate);
    }
    return CString();
}

/// The world axis of a section normal code: 0 z, 1 y, 2 x.
int NormalAxis(int normal)
{
    // The table is indexed unchecked, so the code must already be known to lie in 0 to 2, as
    // GetDomainRange makes sure.
    return CPlotSection::kAxisOrder[normal][2];
}

} // namespace

void CPlotDocSections::GetDomainRange(int normal, double& low, double& high) const
{
    if (normal < 0 || normal > 2)
        return;
    m_doc.GetDomainExtent(NormalAxis(normal), low, high);
}

CPlotSection* CPlotDocSections::GetCurrentSection() const
{
    return m_currentSection ? m_currentSection->GetSection() : nullptr;
}

CSVarDescriptor* CPlotDocSections::GetCurrentSectionVariable() const
{
    const CPlotSection* section = GetCurrentSection();
    return section ? section->GetScalarVariable() : nullptr;
}

// Picks two axes that lie in the plane and takes the remaining one as its normal. For a fan along
// x in a domain of 10 by 4 by 6 the main axis is 0 and the longest other extent is 6 along z, so
// the normal axis is 3 - 0 - 2 = 1 and the code 2 - 1 = 1: a plane across y through the middle of
// the fan.
void CPlotDocSections::GetDefaultSectionPlane(int& normal, double& position) const
{
    // The main axis: the axis of the fan with the largest flow, else of gravity, else z.
    const CPlotComponent* fan = nullptr;
    double largestFlow = 0.0;
    for (const std::unique_ptr<CPlotComponent>& part : m_doc.m_data.m_components)
    {
        if (part->GetType() != kFanType)
            continue;
        const CDeviceParamValues* values = part->GetDeviceParams(-1);
        double flow = 0.0;
        // A fan without a flow value cannot be ranked and is passed over; if that holds for all
        // fans, gravity decides.
        if (!values || !values->FindValue(kVolumeFlowRateCode, flow))
            continue;
        // `!fan` admits the first ranked fan even with a zero or negative flow, and the strict
        // comparison keeps the earlier of two equal fans.
        if (!fan || flow > largestFlow)
        {
            fan = part.get();
            largestFlow = flow;
        }
    }
    int mainAxis = 2;
    // The axis is used as an index below, so it is forced into 0 to 2.
    if (fan)
        mainAxis = std::clamp(fan->GetAxis(), 0, 2);
    else
    {
        const CString gravityName = LoadResStringOr(kGravityVectorName, "Gravity Vector");
        const CModelParam* param =
            m_doc.m_paramGroups ? m_doc.m_paramGroups->FindParam(gravityName) : nullptr;
        if (const auto* gravity = dynamic_cast<const CVectorModelParam*>(param))
        {
            // Magnitudes are compared because the sign does not matter for an axis: (0, 0, -9.81)
            // gives 2. A tie keeps the lower axis, so an all-zero vector gives x, whereas a
            // missing parameter leaves the default z.
            mainAxis = 0;
            for (int axis = 1; axis < 3; ++axis)
                if (std::fabs(gravity->m_value[axis]) > std::fabs(gravity->m_value[mainAxis]))
                    mainAxis = axis;
        }
    }
    // The second axis: the longest other extent of the domain.
    int secondAxis = -1;
    double longest = -1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double extent =
            axis == mainAxis ? 0.0
                             : m_doc.m_domainBox.GetMax()[axis] - m_doc.m_domainBox.GetMin()[axis];
        if (extent > longest)
        {
            longest = extent;
            secondAxis = axis;
        }
    }
    // Happens, for instance, when the main axis is x and the domain is flat in y and z: axis 0
    // enters first with 0.0 and nothing beats it. Without this step the next line would give 3 - 0
    // - 0 = 3, past the last axis.
    if (secondAxis == mainAxis)
        secondAxis = (mainAxis + 1) % 3;
    // The three axis numbers add up to 3, so taking two away leaves the third.
    const int normalAxis = 3 - mainAxis - secondAxis;
    normal = 2 - normalAxis;
    position = fan ? 0.5 * (fan->GetLowerCorner()[normalAxis] + fan->GetUpperCorner()[normalAxis])
                   : m_doc.m_domainBox.GetCentre()[normalAxis];
}

// A name passed in is used as it is, without a check for duplicates. The node joins the tree
// first, then gets its plane, its variables and last the selection, all inside one state change.
CPlotSection* CPlotDocSections::CreateSection(const char* name, bool select,
                                              CSVarDescriptor* scalar, CVVarDescriptor* vector)
{
    if (!m_doc.GetSections())
        return nullptr;
    CString sectionName = name ? name : "";
    if (sectionName.IsEmpty())
    {
        // Names are gathered from nested groups too, so an automatic name is new to the whole tree
        // and not just to one group.
        std::set<std::string> taken;
        ForEachSection(m_doc.GetSections(),
                       [&](CObjManSection& node) { taken.insert(node.GetName().GetString()); });
        sectionName = FirstFreeName("S%d", kMaxSectionNumber, taken);
        if (sectionName.IsEmpty())
            return nullptr;
    }
    // Opened after the last early return, since a change once begun has to be ended or cancelled.
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    auto owned = std::make_unique<CObjManSection>(std::make_unique<CPlotSection>(&m_doc));
    // Raw pointers are taken before the move into the tree, which leaves `owned` empty.
    CObjManSection* node = owned.get();
    CPlotSection* section = node->GetSection();
    node->SetName(sectionName);
    m_doc.GetSections()->InsertChild(std::move(owned));
    int normal = 0;
    double position = 0.0;
    // ApplySectionPlane clamps this position and builds the pieces even if the plane equals the
    // one the section starts with. Its hints can be dropped, as hintSections is sent below.
    GetDefaultSectionPlane(normal, position);
    (void)ApplySectionPlane(normal, position, section);
    section->SetVectorVariable(vector ? vector : m_doc.GetVariablePart().GetCurrentVectorVariable(),
                               true);
    section->SetScalarVariable(scalar ? scalar : m_doc.GetVariablePart().GetCurrentScalarVariable(),
                               true);
    if (select)
        m_doc.SetCurrentObject(node);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSections);
    m_doc.EndStateChange();
    return section;
}

// The position is taken as given, with no clamping to the domain.
CObjManProbe* CPlotDocSections::CreateProbe(const TPoint3D& position, const char* name, bool select)
{
    if (!m_doc.GetProbes())
        return nullptr;
    CString probeName = name ? name : "";
    if (probeName.IsEmpty())
    {
        std::set<std::string> taken;
        // Just the group's direct children are searched for names, while the section names come
        // from nested groups as well.
        for (int i = 0; i < m_doc.GetProbes()->GetChildCount(); ++i)
        {
            const auto* probe = dynamic_cast<const CObjManProbe*>(m_doc.GetProbes()->GetChild(i));
            if (probe && probe->GetProbe())
                taken.insert(probe->GetName().GetString());
        }
        // With every number taken the probe goes without a name.
        probeName = FirstFreeName("Probe-%d", kMaxProbeNumber, taken);
    }
    m_doc.BeginStateChange(CPlot3DDoc::partProbes);
    auto owned = std::make_unique<CObjManProbe>(std::make_unique<CProbe>(position, &m_doc));
    CObjManProbe* node = owned.get();
    node->SetName(probeName);
    m_doc.GetProbes()->InsertChild(std::move(owned));
    if (select)
        m_doc.SetCurrentObject(node);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintProbes);
    m_doc.EndStateChange();
    return node;
}

// A null node leaves no section current. The old node loses its active flag while the pointer
// still names it, and the probes are recomputed after the switch because they depend on the
// current section's variables.
void CPlotDocSections::SetCurrentSection(CObjManSection* node)
{
    if (node == m_currentSection)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    if (m_currentSection)
        m_currentSection->ModifyFlags(CObjManNode::kActive, 0);
    m_currentSection = node;
    if (node)
        node->ModifyFlags(0, CObjManNode::kActive);
    UpdateProbeValues();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintCurrentSection);
    m_doc.EndStateChange();
}

// Turning drops the old position, which was a coordinate on another axis, and puts the section in
// the middle of the domain: with a range of 2 to 10 along the new normal it lands at 6.
std::uint32_t CPlotDocSections::SetSectionNormal(int normal, CPlotSection* section)
{
    if (!section || normal < 0 || normal > 2 || section->GetNormal() == normal)
        return 0;
    const bool current = section == GetCurrentSection();
    std::uint32_t hints =
        CPlot3DDoc::hintSectionPlane | (current ? CPlot3DDoc::hintCurrentSectionTurned : 0u);
    const double before = section->GetPosition();
    // The normal goes first, as SetPosition below builds the pieces and needs the final normal for
    // it.
    section->SetNormal(normal, false);
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(normal, low, high);
    section->SetPosition(0.5 * (low + high), true);
    // The bare coordinates are compared although they belong to different axes: a turn from z = 6
    // to x = 6 is reported as turned but not as moved.
    if (current && section->GetPosition() != before)
        hints |= CPlot3DDoc::hintCurrentSectionMoved;
    return hints;
}

// Works out what really changes, applies it and reports it. Turning the current section from z = 3
// to x = 3 sets the plane and turned bits without the moved bit, and still rebuilds the section.
std::uint32_t CPlotDocSections::ApplySectionPlane(int normal, double position,
                                                  CPlotSection* section)
{
    if (!section || normal < 0 || normal > 2)
        return 0;
    const bool current = section == GetCurrentSection();
    std::uint32_t hints = 0;
    if (normal != section->GetNormal())
    {
        hints |=
            CPlot3DDoc::hintSectionPlane | (current ? CPlot3DDoc::hintCurrentSectionTurned : 0u);
        section->SetNormal(normal, false);
    }
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(normal, low, high);
    // With a range of 0 to 10, -3 becomes 0 and 12 becomes 10. Clamping comes before the
    // comparison, so pushing a section on the boundary further out counts as no change.
    position = position < low ? low : std::min(position, high);
    if (position != section->GetPosition())
        hints |=
            CPlot3DDoc::hintSectionPlane | (current ? CPlot3DDoc::hintCurrentSectionMoved : 0u);
    // A new section has no pieces yet: it is built even on an unchanged plane.
    if (hints != 0 || !section->GetRootPiece())
        section->SetPosition(position, true);
    return hints;
}

void CPlotDocSections::SetSectionPlane(int normal, double position, CPlotSection* section)
{
    if (!section)
        return;
    // Begun before the outcome is known, so that the section is altered inside the change; when no
    // hints come back it is cancelled instead of ended.
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    const std::uint32_t hints = ApplySectionPlane(normal, position, section);
    if (hints == 0)
    {
        m_doc.CancelStateChange();
        return;
    }
    if (section == GetCurrentSection())
        UpdateProbeValues();
    m_doc.NotifyViews(nullptr, hints);
    m_doc.EndStateChange();
}

void CPlotDocSections::StepSection(bool upward, int step, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section)
        return;
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(section->GetNormal(), low, high);
    // The extent carries the direction, so one set of factors serves both ways. In a range of 0 to
    // 50, step 0 moves by 1, step 1 by 0.1 and step 2 by 5.
    const double d = upward ? high - low : low - high;
    double position = section->GetPosition();
    switch (step)
    {
    case 0:
        position += 0.02 * d;
        break;
    case 1:
        position += 0.002 * d;
        break;
    case 2:
        position += 0.1 * d;
        break;
    // The jumps to the ends ignore `upward`.
    case 3:
        position = low;
        break;
    case 4:
        position = high;
        break;
    default:
        break;
    }
    // Clamping is left to SetSectionPlane: in a range of 0 to 50, 49.5 plus 1 ends at 50.
    SetSectionPlane(section->GetNormal(), position, section);
}

void CPlotDocSections::SetSectionScalarVariable(CSVarDescriptor* variable, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetScalarVariable() == variable)
        return;
    // The ranges part is recorded along with the sections, because the range view switches to the
    // variable within the same change.
    m_doc.BeginStateChange(CPlot3DDoc::partSections | CPlot3DDoc::partVariableRanges);
    section->SetScalarVariable(variable, true);
    if (section == GetCurrentSection())
        UpdateProbeValues();
    m_doc.GetVariablePart().ShowVariableInRangeView(variable);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintColouring | CPlot3DDoc::hintSectionVariables);
    m_doc.EndStateChange();
}

// Recolouring the vectors leaves the probes alone, in contrast to the scalar and vector setters.
void CPlotDocSections::SetSectionVectorColorVariable(CSVarDescriptor* variable,
                                                     CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetVectorColorVariable() == variable)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    section->SetVectorColorVariable(variable, true);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintColouring | CPlot3DDoc::hintSectionVariables);
    m_doc.EndStateChange();
}

void CPlotDocSections::SetSectionVectorVariable(CVVarDescriptor* variable, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetVectorVariable() == variable)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    section->SetVectorVariable(variable, true);
    if (section == GetCurrentSection())
        UpdateProbeValues();
    m_doc.EndStateChange();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSectionVariables);
}

// Both delete methods call this with their own state change open, so the bracket here has to nest
// in theirs.
void CPlotDocSections::ClearCurrentSection()
{
    if (!m_currentSection)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    m_currentSection->ModifyFlags(CObjManNode::kActive, 0);
    m_currentSection = nullptr;
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintCurrentSection);
    m_doc.EndStateChange();
}

void CPlotDocSections::DeleteSection(CObjManSection* node)
{
    if (!node || !node->GetParent())
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    m_doc.BeginUpdate();
    // The selection moves on while the node still has its place among its siblings.
    if (node == m_doc.m_currentObject)
        m_doc.SelectNextSiblingOf(node);
    // This needs the live node, whose flag it clears; without it m_currentSection would point at a
    // removed node.
    if (node == m_currentSection)
        ClearCurrentSection();
    // Covers a sibling search that left the node selected, as the pointer must not outlive the
    // node.
    if (m_doc.m_currentObject == node)
        m_doc.m_currentObject = nullptr;
    m_doc.ForgetHidden(node);
    (void)node->GetParent()->RemoveChild(node);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSections);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
}

void CPlotDocSections::DeleteAllSections(CObjManGroup* group)
{
    if (!group)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    m_doc.BeginUpdate();
    // The group itself stays, so it can take over a selection that lies inside it.
    if (m_doc.m_currentObject && m_doc.m_currentObject->IsDescendantOf(group))
        m_doc.SetCurrentObject(group);
    ClearCurrentSection();
    // Has to run while the children still exist.
    for (int i = 0; i < group->GetChildCount(); ++i)
        m_doc.ForgetHidden(group->GetChild(i));
    group->DeleteAllChildren();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSections);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
}

void CPlotDocSections::DeleteProbe(CObjManProbe* node)
{
    m_doc.DeleteObjectNode(node, CPlot3DDoc::partProbes, CPlot3DDoc::hintProbes);
}

// Opens no state change and sends no hint, so both are up to the caller.
void CPlotDocSections::RefreshPlotObjects()
{
    ForEachSection(m_doc.GetSections(),
                   [](CObjManSection& node) { node.GetSection()->RefreshValues(); });
    UpdateProbeValues();
}

void CPlotDocSections::UpdateProbeValues()
{
    if (!m_doc.GetProbes())
        return;
    for (int i = 0; i < m_doc.GetProbes()->GetChildCount(); ++i)
        if (auto* node = dynamic_cast<CObjManProbe*>(m_doc.GetProbes()->GetChild(i)))
            if (node->GetProbe())
                node->GetProbe()->UpdateValues();
}

void CPlotDocSections::ResetSectionSweep()
{
    m_sweepPositions.clear();
    m_sweepDuration = 1.0;
}

// 0.0 can also be a recorded position; compare the index with GetSectionSweepCount() to tell the
// two apart.
double CPlotDocSections::GetSectionSweepPosition(int index) const
{
    if (index < 0 || index >= GetSectionSweepCount())
        return 0.0;
    return m_sweepPositions[static_cast<std::size_t>(index)];
}

// Works on the selected object, not on m_currentSection: with another kind of object selected
// nothing happens, even if the section view shows a section.
void CPlotDocSections::SetCurrentSectionNormal(int normal)
{
    auto* node = dynamic_cast<CObjManSection*>(m_doc.GetCurrentObject());
    if (!node || !node->GetSection())
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partSections);
    // The hints double as the test for a change: 0 means that the normal was already set or the
    // code is out of range.
    if (const std::uint32_t hint = SetSectionNormal(normal, node->GetSection()))
    {
        m_doc.NotifyViews(nullptr, hint);
        m_doc.EndStateChange();
    }
    else
        m_doc.CancelStateChange();
}

// `checked` is written for the three normals alone; for the other commands it keeps the caller's
// value.
bool CPlotDocSections::GetCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    switch (id)
    {
    case kCreateSectionCommand:
        enabled = true;
        return true;
    case kSectionPositionCommand:
        enabled = m_doc.GetCurrentObjectKind() == CPlot3DDoc::kindSection;
        return true;
    case kZNormalCommand:
    case kYNormalCommand:
    case kXNormalCommand:
    {
        // Without a current section the items keep the state they had.
        const auto* node = dynamic_cast<const CObjManSection*>(m_doc.GetCurrentObject());
        if (!node || !node->GetSection())
            return false;
        enabled = true;
        checked = node->GetSection()->GetNormal() == static_cast<int>(id == kZNormalCommand   ? 0
                                                                      : id == kYNormalCommand ? 1
                                                                                              : 2);
        return true;
    }
    default:
        return false;
    }
}

bool CPlotDocSections::RunCommand(unsigned int id)
{
    switch (id)
    {
    case kCreateSectionCommand:
        // Without loaded data nothing is created, yet the id still counts as handled.
        if (m_doc.IsDataLoaded())
            (void)CreateSection(nullptr, true, nullptr, nullptr);
        return true;
    case kSectionPositionCommand:
        return true;
    case kZNormalCommand:
        SetCurrentSectionNormal(0);
        return true;
    case kYNormalCommand:
        SetCurrentSectionNormal(1);
        return true;
    case kXNormalCommand:
        SetCurrentSectionNormal(2);
        return true;
    default:
        return false;
    }
}
