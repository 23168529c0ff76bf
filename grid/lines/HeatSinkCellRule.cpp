// The heat-sink fins' minimum cells: finding a fin's heat sink, the heat sink's axes in the
// model, and the neighbouring fin across the layout's spacing.
#include "grid/lines/HeatSinkCellRule.h"

#include "grid/approximation/CApproxFragment.h"

#include "check/CPreprocObj.h"
#include "model/ActiveDocument.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSolidBlockCode = 0;

/// The heat sink of a fin: the parametric object two levels above a solid block whose layout
/// builds fins; null otherwise.
const CParametricObj* FindFinHeatSink(const CApproxFragment& fragment, TFinCellRule* rule)
{
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    if (!component || !component->GetProps() ||
        component->GetProps()->GetTypeCode() != kSolidBlockCode)
        return nullptr;
    const CGroupObj* group = component->GetParent();
    const CGroupObj* owner = group ? group->GetParent() : nullptr;
    const CParametricObj* sink = owner ? owner->AsParametricObj() : nullptr;
    const CObjLayout* layout = sink ? sink->GetLayout() : nullptr;
    TFinCellRule unused;
    if (!layout || !layout->GetFinCellRule(rule ? *rule : unused))
        return nullptr;
    return sink;
}

/// The fragment's low side on the axis, from its box.
bool LowSide(const CApproxFragment& fragment, int axis, double& low)
{
    const auto* piece = dynamic_cast<const CApproxFragmentObj*>(&fragment);
    if (!piece)
        return false;
    low = piece->GetBox().min[axis];
    return std::isfinite(low);
}
} // namespace

HeatSinkCellRule::HeatSinkCellRule(const CApproxFragment& fragment, int axis,
                                   int* channelMinimum, int* solidMinimum)
    : m_axis(axis), m_pFragment(&fragment), m_pChannelMinimum(channelMinimum),
      m_pSolidMinimum(solidMinimum)
{
    m_pSink = FindFinHeatSink(fragment, &m_rule);
    if (!m_pSink || !channelMinimum || !solidMinimum)
    {
        m_pSink = nullptr;
        return;
    }
    // The heat sink's axes in the model: through its placement and those of the groups above
    // it, up to the one that lies in the interior.
    for (const CNodeObj* node = m_pSink; node; node = node->GetParent())
    {
        for (int& v : m_sinkAxes)
            v = node->GetTransform().GetLocalAxis(v);
        const CGroupObj* parent = node->GetParent();
        if (parent && parent->AsInteriorObj())
            break;
    }
    m_savedChannelMinimum = *channelMinimum;
    m_savedSolidMinimum = *solidMinimum;
    if (!m_rule.pinFins && axis == m_sinkAxes[1])
        *solidMinimum = std::max(*solidMinimum, m_rule.cellsAlongLength);
    if (axis == m_sinkAxes[2])
        *solidMinimum = std::max(*solidMinimum, m_rule.cellsAlongHeight);
}

bool HeatSinkCellRule::Match(const CApproxFragment& other)
{
    if (!m_pSink)
        return false;
    if (m_bMatched)
    {
        m_bApplied = true;
        *m_pChannelMinimum = m_savedChannelMinimum;
        return false;
    }
    if (FindFinHeatSink(other, nullptr) != m_pSink)
        return false;
    double spacing = 0.0;
    if (m_axis == m_sinkAxes[0])
        spacing = m_rule.pitchX;
    else if (m_axis == m_sinkAxes[1] && m_rule.pinFins)
        spacing = m_rule.pitchY;
    else
        return false;
    double own = 0.0;
    double theirs = 0.0;
    if (!LowSide(*m_pFragment, m_axis, own) || !LowSide(other, m_axis, theirs))
        return false;
    if (!(std::abs(spacing - std::abs(theirs - own)) <= GetMinObjectSize()))
        return false;
    m_bMatched = true;
    *m_pChannelMinimum = std::max(m_savedChannelMinimum, GetBetweenCount());
    return true;
}

bool HeatSinkCellRule::MarkApplied()
{
    if (!m_bMatched || m_bApplied)
        return false;
    m_bApplied = true;
    return true;
}

void HeatSinkCellRule::Restore()
{
    if (!m_pSink)
        return;
    *m_pChannelMinimum = m_savedChannelMinimum;
    *m_pSolidMinimum = m_savedSolidMinimum;
}

int HeatSinkCellRule::GetBetweenCount() const
{
    return m_pSink ? m_rule.cellsBetweenFins : -1;
}
