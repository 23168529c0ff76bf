// CPlotDocStreamlines: the document's streamlines part: the walls and the tracing context of the
// current step, the settings, and the creation, deletion and moving of streamlines.
#include "viewer/document/CPlotDocStreamlines.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace
{

// Maintains the shared tracing context of the document's streamlines and edits the streamline
// nodes in its tree. BuildBoundaryDetector collects the walls from the grid and the components,
// and BuildTracingContext hands them, the grid and the three velocity fields to one integrator,
// which the streamline records use through a plain pointer. The detector therefore has to be built
// first. CreateStreamline needs that context and refuses to work without it, while moving and
// deleting lines do not ask for it. The display options sit in one settings object, either the
// part's own or one supplied from outside.
constexpr int kMaxStreamlineNumber = 999999;
constexpr std::uint32_t kStreamlineNodeFlags = 0x50000;

// Leaves are reached through nested groups too, and nodes without a trace are passed over, so `fn`
// can use GetStreamtrace() untested. `fn` must not insert or delete nodes while the iterator is
// under way.
template <class Fn> void ForEachStreamlineNode(const CObjManGroup* group, Fn&& fn)
{
    if (!group)
        return;
    for (CObjManLeafIterator it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
        if (auto* node = dynamic_cast<CObjManStreamtrace*>(it.GetLeaf()))
            if (node->GetStreamtrace())
                fn(*node);
}

} // namespace

CPlotDocStreamlines::CPlotDocStreamlines(CPlot3DDoc& doc)
    : m_doc(doc), m_ownStreamtraceSettings(std::make_unique<CStreamtraceSettings>())
{
    // The pointer starts on the part's own settings and goes back to them for null, so the other
    // methods dereference it without a test.
    m_streamtraceSettings = m_ownStreamtraceSettings.get();
}

// Defined here, where the owned types' headers are included, since deleting an object through a
// unique_ptr needs its complete type.
CPlotDocStreamlines::~CPlotDocStreamlines() = default;

void CPlotDocStreamlines::Forget()
{
    // The context goes first because it holds plain pointers to the detector.
    m_tracingContext.reset();
    m_boundaryDetector.reset();
}

// Has to run before BuildTracingContext, which passes on the detector pointer it finds. An
// existing detector is refilled, not replaced, so the pointer inside a living context stays valid.
// Without a grid the detector is left as it was.
void CPlotDocStreamlines::BuildBoundaryDetector()
{
    const CGrid* root = m_doc.GetData().m_rootGrid.get();
    if (!root)
        return;
    if (!m_boundaryDetector)
        m_boundaryDetector = std::make_unique<CBoundaryDetector>();
    m_boundaryDetector->Rebuild(*root);
    for (const std::unique_ptr<CPlotComponent>& part : m_doc.GetData().m_components)
        m_boundaryDetector->AddComponent(*part);
}

// Returns true when the context is ready for tracing. An existing integrator is set up again in
// place, so the streamlines attached to it keep a valid pointer; their traces are not invalidated
// here, which is the job of InvalidateStreamlines.
bool CPlotDocStreamlines::BuildTracingContext()
{
    const CScalarFieldContainer* fields = m_doc.GetData().m_fields.get();
    if (!fields || !m_doc.GetVariablePart().GetVelocityVariable() || !m_doc.GetData().m_rootGrid)
    {
        // The lines are detached before the reset, as they would otherwise hold a pointer to a
        // destroyed integrator.
        if (m_tracingContext)
        {
            // The streamlines keep their seeds; they trace nothing until a context returns.
            ForEachStreamlineNode(m_doc.GetStreamlines(), [](CObjManStreamtrace& node)
                                  { node.GetStreamtrace()->AttachContext(nullptr); });
            m_tracingContext.reset();
        }
        return false;
    }
    // All three components are looked up before the context is touched, so a missing one cannot
    // leave it half set up.
    const CScalarField* components[3];
    for (int c = 0; c < 3; ++c)
    {
        components[c] =
            fields->FindVectorComponentField(m_doc.GetVariablePart().GetVelocityVariable(), c);
        if (!components[c])
            return false;
    }
    const bool existed = m_tracingContext != nullptr;
    if (!m_tracingContext)
        m_tracingContext = std::make_unique<CStreamIntegrator>();
    m_tracingContext->Init();
    m_tracingContext->SetDomain(m_doc.GetData().m_rootGrid.get());
    // The one detector fills both roles.
    m_tracingContext->SetDetectors(m_boundaryDetector.get(), m_boundaryDetector.get());
    m_tracingContext->SetVelocityFields(components[0], components[1], components[2]);
    // Lines need attaching only to a newly made integrator; with an old one they already point to
    // it.
    if (!existed)
        ForEachStreamlineNode(m_doc.GetStreamlines(),
                              [this](CObjManStreamtrace& node)
                              {
                                  CPlotStreamtrace* line = node.GetStreamtrace();
                                  // The seed is copied out and set again after attaching, so the
                                  // line keeps its starting point whatever attaching does to it.
                                  const double seed[3] = {line->GetSeedPoint()[0],
                                                          line->GetSeedPoint()[1],
                                                          line->GetSeedPoint()[2]};
                                  line->AttachContext(m_tracingContext.get());
                                  line->SetSeedPoint(seed);
                              });
    return true;
}

// The caller keeps ownership of `settings`, which must stay alive until another pointer or null is
// set here.
void CPlotDocStreamlines::SetStreamtraceSettings(CStreamtraceSettings* settings)
{
    m_streamtraceSettings = settings ? settings : m_ownStreamtraceSettings.get();
}

TStreamtraceOptions CPlotDocStreamlines::GetStreamtraceOptions() const
{
    const CStreamtraceSettings& s = *m_streamtraceSettings;
    TStreamtraceOptions options;
    options.maxTracingTime = s.m_maxTracingTime;
    options.unlimitedParticles = s.m_bUnlimitedCount != 0;
    options.particleCount = s.m_particleCount;
    options.animationSpeed = s.m_animationSpeed;
    options.particlesFrequency = s.m_particlesFrequency;
    options.arrowheadsSpacing = s.m_arrowheadsSpacing;
    options.streamlineType = s.m_streamlineType;
    options.injectorType = s.m_injectorType;
    options.scalarVariable = s.m_scalarVariable;
    return options;
}

// A field that is present overwrites the setting and an absent one leaves it: with opacity alone
// given, the other ten stay. The test is for presence, so a present `false` is written as 0. No
// change is recorded and no view notified here.
void CPlotDocStreamlines::ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings)
{
    CStreamtraceSettings& s = *m_streamtraceSettings;
    if (settings.unlimitedParticles)
        s.m_bUnlimitedCount = *settings.unlimitedParticles ? 1 : 0;
    if (settings.particleCount)
        s.m_particleCount = *settings.particleCount;
    if (settings.particleSize)
        s.m_particleSize = *settings.particleSize;
    if (settings.scalarVariable)
        s.m_scalarVariable = *settings.scalarVariable;
    if (settings.lineDiameter)
        s.m_lineDiameter = *settings.lineDiameter;
    if (settings.solidColor)
        s.m_solidColor = *settings.solidColor;
    if (settings.arrowheadsColor)
        s.m_arrowheadsColor = *settings.arrowheadsColor;
    if (settings.arrowheadsLineColor)
        s.m_bArrowheadsLineColor = *settings.arrowheadsLineColor ? 1 : 0;
    if (settings.streamlineType)
        s.m_streamlineType = *settings.streamlineType;
    if (settings.rodEdges)
        s.m_rodEdges = *settings.rodEdges;
    if (settings.opacity)
        s.m_opacity = *settings.opacity;
}

void CPlotDocStreamlines::InvalidateStreamlines()
{
    ForEachStreamlineNode(m_doc.GetStreamlines(),
                          [](CObjManStreamtrace& node) { node.GetStreamtrace()->Invalidate(); });
}

// Hands back the same pointer, null included. Without a context the line is returned unattached,
// and BuildTracingContext later picks it up if its node is in the streamlines group by then.
CPlotStreamtrace* CPlotDocStreamlines::AttachStreamline(CPlotStreamtrace* line)
{
    if (line && m_tracingContext)
        line->AttachContext(m_tracingContext.get());
    return line;
}

// The seed comes from `source` if given, else from `seedPoint`, else from the cursor point that
// MoveStreamlineSeed left behind. The result is null, with nothing recorded, when there is no
// context, no streamlines group or no free name.
CPlotStreamtrace* CPlotDocStreamlines::CreateStreamline(const char* name, CObjManGroup* group,
                                                        const CPlotStreamtrace* source, bool select,
                                                        const TPoint3D* seedPoint, bool shortTrace)
{
    if (!m_tracingContext || !m_doc.GetStreamlines())
        return nullptr;
    CString lineName = name ? name : "";
    if (lineName.IsEmpty())
    {
        // Names are taken from the whole streamlines tree, even when the line goes into a
        // subgroup.
        std::set<std::string> taken;
        ForEachStreamlineNode(m_doc.GetStreamlines(), [&taken](CObjManStreamtrace& node)
                              { taken.insert(node.GetName().GetString()); });
        char text[32];
        // Ends at the first free number: with L1 and L3 taken the new line is L2.
        for (int n = 1; n <= kMaxStreamlineNumber && lineName.IsEmpty(); ++n)
        {
            std::snprintf(text, sizeof text, "L%d", n);
            if (!taken.count(text))
                lineName = text;
        }
        if (lineName.IsEmpty())
            return nullptr;
    }
    if (!group)
        group = m_doc.GetStreamlines();
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    auto line = std::make_unique<CPlotStreamtrace>();
    // Both raw pointers are taken before the moves, which leave the unique pointers empty.
    CPlotStreamtrace* record = line.get();
    auto owned = std::make_unique<CObjManStreamtrace>(std::move(line));
    CObjManStreamtrace* node = owned.get();
    node->SetDocument(&m_doc);
    node->ModifyFlags(0, kStreamlineNodeFlags);
    node->SetName(lineName);
    if (shortTrace)
        record->SetShortTrace(true);
    group->InsertChild(std::move(owned));
    // Attached before the seed is set, the same order BuildTracingContext keeps.
    record->AttachContext(m_tracingContext.get());
    if (source)
        record->CopySeedFrom(*source);
    else
    {
        const TPoint3D seed = seedPoint ? *seedPoint : m_cursorPoint;
        const double point[3] = {seed.x, seed.y, seed.z};
        record->SetSeedPoint(point);
    }
    // The settings store the colour variable by name, which may refer to a variable this document
    // does not have; such a name is emptied.
    CStreamtraceSettings& settings = *m_streamtraceSettings;
    if (!settings.m_scalarVariable.IsEmpty() &&
        !m_doc.FindScalarVariable(settings.m_scalarVariable))
        settings.m_scalarVariable.Empty();
    m_doc.BeginUpdate();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    if (select)
        m_doc.SetCurrentObject(node);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    return record;
}

// With a streamline selected, the new one joins its group and copies its seed; with a streamline
// group selected, it goes into that group and starts at the cursor point. Otherwise the null group
// makes CreateStreamline use the top group.
CPlotStreamtrace* CPlotDocStreamlines::OnCreateStreamline()
{
    m_streamtraceSettings->m_lastStreamlineCommand = static_cast<int>(kCreateStreamlineCommand);
    CObjManGroup* group = nullptr;
    const CPlotStreamtrace* source = nullptr;
    if (auto* current = dynamic_cast<CObjManStreamtrace*>(m_doc.m_currentObject))
    {
        group = dynamic_cast<CObjManGroup*>(current->GetParent());
        source = current->GetStreamtrace();
    }
    else if (auto* lines = dynamic_cast<CObjManGroupStreamtrace*>(m_doc.m_currentObject))
        group = lines;
    return CreateStreamline(nullptr, group, source, true, nullptr, false);
}

void CPlotDocStreamlines::DeleteStreamline(CObjManStreamtrace* node)
{
    m_doc.DeleteObjectNode(node, CPlot3DDoc::partStreamlines, CPlot3DDoc::hintStreamlines);
}

void CPlotDocStreamlines::DeleteStreamlineGroup(CObjManGroup* group)
{
    if (!group || group->GetChildCount() == 0)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    m_doc.BeginUpdate();
    // The selection moves to the group, which stays, before the nodes below it are deleted.
    if (m_doc.m_currentObject &&
        (m_doc.m_currentObject == group || m_doc.m_currentObject->IsDescendantOf(group)))
        m_doc.m_currentObject = group;
    group->DeleteAllChildren();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
}

// Removes the group itself along with its lines, unlike DeleteStreamlineGroup. The top group is
// refused, as is a group outside it.
void CPlotDocStreamlines::RemoveStreamlineGroup(CObjManGroup* group)
{
    if (!group || group == m_doc.GetStreamlines() || !group->IsDescendantOf(m_doc.GetStreamlines()))
        return;
    m_doc.DeleteObjectNode(group, CPlot3DDoc::partStreamlines, CPlot3DDoc::hintStreamlines);
}

CPlotStreamtrace* CPlotDocStreamlines::GetCurrentStreamline() const
{
    const auto* node = dynamic_cast<const CObjManStreamtrace*>(m_doc.m_currentObject);
    return node ? node->GetStreamtrace() : nullptr;
}

void CPlotDocStreamlines::MoveStreamlineSeed(const TPoint3D& point, CPlotStreamtrace* line)
{
    if (!line)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    const std::array<TPoint3D, 3>& box = m_doc.GetDomainBox();
    TPoint3D clamped = point;
    // In a box from 0 to 10, -2 becomes 0, 12 becomes 10 and 4 stays. The negated comparison also
    // sends NaN to the lower bound, because any comparison with NaN is false.
    for (int a = 0; a < 3; ++a)
        clamped[a] = !(point[a] >= box[0][a]) ? box[0][a] : std::min(box[1][a], point[a]);
    const double seed[3] = {clamped.x, clamped.y, clamped.z};
    line->SetSeedPoint(seed);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlineChange);
    m_doc.EndStateChange();
    // The clamped point becomes the default seed of the next streamline created without a source
    // or a seed point.
    m_cursorPoint = clamped;
}

// Shifts each seed by the same offset without clamping to the domain box, so the lines keep their
// spacing: (1, 2, 3) moved by (0.5, 0, -1) becomes (1.5, 2, 2).
void CPlotDocStreamlines::TranslateStreamlineGroup(const TPoint3D& offset, CObjManGroup* group)
{
    if (!group || group->CountLeaves() == 0)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    ForEachStreamlineNode(
        group,
        [&offset](CObjManStreamtrace& node)
        {
            CPlotStreamtrace* line = node.GetStreamtrace();
            const double* s = line->GetSeedPoint();
            // The sums go into a separate array because `s` is a pointer obtained from the record
            // that SetSeedPoint is about to change.
            const double seed[3] = {s[0] + offset.x, s[1] + offset.y, s[2] + offset.z};
            line->SetSeedPoint(seed);
        });
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlineChange);
    m_doc.EndStateChange();
}

bool CPlotDocStreamlines::SetStreamlineColorVariable(const CSVarDescriptor* variable)
{
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines | CPlot3DDoc::partVariableRanges);
    // Null empties the name, after which GetStreamlineScalarVariable returns null.
    m_streamtraceSettings->m_scalarVariable = variable ? variable->m_name : CString();
    m_doc.EndStateChange();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlineChange);
    return false;
}

// The name is looked up on each call, so the result follows the variables the document has at that
// moment.
CSVarDescriptor* CPlotDocStreamlines::GetStreamlineScalarVariable() const
{
    const CString& name = m_streamtraceSettings->m_scalarVariable;
    return name.IsEmpty() ? nullptr : m_doc.FindScalarVariable(name);
}
