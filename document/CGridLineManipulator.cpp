// The grid-line drag: the selected line follows the mouse in rounded steps.
#include "document/CGridLineManipulator.h"

#include "document/CSorvikDoc.h"
#include "document/IGridEditing.h"

#include <cmath>

namespace
{
constexpr double kDefaultStep = 1e-5;
} // namespace

bool CGridLineManipulator::Begin(const TPoint3D& /*direction*/)
{
    m_pGridUi = m_pDoc->GetGridLineEditor();
    int index = -1;
    if (!m_pGridUi || !m_pGridUi->GetSelectedGridLine(m_axis, index) || index < 0 ||
        m_axis < 0 || m_axis > 2 || !m_pGridUi->IsSelectedGridLineEditable())
        return false;
    m_step = kDefaultStep;
    double steps[3] = {};
    if (m_pGridUi->GetGridSteps(steps) && steps[m_axis] > 0.0)
        m_step = 0.1 * steps[m_axis];
    m_startCoord = m_pGridUi->GetSelectedGridLineCoordinate();
    // Opened only after the checks above have passed, so a failed Begin leaves no edit to close.
    m_pDoc->BeginUndoableEdit(0);
    m_bActive = 1;
    return true;
}

void CGridLineManipulator::Drag(const TPoint3D& offset)
{
    // Without a successful Begin, m_pGridUi may still be null.
    if (!m_bActive)
        return;
    // The offset counts from the start of the drag, as m_startCoord stays fixed. Rounding the sum,
    // not the offset, puts the line on multiples of the step: start 0.0131, offset 0.004 and step
    // 0.002 give 8.55, hence 9 steps or 0.018.
    const double coordinate = std::floor((offset[m_axis] + m_startCoord) / m_step + 0.5) * m_step;
    (void)m_pGridUi->MoveSelectedGridLine(coordinate);
    m_pDoc->NotifyUpdate(nullptr, kHintGridChanged, nullptr);
}

void CGridLineManipulator::End(bool commit)
{
    if (!m_bActive)
        return;
    if (commit)
    {
        m_pGridUi->ApplyGridLineEdit();
        m_pDoc->SetModifiedFlag(TRUE);
    }
    else
    {
        (void)m_pGridUi->MoveSelectedGridLine(m_startCoord);
        m_pDoc->NotifyUpdate(nullptr, kHintGridChanged, nullptr);
    }
    // Closed last, so that the line's return on cancel still falls inside the edit.
    m_pDoc->EndUndoableEdit(commit ? 1 : 0);
    m_bActive = 0;
}
