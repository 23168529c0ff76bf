// The document's update batches and the order in which its receivers hear of a change.
#include "viewer/document/CPlotUpdateBatch.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include <algorithm>

void CPlotUpdateBatch::Begin()
{
    if (m_depth == 0)
        m_levels[0] = 0;
    else if (m_depth < kMaxDepth)
        m_levels[static_cast<std::size_t>(m_depth)] =
            m_levels[static_cast<std::size_t>(m_depth - 1)];
    ++m_depth;
}

void CPlotUpdateBatch::End(bool dispatch)
{
    if (m_depth <= 0)
        return; // a close without an open: nothing to close
    --m_depth;
    // Levels past the 64 words share the innermost word: their bits stay there.
    if (!dispatch || m_depth >= kMaxDepth)
        return;
    const auto word = static_cast<std::uint32_t>(m_levels[static_cast<std::size_t>(m_depth)]);
    if (m_depth == 0)
        Dispatch(nullptr, word);
    else
        m_levels[static_cast<std::size_t>(m_depth - 1)] |= static_cast<std::int32_t>(word);
}

void CPlotUpdateBatch::Notify(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    if (m_depth > 0)
    {
        const int level = std::min(m_depth, kMaxDepth) - 1;
        m_levels[static_cast<std::size_t>(level)] |= static_cast<std::int32_t>(hint);
        return;
    }
    Dispatch(sender, hint);
}

void CPlotUpdateBatch::Dispatch(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    if (m_rangeView && m_rangeView != sender)
        m_rangeView->OnUpdate(sender, hint);
    // The range view was told first (or is the sender): it is skipped below. A receiver may
    // add or remove views while it is told: the list is walked as it was.
    const std::vector<IPlotUpdateReceiver*> views = m_views;
    for (IPlotUpdateReceiver* view : views)
        if (view != sender && view != m_rangeView)
            view->OnUpdate(sender, hint);
    if (m_mainFrame)
        m_mainFrame->OnUpdate(sender, hint);
}

void CPlotUpdateBatch::AddView(IPlotUpdateReceiver* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CPlotUpdateBatch::RemoveView(IPlotUpdateReceiver* view)
{
    std::erase(m_views, view);
    if (m_rangeView == view)
        m_rangeView = nullptr;
}
