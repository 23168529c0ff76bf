// CPlot3DDoc: the user's sections and probes: creation with their naming rules and the default
// plane, the current section, plane and variable changes, deletion, and the refresh of both
// when another time step is loaded.
#include "viewer/document/CPlot3DDoc.h"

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

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace
{

constexpr unsigned int kGravityVectorName = 385;
// Plot-component type of fans and the device value of their volumetric flow rate.
constexpr int kFanType = 4;
constexpr int kVolumeFlowRateCode = 14;
// The two limits act differently when they are reached: CreateSection gives up, while CreateProbe
// carries on without a name.
constexpr int kMaxSectionNumber = 999;
constexpr int kMaxProbeNumber = 999;

/// Calls `visit` for every section node with a section in the subtree of `group`.
void ForEachSection(const CObjManGroup* group, const std::function<void(CObjManSection&)>& visit)
{
    if (!group)
        return;
    // Walks depth first in child order, so sections inside nested groups are visited as well. The
    // visitor must not add or remove nodes, as the loop indexes the live child list.
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CObjManNode* child = group->GetChild(i);
        if (auto* section = dynamic_cast<CObjManSection*>(child))
        {
            // A node whose section is null is passed over, so visitors may use GetSection()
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
    // Gaps are filled first: with S1 and S3 taken, the result is S2.
    for (int n = 1; n <= last; ++n)
    {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, pattern, n);
        if (!taken.contains(candidate))
            return CString(candidate);
    }
    return CString();
}

/// The world axis of a section normal code: 0 z, 1 y, 2 x.
int NormalAxis(int normal)
{
    // Indexes the table without a range check; callers must have made sure that the code is 0, 1
    // or 2.
    return CPlotSection::kAxisOrder[normal][2];
}

} // namespace

void CPlot3DDoc::GetDomainExtent(int axis, double& low, double& high) const
{
    m_domainBox.GetExtent(axis, low, high);
}

TComponentNodeInfo CPlot3DDoc::GetComponentNode(const CPlotComponent* component) const
{
    TComponentNodeInfo info;
    const auto found = m_partNodes.find(component);
    if (found == m_partNodes.end())
        return info;
    const CObjManComp* node = found->second;
    info.m_node = node;
    info.m_kind = node->GetKind();
    info.m_partCount = static_cast<int>(node->GetParts().size());
    info.m_firstPart = node->GetParts().empty() ? nullptr : node->GetParts().front();
    info.m_flags = node->GetFlags();
    info.m_parentImage = node->GetParent() ? node->GetParent()->GetImageIndex() : -1;
    return info;
}

// Gives the domain's limits along the axis of a section normal. For a code outside 0 to 2 both
// outputs are left untouched, so callers set them beforehand.
void CPlot3DDoc::GetDomainRange(int normal, double& low, double& high) const
{
    if (normal < 0 || normal > 2)
        return;
    GetDomainExtent(NormalAxis(normal), low, high);
}

// Null both when no section is current and when the current node carries no section.
CPlotSection* CPlot3DDoc::GetCurrentSection() const
{
    return m_currentSection ? m_currentSection->GetSection() : nullptr;
}

CSVarDescriptor* CPlot3DDoc::GetCurrentSectionVariable() const
{
    const CPlotSection* section = GetCurrentSection();
    return section ? section->GetScalarVariable() : nullptr;
}

// Chooses a plane that contains the main axis and the longest other axis of the domain; the
// remaining axis becomes the normal. The plane passes through the middle of the chosen fan, or
// through the domain's centre when there is none.
void CPlot3DDoc::GetDefaultSectionPlane(int& normal, double& position) const
{
    // The main axis: the axis of the fan with the largest flow, else of gravity, else z.
    const CPlotComponent* fan = nullptr;
    double largestFlow = 0.0;
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
    {
        if (part->GetType() != kFanType)
            continue;
        const CDeviceParamValues* values = part->GetDeviceParams(-1);
        double flow = 0.0;
        // Fans without device values or without a flow value do not take part in the choice.
        if (!values || !values->FindValue(kVolumeFlowRateCode, flow))
            continue;
        // The first fan that has a value is accepted whatever its flow, so zero flows still yield
        // a fan. On equal flows the earlier one stays.
        if (!fan || flow > largestFlow)
        {
            fan = part.get();
            largestFlow = flow;
        }
    }
    // z is the answer when neither a fan nor a gravity vector is found.
    int mainAxis = 2;
    if (fan)
        mainAxis = std::clamp(fan->GetAxis(), 0, 2);
    else
    {
        const CString gravityName = LoadResStringOr(kGravityVectorName, "Gravity Vector");
        const CModelParam* param = m_paramGroups ? m_paramGroups->FindParam(gravityName) : nullptr;
        if (const auto* gravity = dynamic_cast<const CVectorModelParam*>(param))
        {
            // The component with the largest magnitude wins, whatever its sign: (0, 0, -9.81)
            // gives axis 2. Ties go to the lower axis.
            mainAxis = 0;
            for (int axis = 1; axis < 3; ++axis)
                if (std::fabs(gravity->m_value[axis]) > std::fabs(gravity->m_value[mainAxis]))
                    mainAxis = axis;
        }
    }
    // The second axis: the longest other extent of the domain.
    int secondAxis = -1;
    // Starting below zero lets the first axis be accepted even with an extent of 0, so secondAxis
    // is always set for an ordinary domain box.
    double longest = -1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double extent =
            axis == mainAxis ? 0.0 : m_domainBox.GetMax()[axis] - m_domainBox.GetMin()[axis];
        if (extent > longest)
        {
            longest = extent;
            secondAxis = axis;
        }
    }
    if (secondAxis == mainAxis)
        secondAxis = (mainAxis + 1) % 3;
    // The axis numbers 0, 1 and 2 add up to 3, so subtracting two of them leaves the third: main
    // axis 2 and second axis 0 give 1, which is y.
    const int normalAxis = 3 - mainAxis - secondAxis;
    // Normal codes run opposite to axis numbers: 0 is z and 2 is x, so axis 1 maps to code 1 and
    // axis 2 to code 0.
    normal = 2 - normalAxis;
    position = fan ? 0.5 * (fan->GetLowerCorner()[normalAxis] + fan->GetUpperCorner()[normalAxis])
                   : m_domainBox.GetCentre()[normalAxis];
}

// Without a name, the first free one of the form S1, S2 and so on is used; a name that is passed
// in is not checked against existing ones. Null variables fall back to the document's current
// ones. Returns null, before a state change is opened, if there is no sections group or no free
// name.
CPlotSection* CPlot3DDoc::CreateSection(const char* name, bool select, CSVarDescriptor* scalar,
                                        CVVarDescriptor* vector)
{
    if (!GetSections())
        return nullptr;
    CString sectionName = name ? name : "";
    if (sectionName.IsEmpty())
    {
        std::set<std::string> taken;
        ForEachSection(GetSections(),
                       [&](CObjManSection& node) { taken.insert(node.GetName().GetString()); });
        sectionName = FirstFreeName("S%d", kMaxSectionNumber, taken);
        if (sectionName.IsEmpty())
            return nullptr;
    }
    BeginStateChange(partSections);
    auto owned = std::make_unique<CObjManSection>(std::make_unique<CPlotSection>(this));
    // The plain pointers are taken before the node is moved into the group, which owns it from
    // then on.
    CObjManSection* node = owned.get();
    CPlotSection* section = node->GetSection();
    node->SetName(sectionName);
    GetSections()->InsertChild(std::move(owned));
    int normal = 0;
    double position = 0.0;
    // The new section has no root piece, so ApplySectionPlane builds it even if the default plane
    // equals the one it was constructed with. Its hints are not needed, as hintSections is sent
    // below.
    GetDefaultSectionPlane(normal, position);
    (void)ApplySectionPlane(normal, position, section);
    section->SetVectorVariable(vector ? vector : m_currentVector, true);
    section->SetScalarVariable(scalar ? scalar : m_currentScalar, true);
    if (select)
        SetCurrentObject(node);
    NotifyViews(nullptr, hintSections);
    EndStateChange();
    return section;
}

// Creates a probe at the given position and returns its node, which the probes group owns. Returns
// null only when that group is missing.
CObjManProbe* CPlot3DDoc::CreateProbe(const TPoint3D& position, const char* name, bool select)
{
    if (!GetProbes())
        return nullptr;
    CString probeName = name ? name : "";
    if (probeName.IsEmpty())
    {
        // Only probe nodes that carry a probe reserve their names.
        std::set<std::string> taken;
        for (int i = 0; i < GetProbes()->GetChildCount(); ++i)
        {
            const auto* probe = dynamic_cast<const CObjManProbe*>(GetProbes()->GetChild(i));
            if (probe && probe->GetProbe())
                taken.insert(probe->GetName().GetString());
        }
        // With every number taken the probe goes without a name.
        probeName = FirstFreeName("Probe-%d", kMaxProbeNumber, taken);
    }
    BeginStateChange(partProbes);
    auto owned = std::make_unique<CObjManProbe>(std::make_unique<CProbe>(position, this));
    CObjManProbe* node = owned.get();
    node->SetName(probeName);
    GetProbes()->InsertChild(std::move(owned));
    if (select)
        SetCurrentObject(node);
    NotifyViews(nullptr, hintProbes);
    EndStateChange();
    return node;
}

// Moves the kActive flag from the old section node to the new one, so at most one node is marked
// through this path. Null is accepted and leaves no section current.
void CPlot3DDoc::SetCurrentSection(CObjManSection* node)
{
    if (node == m_currentSection)
        return;
    BeginStateChange(partSections);
    if (m_currentSection)
        m_currentSection->ModifyFlags(CObjManNode::kActive, 0);
    m_currentSection = node;
    if (node)
        node->ModifyFlags(0, CObjManNode::kActive);
    // Runs once m_currentSection has been switched and before the views are told, so they are
    // notified with the probes already updated.
    UpdateProbeValues();
    NotifyViews(nullptr, hintCurrentSection);
    EndStateChange();
}

// Turns the section and centres it in the domain along the new normal. It opens no state change
// and notifies no view: the caller gets the hints to send, or 0 when nothing changed or the
// arguments are invalid.
std::uint32_t CPlot3DDoc::SetSectionNormal(int normal, CPlotSection* section)
{
    if (!section || normal < 0 || normal > 2 || section->GetNormal() == normal)
        return 0;
    const bool current = section == GetCurrentSection();
    std::uint32_t hints = hintSectionPlane | (current ? hintCurrentSectionTurned : 0u);
    // Kept for the comparison below: the moved hint is added only when the centred position
    // differs in value from the old one.
    const double before = section->GetPosition();
    // The update is left to SetPosition below, so the section is not built once at the old
    // position and again at the new one.
    section->SetNormal(normal, false);
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(normal, low, high);
    // The middle of the range along the new normal: limits 0 and 10 give 5.
    section->SetPosition(0.5 * (low + high), true);
    if (current && section->GetPosition() != before)
        hints |= hintCurrentSectionMoved;
    return hints;
}

// Applies a plane without recording or notifying, which lets CreateSection and SetSectionPlane
// wrap it in their own state change. The returned hints name what changed; 0 means the plane
// stayed as it was or the arguments were invalid.
std::uint32_t CPlot3DDoc::ApplySectionPlane(int normal, double position, CPlotSection* section)
{
    if (!section || normal < 0 || normal > 2)
        return 0;
    const bool current = section == GetCurrentSection();
    std::uint32_t hints = 0;
    if (normal != section->GetNormal())
    {
        hints |= hintSectionPlane | (current ? hintCurrentSectionTurned : 0u);
        section->SetNormal(normal, false);
    }
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(normal, low, high);
    // The position is clamped to the domain: with limits 0 and 3, a request for 5 becomes 3. As
    // the comparison below uses the clamped value, pushing further against a limit counts as no
    // change.
    position = position < low ? low : std::min(position, high);
    if (position != section->GetPosition())
        hints |= hintSectionPlane | (current ? hintCurrentSectionMoved : 0u);
    // A new section has no pieces yet: it is built even on an unchanged plane.
    if (hints != 0 || !section->GetRootPiece())
        section->SetPosition(position, true);
    return hints;
}

// The recorded form of ApplySectionPlane. The state change is opened first because the call below
// may already alter the section.
void CPlot3DDoc::SetSectionPlane(int normal, double position, CPlotSection* section)
{
    if (!section)
        return;
    BeginStateChange(partSections);
    const std::uint32_t hints = ApplySectionPlane(normal, position, section);
    // Nothing changed, so the state change is cancelled and the views are not notified.
    if (hints == 0)
    {
        CancelStateChange();
        return;
    }
    // The probes are updated only when the current section is the one that changed.
    if (section == GetCurrentSection())
        UpdateProbeValues();
    NotifyViews(nullptr, hints);
    EndStateChange();
}

// Moves a section along its normal by a share of the domain's range, or to one of its ends. A null
// section means the current one; if there is none either, nothing happens.
void CPlot3DDoc::StepSection(bool upward, int step, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section)
        return;
    double low = 0.0;
    double high = 0.0;
    GetDomainRange(section->GetNormal(), low, high);
    // The sign carries the direction: in a range from 0 to 10, going down gives -10, so step 0
    // moves by -0.2, step 1 by -0.02 and step 2 by -1.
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
    // Steps 3 and 4 go to the low and high end whatever the direction flag says.
    case 3:
        position = low;
        break;
    case 4:
        position = high;
        break;
    default:
        break;
    }
    // A step past an end needs no test here, because the position is clamped on this path.
    SetSectionPlane(section->GetNormal(), position, section);
}

// The palette ranges are recorded together with the sections, since the range view switches to the
// new variable as well. A null section means the current one, and a variable that is already set
// returns before anything is recorded.
void CPlot3DDoc::SetSectionScalarVariable(CSVarDescriptor* variable, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetScalarVariable() == variable)
        return;
    BeginStateChange(partSections | partVariableRanges);
    section->SetScalarVariable(variable, true);
    if (section == GetCurrentSection())
        UpdateProbeValues();
    ShowVariableInRangeView(variable);
    NotifyViews(nullptr, hintColouring | hintSectionVariables);
    EndStateChange();
}

// Affects only the colouring of the vectors, so neither the probes nor the range view are updated.
void CPlot3DDoc::SetSectionVectorColorVariable(CSVarDescriptor* variable, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetVectorColorVariable() == variable)
        return;
    BeginStateChange(partSections);
    section->SetVectorColorVariable(variable, true);
    NotifyViews(nullptr, hintColouring | hintSectionVariables);
    EndStateChange();
}

// Like the scalar variable, a change on the current section updates the probes; the range view is
// left as it is.
void CPlot3DDoc::SetSectionVectorVariable(CVVarDescriptor* variable, CPlotSection* section)
{
    if (!section)
        section = GetCurrentSection();
    if (!section || section->GetVectorVariable() == variable)
        return;
    BeginStateChange(partSections);
    section->SetVectorVariable(variable, true);
    if (section == GetCurrentSection())
        UpdateProbeValues();
    EndStateChange();
    NotifyViews(nullptr, hintSectionVariables);
}

void CPlot3DDoc::SelectNextSiblingOf(CObjManNode* node, bool backwards)
{
    CObjManGroup* parent = node ? node->GetParent() : nullptr;
    if (!parent)
    {
        // The top groups form a cycle of their own; a group missing from it is passed over.
        CObjManNode* const cycle[3] = {GetComponentsRoot(), GetSections(), GetStreamlines()};
        // The search tries the three offsets in turn and stops at the first group that exists.
        // Backwards from index 0 it looks at 2, then 1, then 0, so a group with no other beside it
        // selects itself.
        CObjManNode* next = nullptr;
        for (int i = 0; node && i < 3 && !next; ++i)
            if (cycle[i] == node)
                for (int k = 1; k <= 3 && !next; ++k)
                    next = cycle[(i + (backwards ? 3 - k : k)) % 3];
        SetCurrentObject(next);
        return;
    }
    const int count = parent->GetChildCount();
    if (count > 1)
        SetCurrentObject(
            parent->GetChild((parent->IndexOfChild(node) + (backwards ? count - 1 : 1)) % count));
    else
        SetCurrentObject(parent);
}

CObjManNode* CPlot3DDoc::SelectNextSibling()
{
    if (m_currentObject)
        SelectNextSiblingOf(m_currentObject);
    return m_currentObject;
}

CObjManNode* CPlot3DDoc::SelectPreviousSibling()
{
    if (m_currentObject)
        SelectNextSiblingOf(m_currentObject, true);
    return m_currentObject;
}

CObjManNode* CPlot3DDoc::SelectFirstChild()
{
    auto* group = dynamic_cast<CObjManGroup*>(m_currentObject);
    if (group && group->GetChildCount() > 0)
    {
        group->ModifyFlags(CObjManNode::kCollapsed, 0);
        SetCurrentObject(group->GetChild(0));
    }
    return m_currentObject;
}

CObjManNode* CPlot3DDoc::SelectParent()
{
    if (m_currentObject && m_currentObject->GetParent())
    {
        CObjManGroup* parent = m_currentObject->GetParent();
        parent->ModifyFlags(0, CObjManNode::kCollapsed);
        SetCurrentObject(parent);
    }
    return m_currentObject;
}

// DeleteSection and DeleteAllSections call this with their own state change open, so the begin and
// end pairs have to nest.
void CPlot3DDoc::ClearCurrentSection()
{
    if (!m_currentSection)
        return;
    BeginStateChange(partSections);
    m_currentSection->ModifyFlags(CObjManNode::kActive, 0);
    m_currentSection = nullptr;
    NotifyViews(nullptr, hintCurrentSection);
    EndStateChange();
}

// Removes one section node. The steps before RemoveChild clear each reference the document holds
// to it: the selection, the current section and the hidden list.
void CPlot3DDoc::DeleteSection(CObjManSection* node)
{
    if (!node || !node->GetParent())
        return;
    BeginStateChange(partSections);
    BeginUpdate();
    // Needs the node still in its group, as the neighbour is found from its index. An only section
    // hands the selection to the group.
    if (node == m_currentObject)
        SelectNextSiblingOf(node);
    // Tested after the selection has moved, and before the node goes, so m_currentSection is not
    // left pointing to a removed node.
    if (node == m_currentSection)
        ClearCurrentSection();
    if (m_currentObject == node)
        m_currentObject = nullptr;
    ForgetHidden(node);
    (void)node->GetParent()->RemoveChild(node);
    NotifyViews(nullptr, hintSections);
    EndUpdate(true);
    EndStateChange();
}

// Empties a group of sections as one recorded change. An empty group is recorded too, as only null
// returns early.
void CPlot3DDoc::DeleteAllSections(CObjManGroup* group)
{
    if (!group)
        return;
    BeginStateChange(partSections);
    BeginUpdate();
    // If the current object is below the group, the group itself takes the selection before its
    // children are destroyed.
    if (m_currentObject && m_currentObject->IsDescendantOf(group))
        SetCurrentObject(group);
    ClearCurrentSection();
    for (int i = 0; i < group->GetChildCount(); ++i)
        ForgetHidden(group->GetChild(i));
    group->DeleteAllChildren();
    NotifyViews(nullptr, hintSections);
    EndUpdate(true);
    EndStateChange();
}

void CPlot3DDoc::DeleteProbe(CObjManProbe* node)
{
    DeleteObjectNode(node, partProbes, hintProbes);
}

// Re-reads the values of sections first and probes second, keeping planes and positions; the views
// are not notified here, so that is left to the caller.
void CPlot3DDoc::RefreshPlotObjects()
{
    ForEachSection(GetSections(), [](CObjManSection& node) { node.GetSection()->RefreshValues(); });
    UpdateProbeValues();
}

// Updates each probe in place. Nodes without a probe are skipped, and no state change is opened,
// so callers can use it inside their own.
void CPlot3DDoc::UpdateProbeValues()
{
    if (!GetProbes())
        return;
    for (int i = 0; i < GetProbes()->GetChildCount(); ++i)
        if (auto* node = dynamic_cast<CObjManProbe*>(GetProbes()->GetChild(i)))
            if (node->GetProbe())
                node->GetProbe()->UpdateValues();
}

void CPlot3DDoc::ResetSectionSweep()
{
    m_sweepPositions.clear();
    m_sweepDuration = 1.0;
}

// An index outside the list gives 0.0, which is also a possible position, so callers should
// compare with GetSectionSweepCount() first.
double CPlot3DDoc::GetSectionSweepPosition(int index) const
{
    if (index < 0 || index >= GetSectionSweepCount())
        return 0.0;
    return m_sweepPositions[static_cast<std::size_t>(index)];
}
