// PointArrayCalculator: the per-step request lists of one XY graph computation.
#include "viewer/xyplotdata/PointArrayCalculator.h"

#include "viewer/fields/CScalarFieldContainer.h"

namespace
{

// Collects point requests in one list per step, then fills their slots one step at a time.
// AddRequest creates a step's list on first use, so a null list means that the step can be
// skipped. NextStepFrom relies on this, and ProcessFrame returns its result to lead the caller to
// the next needed step. Slots are raw pointers written in ProcessFrame, so they must stay valid
// until their step is processed.
constexpr std::size_t kFirstCapacity = 16;

} // namespace

PointArrayCalculator::PointArrayCalculator(int stepCount, const CSVarDescriptor* variable)
    : m_lists(static_cast<std::size_t>(std::max(stepCount, 0))), m_variable(variable)
{
}

void PointArrayCalculator::AddRequest(int step, const TPoint3D& position, double* slot)
{
    if (step < 0 || step >= static_cast<int>(m_lists.size()))
        return;
    auto& list = m_lists[static_cast<std::size_t>(step)];
    if (!list)
    {
        list = std::make_unique<std::vector<TRequest>>();
        list->reserve(kFirstCapacity);
    }
    list->push_back({position, slot});
}

int PointArrayCalculator::NextStepFrom(int step) const
{
    for (int i = std::max(step, 0); i < static_cast<int>(m_lists.size()); ++i)
        if (m_lists[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

int PointArrayCalculator::ProcessFrame(int step, const CScalarFieldContainer* fields)
{
    if (step >= 0 && step < static_cast<int>(m_lists.size()))
        if (const auto& list = m_lists[static_cast<std::size_t>(step)])
            for (const TRequest& request : *list)
            {
                double value = 0.0;
                // Without fields, or when the lookup fails, the slot gets 0 rather than keeping an
                // old value.
                if (!fields || !fields->ValueAtPoint(m_variable, request.m_position, value))
                    value = 0.0;
                *request.m_slot = value;
            }
    // With requests in steps 2 and 5, step 2 returns 5 and step 5 returns -1.
    return NextStepFrom(step + 1);
}
