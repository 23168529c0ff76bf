// Plain dialog base: the units table and the extra command targets.
#include "ui/CUtilDlgBase.h"

#include "ui/IDialogServices.h"

#include <algorithm>
#include <limits>

// Keeps a growable array of borrowed command-target pointers and walks it for each command before
// falling back to the normal dialog routing. The constructor takes the units table from the
// service registry once and keeps the plain pointer. Registration only appends, so array order is
// routing order.
IMPLEMENT_DYNAMIC(CUtilDlgBase, CDialogEx)

CUtilDlgBase::CUtilDlgBase(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialogEx(nIDTemplate, pParentWnd),
      m_pUnitsTable(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CUtilDlgBase::~CUtilDlgBase() = default;

BOOL CUtilDlgBase::AddCmdTarget(CCmdTarget* pTarget)
{
    // Before the first registration the array is null and the count 0, so the search range is
    // empty.
    const auto end = m_pTargets.get() + m_nTargets;
    if (std::find(m_pTargets.get(), end, pTarget) != end)
        return FALSE;
    if (m_nTargets == std::numeric_limits<std::int32_t>::max())
        return FALSE;
    const std::int32_t needed = m_nTargets + 1;
    if (needed > m_nTargetCapacity)
    {
        // Twice the old room, at least what is needed and never below 16 entries.
        const std::int64_t doubled = 2 * static_cast<std::int64_t>(m_nTargetCapacity);
        // The doubling is done in 64 bits so it cannot overflow before the clamp; capacities run
        // 0, 16, 32, 64.
        const auto capacity = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::max<std::int64_t>({doubled, needed, 16}),
                                   std::numeric_limits<std::int32_t>::max()));
        auto grown = std::make_unique<CCmdTarget*[]>(static_cast<std::size_t>(capacity));
        std::copy(m_pTargets.get(), end, grown.get());
        m_pTargets = std::move(grown);
        m_nTargetCapacity = capacity;
    }
    m_pTargets[static_cast<std::size_t>(m_nTargets)] = pTarget;
    m_nTargets = needed;
    return TRUE;
}

BOOL CUtilDlgBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Count and array are read afresh on each pass, so a handler that registers another target
    // does not break the loop.
    for (std::int32_t i = 0; i < m_nTargets; ++i)
    {
        if (m_pTargets[static_cast<std::size_t>(i)]->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CDialogEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
