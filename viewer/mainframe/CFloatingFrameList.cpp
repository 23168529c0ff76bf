// CFloatingFrameList: the order rules of the floating frames and the Window menu's list.
#include "viewer/mainframe/CFloatingFrameList.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/IFloatingFrameWindow.h"

#include <algorithm>
#include <cstdio>

namespace
{

// How many floating frames the window list numbers.
constexpr int kNumberedFrames = static_cast<int>(kLastWindowCommand - kFirstWindowCommand);

// The ampersand makes the number's first digit the menu mnemonic: 3 and "Section" give "&3
// Section".
CString WindowItemText(int number, const CString& title)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "&%d ", number);
    return CString(prefix) + title;
}

} // namespace

// The index is in creation order, the one that m_cycleIndex and the Window menu's numbers use.
int CFloatingFrameList::IndexOf(const CFloatingFrame* frame) const
{
    const auto at = std::find(m_created.begin(), m_created.end(), frame);
    return at == m_created.end() ? -1 : static_cast<int>(at - m_created.begin());
}

// A new frame goes on top of the z-order but last in creation order, so existing menu numbers and
// m_cycleIndex stay valid.
void CFloatingFrameList::Add(CFloatingFrame* frame)
{
    m_zOrder.insert(m_zOrder.begin(), frame);
    m_created.push_back(frame);
}

bool CFloatingFrameList::Remove(const CFloatingFrame* frame, bool* wasCycled)
{
    const int at = IndexOf(frame);
    // The test for at >= 0 matters because -1 also means that no frame is being cycled; without it
    // an unlisted frame would count as the cycled one.
    const bool cycled = at >= 0 && at == m_cycleIndex;
    if (wasCycled)
        *wasCycled = cycled;
    const auto inZ = std::find(m_zOrder.begin(), m_zOrder.end(), frame);
    const bool listed = at >= 0 || inZ != m_zOrder.end();
    if (inZ != m_zOrder.end())
        m_zOrder.erase(inZ);
    if (at < 0)
        return listed;
    m_created.erase(m_created.begin() + at);
    // Keeps m_cycleIndex on the same frame after the erase: with index 3, removing frame 1 makes
    // it 2. If the cycled frame itself goes, cycling starts afresh.
    if (cycled)
        m_cycleIndex = -1;
    else if (at < m_cycleIndex)
        --m_cycleIndex;
    return true;
}

void CFloatingFrameList::OnFrameActivated(CFloatingFrame* frame)
{
    const int at = IndexOf(frame);
    if (at < 0)
        return;
    // The next Cycle call goes on from the frame the user activated.
    m_cycleIndex = at;
    const auto inZ = std::find(m_zOrder.begin(), m_zOrder.end(), frame);
    // Brings the frame to the front and keeps the others in order: A, B, C becomes C, A, B when C
    // is activated.
    if (inZ != m_zOrder.end())
        std::rotate(m_zOrder.begin(), inZ, inZ + 1);
}

void CFloatingFrameList::RestoreZOrder(const std::vector<CFloatingFrame*>& order)
{
    std::vector<CFloatingFrame*> zOrder;
    // Pointers in `order` are only compared, not followed, so entries for frames no longer listed
    // are simply dropped.
    for (CFloatingFrame* frame : order)
        if (IndexOf(frame) >= 0)
            zOrder.push_back(frame);
    // Frames that `order` does not mention follow behind in their present order, so none is lost.
    for (CFloatingFrame* frame : m_zOrder)
        if (std::find(zOrder.begin(), zOrder.end(), frame) == zOrder.end())
            zOrder.push_back(frame);
    m_zOrder = std::move(zOrder);
}

// Index -1 is a stop of its own between the last frame and the first, answered with null. With
// three frames, going forward from -1 gives 0, 1, 2, null and then 0 again; going backward gives
// 2, 1, 0, null. An empty list gives null both ways.
CFloatingFrame* CFloatingFrameList::Cycle(bool forward)
{
    const int count = static_cast<int>(m_created.size());
    if (forward)
        ++m_cycleIndex;
    else
        m_cycleIndex = m_cycleIndex < 0 ? count - 1 : m_cycleIndex - 1;
    if (m_cycleIndex < 0 || m_cycleIndex >= count)
    {
        m_cycleIndex = -1;
        return nullptr;
    }
    return m_created[static_cast<std::size_t>(m_cycleIndex)];
}

std::vector<TWindowMenuItem> CFloatingFrameList::BuildWindowMenu(const CString& mainTitle) const
{
    std::vector<TWindowMenuItem> items;
    items.push_back({kFirstWindowCommand, WindowItemText(0, mainTitle) + " \tAlt+0"});
    const int numbered = std::min(static_cast<int>(m_created.size()), kNumberedFrames);
    for (int i = 0; i < numbered; ++i)
    {
        const CFloatingFrame* frame = m_created[static_cast<std::size_t>(i)];
        // A frame without a window is left out but its number is not reused, since
        // FindWindowCommand works out the frame from the command id alone.
        if (!frame->GetWindow())
            continue;
        items.push_back({kFirstWindowCommand + 1 + static_cast<UINT>(i),
                         WindowItemText(i + 1, frame->GetWindow()->GetWindowTitle())});
    }
    // The entry appears only when a frame past the numbered ones has a window.
    if (!GetMoreWindows().empty())
        items.push_back({kMoreWindowsCommand, "&More Windows..."});
    return items;
}

std::vector<CFloatingFrame*> CFloatingFrameList::GetMoreWindows() const
{
    std::vector<CFloatingFrame*> more;
    for (std::size_t i = kNumberedFrames; i < m_created.size(); ++i)
        if (m_created[i]->GetWindow())
            more.push_back(m_created[i]);
    return more;
}

// The result tells whether the id belongs to the window list, not whether a frame was found: an id
// in range whose frame is gone or has no window answers true with a null frame.
bool CFloatingFrameList::FindWindowCommand(UINT id, CFloatingFrame*& frame, bool& isMainFrame) const
{
    frame = nullptr;
    isMainFrame = false;
    if (id < kFirstWindowCommand || id > kLastWindowCommand)
        return false;
    if (id == kFirstWindowCommand)
    {
        isMainFrame = true;
        return true;
    }
    // Reverses the numbering of BuildWindowMenu, so kFirstWindowCommand + 1 is frame 0. The main
    // frame's id was handled above, which keeps the unsigned subtraction from wrapping.
    const std::size_t at = id - kFirstWindowCommand - 1;
    if (at < m_created.size() && m_created[at]->GetWindow())
        frame = m_created[at];
    return true;
}

// Frames without a window count neither here nor in CanRestoreAll. Both answer true when some
// windows are minimised and others are not, and both answer false for an empty list.
bool CFloatingFrameList::CanMinimizeAll() const
{
    return std::any_of(m_created.begin(), m_created.end(),
                       [](const CFloatingFrame* frame)
                       { return frame->GetWindow() && !frame->GetWindow()->IsMinimized(); });
}

bool CFloatingFrameList::CanRestoreAll() const
{
    return std::any_of(m_created.begin(), m_created.end(),
                       [](const CFloatingFrame* frame)
                       { return frame->GetWindow() && frame->GetWindow()->IsMinimized(); });
}
