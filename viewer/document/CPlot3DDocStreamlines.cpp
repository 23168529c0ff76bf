// The document's streamlines: the walls and the tracing context of the current step, and the
// creation, deletion and moving of streamlines.
#include "viewer/document/CPlot3DDoc.h"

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

constexpr int kMaxStreamlineNumber = 999999;
constexpr std::uint32_t kStreamlineNodeFlags = 0x50000;

template <class Fn> void ForEachStreamline(const CObjManGroup* group, Fn&& fn)
{
    if (!group)
        return;
    for (CObjManLeafIterator it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
        if (auto* node = dynamic_cast<CObjManStreamtrace*>(it.GetLeaf()))
            if (node->GetStreamtrace())
                fn(*node);
}

} // namespace

void CPlot3DDoc::BuildBoundaryDetector()
{
    const CGrid* root = m_data.m_rootGrid.get();
    if (!root)
        return;
    if (!m_boundaryDetector)
        m_boundaryDetector = std::make_unique<CBoundaryDetector>();
    m_boundaryDetector->Rebuild(*root);
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
        m_boundaryDetector->AddComponent(*part);
}

bool CPlot3DDoc::BuildTracingContext()
{
    const CScalarFieldContainer* fields = m_data.m_fields.get();
    if (!fields || !m_velocity || !m_data.m_rootGrid)
    {
        if (m_tracingContext)
        {
            // The streamlines keep their seeds; they trace nothing until a context returns.
            ForEachStreamline(GetStreamlines(), [](CObjManStreamtrace& node) {
                node.GetStreamtrace()->AttachContext(nullptr);
            });
            m_tracingContext.reset();
        }
        return false;
    }
    const CScalarField* components[3];
    for (int c = 0; c < 3; ++c)
    {
        components[c] = fields->FindVectorComponentField(m_velocity, c);
        if (!components[c])
            return false;
    }
    const bool existed = m_tracingContext != nullptr;
    if (!m_tracingContext)
        m_tracingContext = std::make_unique<CStreamIntegrator>();
    m_tracingContext->Init();
    m_tracingContext->SetDomain(m_data.m_rootGrid.get());
    m_tracingContext->SetDetectors(m_boundaryDetector.get(), m_boundaryDetector.get());
    m_tracingContext->SetVelocityFields(components[0], components[1], components[2]);
    if (!existed)
        ForEachStreamline(GetStreamlines(), [this](CObjManStreamtrace& node) {
            CPlotStreamtrace* line = node.GetStreamtrace();
            const double seed[3] = {line->GetSeedPoint()[0], line->GetSeedPoint()[1],
                                    line->GetSeedPoint()[2]};
            line->AttachContext(m_tracingContext.get());
            line->SetSeedPoint(seed);
        });
    return true;
}

void CPlot3DDoc::ReleaseFieldContainer(CScalarFieldContainer** fields)
{
    if (!fields)
        return;
    delete *fields;
    *fields = nullptr;
}

void CPlot3DDoc::SetStreamtraceSettings(CStreamtraceSettings* settings)
{
    m_streamtraceSettings = settings ? settings : m_ownStreamtraceSettings.get();
}

TStreamtraceOptions CPlot3DDoc::GetStreamtraceOptions() const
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

void CPlot3DDoc::ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings)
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

const CSVarDescriptor* CPlot3DDoc::FindStreamlineVariable(const CString& name) const
{
    return name.IsEmpty() ? nullptr : FindScalarVariable(name);
}

const CScalarField* CPlot3DDoc::FindCurrentField(const CSVarDescriptor* variable) const
{
    return m_data.m_fields && variable ? m_data.m_fields->FindField(variable) : nullptr;
}

void CPlot3DDoc::InvalidateStreamlines()
{
    ForEachStreamline(GetStreamlines(),
                      [](CObjManStreamtrace& node) { node.GetStreamtrace()->Invalidate(); });
}

CPlotStreamtrace* CPlot3DDoc::AttachStreamline(CPlotStreamtrace* line)
{
    if (line && m_tracingContext)
        line->AttachContext(m_tracingContext.get());
    return line;
}

CPlotStreamtrace* CPlot3DDoc::CreateStreamline(const char* name, CObjManGroup* group,
                                               const CPlotStreamtrace* source, bool select,
                                               const TPoint3D* seedPoint, bool shortTrace)
{
    if (!m_tracingContext || !GetStreamlines())
        return nullptr;
    CString lineName = name ? name : "";
    if (lineName.IsEmpty())
    {
        std::set<std::string> taken;
        ForEachStreamline(GetStreamlines(), [&taken](CObjManStreamtrace& node) {
            taken.insert(node.GetName().GetString());
        });
        char text[32];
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
        group = GetStreamlines();
    BeginStateChange(partStreamlines);
    auto line = std::make_unique<CPlotStreamtrace>();
    CPlotStreamtrace* record = line.get();
    auto owned = std::make_unique<CObjManStreamtrace>(std::move(line));
    CObjManStreamtrace* node = owned.get();
    node->SetDocument(this);
    node->ModifyFlags(0, kStreamlineNodeFlags);
    node->SetName(lineName);
    if (shortTrace)
        record->SetShortTrace(true);
    group->InsertChild(std::move(owned));
    record->AttachContext(m_tracingContext.get());
    if (source)
        record->CopySeedFrom(*source);
    else
    {
        const TPoint3D seed = seedPoint ? *seedPoint : m_cursorPoint;
        const double point[3] = {seed.x, seed.y, seed.z};
        record->SetSeedPoint(point);
    }
    CStreamtraceSettings& settings = *m_streamtraceSettings;
    if (!settings.m_scalarVariable.IsEmpty() && !FindScalarVariable(settings.m_scalarVariable))
        settings.m_scalarVariable.Empty();
    BeginUpdate();
    NotifyViews(nullptr, hintStreamlines);
    if (select)
        SetCurrentObject(node);
    EndUpdate(true);
    EndStateChange();
    return record;
}

CPlotStreamtrace* CPlot3DDoc::OnCreateStreamline()
{
    m_streamtraceSettings->m_lastStreamlineCommand = static_cast<int>(kCreateStreamlineCommand);
    CObjManGroup* group = nullptr;
    const CPlotStreamtrace* source = nullptr;
    if (auto* current = dynamic_cast<CObjManStreamtrace*>(m_currentObject))
    {
        group = dynamic_cast<CObjManGroup*>(current->GetParent());
        source = current->GetStreamtrace();
    }
    else if (auto* lines = dynamic_cast<CObjManGroupStreamtrace*>(m_currentObject))
        group = lines;
    return CreateStreamline(nullptr, group, source, true, nullptr, false);
}

void CPlot3DDoc::DeleteStreamline(CObjManStreamtrace* node)
{
    DeleteObjectNode(node, partStreamlines, hintStreamlines);
}

void CPlot3DDoc::DeleteStreamlineGroup(CObjManGroup* group)
{
    if (!group || group->GetChildCount() == 0)
        return;
    BeginStateChange(partStreamlines);
    BeginUpdate();
    if (m_currentObject && (m_currentObject == group || m_currentObject->IsDescendantOf(group)))
        m_currentObject = group;
    group->DeleteAllChildren();
    NotifyViews(nullptr, hintStreamlines);
    EndUpdate(true);
    EndStateChange();
}

void CPlot3DDoc::RemoveStreamlineGroup(CObjManGroup* group)
{
    if (!group || group == GetStreamlines() || !group->IsDescendantOf(GetStreamlines()))
        return;
    DeleteObjectNode(group, partStreamlines, hintStreamlines);
}

CPlotStreamtrace* CPlot3DDoc::GetCurrentStreamline() const
{
    const auto* node = dynamic_cast<const CObjManStreamtrace*>(m_currentObject);
    return node ? node->GetStreamtrace() : nullptr;
}

void CPlot3DDoc::MoveStreamlineSeed(const TPoint3D& point, CPlotStreamtrace* line)
{
    if (!line)
        return;
    BeginStateChange(partStreamlines);
    const std::array<TPoint3D, 3>& box = GetDomainBox();
    TPoint3D clamped = point;
    for (int a = 0; a < 3; ++a)
        clamped[a] = !(point[a] >= box[0][a]) ? box[0][a] : std::min(box[1][a], point[a]);
    const double seed[3] = {clamped.x, clamped.y, clamped.z};
    line->SetSeedPoint(seed);
    NotifyViews(nullptr, hintStreamlineChange);
    EndStateChange();
    m_cursorPoint = clamped;
}

bool CPlot3DDoc::BeginObjManStreamlineChange()
{
    BeginStateChange(partStreamlines);
    return true;
}

void CPlot3DDoc::EndObjManStreamlineChange(bool commit)
{
    if (commit)
        EndStateChange();
    else
        CancelStateChange();
}

void CPlot3DDoc::TranslateStreamlineGroup(const TPoint3D& offset, CObjManGroup* group)
{
    if (!group || group->CountLeaves() == 0)
        return;
    BeginStateChange(partStreamlines);
    ForEachStreamline(group, [&offset](CObjManStreamtrace& node) {
        CPlotStreamtrace* line = node.GetStreamtrace();
        const double* s = line->GetSeedPoint();
        const double seed[3] = {s[0] + offset.x, s[1] + offset.y, s[2] + offset.z};
        line->SetSeedPoint(seed);
    });
    NotifyViews(nullptr, hintStreamlineChange);
    EndStateChange();
}

bool CPlot3DDoc::SetStreamlineColorVariable(const CSVarDescriptor* variable)
{
    BeginStateChange(partStreamlines | partVariableRanges);
    m_streamtraceSettings->m_scalarVariable = variable ? variable->m_name : CString();
    EndStateChange();
    NotifyViews(nullptr, hintStreamlineChange);
    return false;
}

CSVarDescriptor* CPlot3DDoc::GetStreamlineScalarVariable() const
{
    const CString& name = m_streamtraceSettings->m_scalarVariable;
    return name.IsEmpty() ? nullptr : FindScalarVariable(name);
}
