// CPlotDocVariables: the document's variables part.
#include "viewer/document/CPlotDocVariables.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/document/CTableData.h"
#include "viewer/document/IPlotSceneView.h"
#include "viewer/document/IRangeView.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"

#include "viewer/reader/CModelParam.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>

namespace
{

// Device codes the document derives: the extremes of T and p, and the power it sums.
constexpr int kMinTemperatureCode = 1;
constexpr int kMaxTemperatureCode = 2;
constexpr int kMinPressureCode = 8;
constexpr int kMaxPressureCode = 9;
constexpr int kPowerCode = 24;
// A power sum closer to zero than this is no power.
constexpr double kNoPower = 2.220446049250313e-16;

// Files from this version on carry their own temperature extremes as model parameters.
constexpr int kOwnExtremesVersion = 10;

// Below this share of the larger end, a range counts as one value and is widened.
constexpr double kFlatRange = 1e-5;
// A value range below this magnitude is shown as -0.01 .. 0.01.
constexpr double kNearZero = 1e-5;
// A pair of range ends this close (relative) counts as one value.
constexpr double kSameEnds = 1e-10;

// The difference is measured against the larger magnitude: 300 and 300.00000001 differ by 1e-8,
// within 300 * 1e-10 = 3e-8, so they count as one value. Two zeros also do, as 0 >= 0. The order
// of the ends plays no part, so a reversed pair is not caught here.
bool IsDegenerateRange(double low, double high)
{
    return std::max(std::fabs(low), std::fabs(high)) * kSameEnds >= std::fabs(high - low);
}

} // namespace

// Names are compared exactly, case included, and the first match wins. The pointer belongs to the
// document's list and is good only as long as that list keeps the variable.
CSVarDescriptor* CPlotDocVariables::FindScalarVariable(const char* name) const
{
    for (const std::unique_ptr<CSVarDescriptor>& variable : m_doc.m_data.m_scalars)
        if (std::strcmp(variable->m_name, name) == 0)
            return variable.get();
    return nullptr;
}

CVVarDescriptor* CPlotDocVariables::FindVectorVariable(const char* name) const
{
    for (const std::unique_ptr<CVVarDescriptor>& variable : m_doc.m_data.m_vectors)
        if (std::strcmp(variable->m_name, name) == 0)
            return variable.get();
    return nullptr;
}

// Drops the chosen pointers without touching the variables themselves. The magnitude map holds
// pointers of its own and is emptied separately by ForgetMagnitudes.
void CPlotDocVariables::ClearVariableSelection()
{
    m_currentScalar = nullptr;
    m_currentVector = nullptr;
    m_viewScalar = nullptr;
    m_scalarSlots[0] = nullptr;
    m_scalarSlots[1] = nullptr;
    m_velocity = nullptr;
}

void CPlotDocVariables::SelectDefaultVariables()
{
    const CScalarFieldContainer* fields = m_doc.m_data.m_fields.get();
    // Temperature is kept apart from the chosen scalar because the view scalar at the end may use
    // it even when it has no field.
    CSVarDescriptor* temperature = FindScalarVariable("T");
    CSVarDescriptor* scalar = temperature;
    if (!scalar)
        scalar = FindScalarVariable("P");
    // Last resort: the first scalar of the file, whatever it is.
    if (!scalar && !m_doc.m_data.m_scalars.empty())
        scalar = m_doc.m_data.m_scalars.front().get();
    // The current scalar needs a field. When the candidate has none the choice ends as null; no
    // further candidate is tried.
    if (scalar && !(fields && fields->FindField(scalar)))
        scalar = nullptr;
    m_currentScalar = scalar;

    // The vector is taken only if its three components have fields.
    CVVarDescriptor* vector = FindVectorVariable("V");
    if (vector)
        for (int c = 0; c < 3; ++c)
            if (!(fields && fields->FindVectorComponentField(vector, c)))
                vector = nullptr;
    m_currentVector = vector;

    m_scalarSlots[0] = m_currentScalar;
    m_scalarSlots[1] = m_currentScalar;
    m_velocity = m_currentVector;
    // Temperature wins here with or without a field, so the model's surfaces may show T while the
    // current scalar is null.
    m_viewScalar = temperature ? temperature : m_currentScalar;
}

// Gives the vectors a scalar partner that then goes through statistics and ranges like a variable
// of the file. It has to run before those passes, which walk the scalar list and the magnitude
// map.
void CPlotDocVariables::CreateMagnitudeVariables()
{
    for (const std::unique_ptr<CVVarDescriptor>& vector : m_doc.m_data.m_vectors)
    {
        const CString name = FormatString("| %s |", static_cast<const char*>(vector->m_name));
        // A variable of that name is reused, so a second call refreshes it instead of adding a
        // duplicate. For a vector named V the name is "| V |".
        CSVarDescriptor* magnitude = FindScalarVariable(name);
        if (!magnitude)
        {
            m_doc.m_data.m_scalars.push_back(std::make_unique<CSVarDescriptor>());
            // The list holds unique_ptr, so this raw pointer stays valid when later additions make
            // the list grow.
            magnitude = m_doc.m_data.m_scalars.back().get();
        }
        magnitude->m_name = name;
        magnitude->m_title = vector->m_title + " Magnitude";
        magnitude->m_unitKind = vector->m_unitKind;
        // The flags say where the vector has values. Copied here, they later decide whether a
        // magnitude field, surface magnitudes or both are made.
        magnitude->m_flags = vector->m_flags;
        // The map serves the passes over all pairs, the link in the vector serves
        // GetMagnitudeVariable. Its keys are raw pointers, so the map must be cleared when the
        // variables go.
        m_magnitudes[vector.get()] = magnitude;
        vector->m_magnitude = magnitude;
    }
}

CSVarDescriptor* CPlotDocVariables::GetMagnitudeVariable(const CVVarDescriptor* vector) const
{
    return vector ? vector->m_magnitude : nullptr;
}

void CPlotDocVariables::ComputeMagnitudeFields(CScalarFieldContainer* fields)
{
    if (!fields)
        return;
    // A magnitude with neither of these flags has no values in the volume and gets no field.
    for (const auto& [vector, magnitude] : m_magnitudes)
        if (magnitude->m_flags & (CVarBase::kOutsideComponents | CVarBase::kInsideSolids))
            fields->GetOrCreateMagnitudeField(vector, magnitude);
}

// Walks the pairs made by CreateMagnitudeVariables and lets the parts work out the surface
// magnitudes. ComputeComponentStatistics has to come after it, since the magnitudes are among the
// scalars it covers.
void CPlotDocVariables::ComputeComponentMagnitudeStatistics()
{
    for (const auto& [vector, magnitude] : m_magnitudes)
        if (magnitude->m_flags & CVarBase::kSurfaceValues)
            for (const std::unique_ptr<CPlotComponent>& part : m_doc.m_data.m_components)
                part->ComputeMagnitudeSurface(vector, magnitude);
}

// Covers every pair of component and scalar, magnitudes included. ComputeVariableRange later reads
// these statistics, so a range computed earlier would miss the component extremes.
void CPlotDocVariables::ComputeComponentStatistics()
{
    for (const std::unique_ptr<CPlotComponent>& component : m_doc.m_data.m_components)
        for (const std::unique_ptr<CSVarDescriptor>& variable : m_doc.m_data.m_scalars)
            component->ComputeVariableStats(variable.get(), m_doc.m_data.m_fields.get());
}

// Descends through nested groups and sets the power on component nodes; the groups themselves get
// no sum.
void CPlotDocVariables::SumGroupPowers(CObjManGroup* group)
{
    if (!group)
        return;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        CObjManNode* child = group->GetChild(i);
        if (auto* sub = dynamic_cast<CObjManGroup*>(child))
            SumGroupPowers(sub);
        else if (auto* component = dynamic_cast<CObjManComp*>(child))
        {
            double sum = 0.0;
            // A part without device values, or without a power among them, adds nothing. Parts
            // with 40 and 60 give the node 100.
            for (const CPlotComponent* part : component->GetParts())
            {
                double power = 0.0;
                const CDeviceParamValues* values = part->GetDeviceParams(-1);
                if (values && values->FindValue(kPowerCode, power))
                    sum += power;
            }
            // A sum that is zero or only rounding noise sets nothing. Powers of 5 and -5 cancel to
            // 0 and are not written to the node.
            if (std::fabs(sum) > kNoPower)
                component->SetPower(sum);
        }
    }
}

// Needs the part statistics for T and p, so it runs after the step was read; LoadTimeStep calls it
// once ReadTimeStep has succeeded. The tree is walked first to count parts per node, then the
// parts are handled in the order of the document's list.
void CPlotDocVariables::DeriveDeviceParams(int step)
{
    // How many parts each tree node holds: a part alone on its node derives its face values.
    std::map<const CPlotComponent*, std::size_t> partsOfNode;
    if (m_doc.GetComponentsRoot())
    {
        // An explicit stack replaces recursion. The order of the visit doesn't matter, as the walk
        // just fills a map.
        std::vector<const CObjManGroup*> open = {m_doc.GetComponentsRoot()};
        while (!open.empty())
        {
            const CObjManGroup* group = open.back();
            open.pop_back();
            for (int i = 0; i < group->GetChildCount(); ++i)
            {
                const CObjManNode* child = group->GetChild(i);
                if (const auto* sub = dynamic_cast<const CObjManGroup*>(child))
                    open.push_back(sub);
                else if (const auto* node = dynamic_cast<const CObjManComp*>(child))
                    for (const CPlotComponent* part : node->GetParts())
                        partsOfNode[part] = node->GetParts().size();
            }
        }
    }
    const CSVarDescriptor* temperature = FindScalarVariable("T");
    const CSVarDescriptor* pressure = FindScalarVariable("p");
    // Pairs a variable with its two device codes, so that T and p share one loop. A variable the
    // file lacks stays null and is skipped there.
    const struct
    {
        const CSVarDescriptor* variable;
        int minCode;
        int maxCode;
    } extremes[] = {{temperature, kMinTemperatureCode, kMaxTemperatureCode},
                    {pressure, kMinPressureCode, kMaxPressureCode}};
    for (const std::unique_ptr<CPlotComponent>& part : m_doc.m_data.m_components)
    {
        for (const auto& e : extremes)
            if (const CVariableStats* stats =
                    e.variable ? part->FindVariableStats(e.variable) : nullptr)
            {
                // DBL_MAX and -DBL_MAX are the starting values of a minimum and a maximum. An end
                // still holding one found no value and must not be stored as a reading.
                if (stats->minimum != DBL_MAX)
                    part->AddDeviceParam(step, e.minCode, stats->minimum, false);
                if (stats->maximum != -DBL_MAX)
                    part->AddDeviceParam(step, e.maxCode, stats->maximum, false);
            }
        part->DerivePressureGradient(step);
        const auto found = partsOfNode.find(part.get());
        // A part that isn't on the tree, or shares its node with others, is left out.
        if (temperature && found != partsOfNode.end() && found->second == 1)
            part->DeriveSurfaceTemperature(step, temperature);
    }
}

// Merges the field's extremes with those of the components, lets newer files override T, then
// widens ranges too narrow for a scale. The raw range is stored before the widening and the step
// range after it, so the two may differ.
void CPlotDocVariables::ComputeVariableRange(CSVarDescriptor* variable, bool reset)
{
    if (!variable)
        return;
    // The ends start inverted, so the first real value replaces them; ends that keep these values
    // mark a range without data.
    double low = DBL_MAX;
    double high = -DBL_MAX;
    TPoint3D lowPoint;
    TPoint3D highPoint;
    if (const CScalarField* field =
            m_doc.m_data.m_fields ? m_doc.m_data.m_fields->FindField(variable) : nullptr)
        if (field->GetNodeCount() > 0)
        {
            low = field->GetMinValue();
            lowPoint = field->GetMinPoint();
            high = field->GetMaxValue();
            highPoint = field->GetMaxPoint();
        }
    for (const std::unique_ptr<CPlotComponent>& component : m_doc.m_data.m_components)
        if (const CVariableStats* stats = component->FindVariableStats(variable))
        {
            // The comparison is strict: on a tie the point found first is kept.
            if (stats->minimum < low)
            {
                low = stats->minimum;
                lowPoint = stats->minPoint;
            }
            if (stats->maximum > high)
            {
                high = stats->maximum;
                highPoint = stats->maxPoint;
            }
        }
    if (m_doc.m_data.GetFileVersion() >= kOwnExtremesVersion && variable->m_name == "T")
    {
        // The variables are passed in holding the computed values, and the lookups may replace
        // them with the file's own. This comes after the merge, so the file has the last word.
        const auto& params = m_doc.m_data.m_modelParams;
        FindScalarModelParam(params, "Min Temperature", low);
        FindScalarModelParam(params, "Max Temperature", high);
        FindScalarModelParam(params, "x Min Temperature", lowPoint.x);
        FindScalarModelParam(params, "y Min Temperature", lowPoint.y);
        FindScalarModelParam(params, "z Min Temperature", lowPoint.z);
        FindScalarModelParam(params, "x Max Temperature", highPoint.x);
        FindScalarModelParam(params, "y Max Temperature", highPoint.y);
        FindScalarModelParam(params, "z Max Temperature", highPoint.z);
    }
    variable->SetRawRange(low, high);

    // No data at all gives -1 .. 1, with both points at their default. The checks below leave that
    // range alone, as its width of 2 is far above the limit.
    if (high == -DBL_MAX && low == DBL_MAX)
    {
        low = -1.0;
        high = 1.0;
        lowPoint = highPoint = TPoint3D{};
    }
    else if (high == -DBL_MAX)
        high = 0.0;
    else if (low == DBL_MAX)
        low = 0.0; // the mirror case: a maximum without a minimum
    const double m = std::max(std::fabs(low), std::fabs(high));
    // A range such as 0 .. 0.000005 falls here. Widening by a share of its own size would leave it
    // just as tiny, so it gets fixed ends.
    if (m <= kNearZero)
    {
        low = -0.01;
        high = 0.01;
    }
    else if (m * kFlatRange >= high - low)
    {
        low -= m * 0.01;
        high += m * 0.01;
    }
    variable->SetStepRange(low, lowPoint, high, highPoint);
    // Without a reset the domain and palette ranges keep what they had, so a user's choice
    // outlives a change of step. With it both start from the full range, read after the step range
    // was set.
    if (reset)
    {
        variable->m_domainMin = variable->m_paletteMin = variable->m_fullMin;
        variable->m_domainMax = variable->m_paletteMax = variable->m_fullMax;
    }
}

// Ends that count as one value ask for the full range again. The palette range isn't adjusted
// here, and no view is told.
void CPlotDocVariables::SetVariableDomainRange(CSVarDescriptor* variable, double low, double high)
{
    if (!variable)
        variable = m_doc.m_sectionPart.GetCurrentSectionVariable();
    if (!variable)
        return;
    if (IsDegenerateRange(low, high))
    {
        low = variable->m_fullMin;
        high = variable->m_fullMax;
    }
    variable->m_domainMin = low;
    variable->m_domainMax = high;
}

// Fits the wanted range into the domain range, stores it and tells the views, inside a state
// change so that it can be undone.
void CPlotDocVariables::SetVariablePaletteRange(CSVarDescriptor* variable, double low, double high)
{
    if (!variable)
        variable = m_doc.m_sectionPart.GetCurrentSectionVariable();
    if (!variable)
        return;
    // Opened before the palette ends change, because the snapshot must hold the old ones. The
    // early return above comes first, which keeps the bracket paired with its end.
    m_doc.BeginStateChange(CPlot3DDoc::partVariableRanges);
    if (IsDegenerateRange(low, high))
    {
        low = variable->m_domainMin;
        high = variable->m_domainMax;
    }
    // With a domain of 0 .. 100, a wish for 20 .. 150 becomes 20 .. 100. One for 120 .. 150
    // becomes 120 .. 100, is caught by the next check and falls back to 0 .. 100.
    low = std::max(variable->m_domainMin, low);
    high = std::min(variable->m_domainMax, high);
    // A range wholly outside the domain range would leave the scale upside down.
    if (low >= high)
    {
        low = variable->m_domainMin;
        high = variable->m_domainMax;
    }
    variable->m_paletteMin = low;
    variable->m_paletteMax = high;
    // The shown-range hint is added only when the section's variable changed; callers that changed
    // another one update the palette window themselves.
    m_doc.NotifyViews(nullptr,
                      variable == m_doc.m_sectionPart.GetCurrentSectionVariable()
                          ? CPlot3DDoc::hintVariableRange | CPlot3DDoc::hintShownVariableRange
                          : CPlot3DDoc::hintVariableRange);
    m_doc.EndStateChange();
}

CSVarDescriptor* CPlotDocVariables::GetRangeViewVariable() const
{
    // The cast gives null both for a missing window and for one of another kind, so one test
    // covers both.
    const auto* view = dynamic_cast<const IRangeView*>(m_doc.GetRangeView());
    return view ? view->GetCurrentVariable() : nullptr;
}

void CPlotDocVariables::ShowVariableInRangeView(CSVarDescriptor* variable)
{
    auto* view = dynamic_cast<IRangeView*>(m_doc.GetRangeView());
    if (!view)
        return;
    if (view->GetCurrentVariable() == variable)
        view->OnUpdate(nullptr, CPlot3DDoc::hintShownVariableRange);
    else
        view->SetVariable(variable);
}

void CPlotDocVariables::ShowValueInRangeView(double value)
{
    if (auto* view = dynamic_cast<IRangeView*>(m_doc.GetRangeView()))
        view->SetMarkerValue(value);
}

// The return value says whether the id belongs here, `enabled` whether it can run now. For a
// foreign id `enabled` is left as it was.
bool CPlotDocVariables::GetPaletteRangeCommandState(unsigned int id, bool& enabled) const
{
    switch (id)
    {
    case kDefaultRangeCommand:
    case kFrameRangeCommand:
    case kVariableRangeCommand:
        enabled = GetRangeViewVariable() != nullptr;
        return true;
    case kComponentRangeCommand:
    {
        const CObjManNode* node = m_doc.GetCurrentObject();
        // The object must be a component or a group and a scene view must exist, since the scene
        // view names the variable whose range is taken.
        enabled =
            m_doc.m_sceneView && node &&
            (dynamic_cast<const CObjManComp*>(node) || dynamic_cast<const CObjManGroup*>(node));
        return true;
    }
    case kSectionRangeCommand:
    {
        const CPlotSection* section = m_doc.GetCurrentSection();
        // A section that still holds the starting extremes found no value, so there is no range to
        // take.
        enabled = section && section->GetScalarVariable() && section->GetMinValue() != DBL_MAX &&
                  section->GetMaxValue() != -DBL_MAX;
        return true;
    }
    case kStreamlineRangeCommand:
        enabled = m_doc.m_streamlinePart.GetCurrentStreamline() &&
                  m_doc.m_streamlinePart.GetStreamlineScalarVariable();
        return true;
    default:
        return false;
    }
}

bool CPlotDocVariables::RunPaletteRangeCommand(unsigned int id)
{
    bool enabled = false;
    // The variable range command opens the dialog and is not run here, although its state is
    // reported above.
    if (id == kVariableRangeCommand || !GetPaletteRangeCommandState(id, enabled))
        return false;
    // The command is ours but can't run now: true tells the caller that it is dealt with. Past
    // this line the cases rely on the checks of GetPaletteRangeCommandState and use the view,
    // section or streamline without testing for null again.
    if (!enabled)
        return true;
    switch (id)
    {
    case kDefaultRangeCommand:
    case kFrameRangeCommand:
    {
        CSVarDescriptor* variable = GetRangeViewVariable();
        // Default takes the whole domain range, frame takes the present step's range, which
        // SetVariablePaletteRange then cuts to the domain.
        if (id == kDefaultRangeCommand)
            SetVariablePaletteRange(variable, variable->m_domainMin, variable->m_domainMax);
        else
            SetVariablePaletteRange(variable, variable->m_stepMin, variable->m_stepMax);
        // The window's variable need not be the section's, and then SetVariablePaletteRange sends
        // no shown-range hint, so the window is told directly.
        if (IPlotUpdateReceiver* view = m_doc.GetRangeView())
            view->OnUpdate(nullptr, CPlot3DDoc::hintShownVariableRange);
        break;
    }
    case kComponentRangeCommand:
    {
        CSVarDescriptor* variable = m_doc.m_sceneView->GetCurrentScalarVar();
        if (!variable)
            break;
        // Starts as an empty range that is handed to the component, or in turn to the group's
        // children. If no values turn up, the check below leaves the palette alone.
        double low = DBL_MAX;
        double high = -DBL_MAX;
        CObjManNode* node = m_doc.GetCurrentObject();
        if (const auto* component = dynamic_cast<const CObjManComp*>(node))
            component->GetVariableRange(variable, low, high);
        else if (const auto* group = dynamic_cast<const CObjManGroup*>(node))
            for (int i = 0; i < group->GetChildCount(); ++i)
                if (const auto* child = dynamic_cast<const CObjManComp*>(group->GetChild(i)))
                    child->GetVariableRange(variable, low, high);
        if (low == DBL_MAX || high == -DBL_MAX)
            break;
        SetVariablePaletteRange(variable, low, high);
        ShowVariableInRangeView(variable);
        break;
    }
    case kSectionRangeCommand:
    {
        const CPlotSection* section = m_doc.GetCurrentSection();
        SetVariablePaletteRange(section->GetScalarVariable(), section->GetMinValue(),
                                section->GetMaxValue());
        break;
    }
    case kStreamlineRangeCommand:
    {
        // A streamline not traced yet, or traced without values, has no range to take.
        const CPlotStreamtrace* line = m_doc.m_streamlinePart.GetCurrentStreamline();
        // Written as a negated <= so that NaN ends are refused along with reversed ones.
        if (!(line->GetValueMin() <= line->GetValueMax()))
            break;
        CSVarDescriptor* variable = m_doc.m_streamlinePart.GetStreamlineScalarVariable();
        SetVariablePaletteRange(variable, line->GetValueMin(), line->GetValueMax());
        ShowVariableInRangeView(variable);
        break;
    }
    default:
        break;
    }
    return true;
}

// The order matters: surface magnitudes feed the statistics, and the statistics feed the ranges.
// Powers depend on neither and just have to be set once per step read.
void CPlotDocVariables::OnStepRead(bool resetRanges)
{
    ComputeComponentMagnitudeStatistics();
    ComputeComponentStatistics();
    SumGroupPowers(m_doc.GetComponentsRoot());
    for (const std::unique_ptr<CSVarDescriptor>& variable : m_doc.m_data.m_scalars)
        ComputeVariableRange(variable.get(), resetRanges);
}
