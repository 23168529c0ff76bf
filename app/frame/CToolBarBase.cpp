// A toolbar's buttons, reset lists and separator tidying.
#include "app/frame/CToolBarBase.h"

#include "platform/CStringTable.h"

#include <algorithm>

// Keeps a toolbar's button list in step with its layout, its removed and hidden commands and later
// edits, and tells the peer when the list changed. Create fills the two command lists, then
// CreateToolBar sets the name and calls the virtual OnReset, which rebuilds the buttons. Edits set
// m_bChanged and end in Changed, which stays silent while m_nChanging is above zero, so nested
// steps reach the peer as one notice. Index-based queries are bounded by m_nButtonCount, which
// must follow every insertion or removal.
BOOL CToolBarBase::Create()
{
    for (const UINT command : m_layout.removed)
        AddRemovedCommand(command);
    for (const UINT command : m_layout.hidden)
        AddHiddenCommand(command);
    return CreateToolBar();
}

// Does not fill the removed and hidden lists; a class that calls this instead of Create gets only
// the commands it added itself. It must not run in a constructor, where the virtual OnReset would
// not reach the derived class.
BOOL CToolBarBase::CreateToolBar(UINT controlId)
{
    m_nControlId = controlId ? controlId : m_layout.controlId;
    if (m_layout.buttons.empty())
        return FALSE;
    m_strName = LoadResStringOr(m_layout.titleId, m_layout.title);
    OnReset();
    return TRUE;
}

void CToolBarBase::AddRemovedCommand(UINT command)
{
    // Duplicates are refused because OnReset erases one button per entry, so a second entry could
    // take out another button with the same command.
    if (std::find(m_removedCommands.begin(), m_removedCommands.end(), command) ==
        m_removedCommands.end())
        m_removedCommands.push_back(command);
}

void CToolBarBase::AddHiddenCommand(UINT command)
{
    if (std::find(m_hiddenCommands.begin(), m_hiddenCommands.end(), command) ==
        m_hiddenCommands.end())
        m_hiddenCommands.push_back(command);
}

void CToolBarBase::LoadButtons()
{
    m_buttons.clear();
    int image = 0;
    for (const TToolButtonEntry& entry : m_layout.buttons)
    {
        TToolButton button;
        button.command = entry.command;
        if (entry.command == 0)
            button.kind = EToolButtonKind::Separator;
        else
            button.image = image++;
        m_buttons.push_back(button);
    }
}

// Starts again from the layout, so earlier changes of picture, kind or visibility and inserted
// buttons are lost. Overrides call this first and then apply their own button kinds.
void CToolBarBase::OnReset()
{
    ++m_nChanging;
    LoadButtons();
    for (const UINT command : m_removedCommands)
        if (const int index = FindCommandButton(command); index >= 0)
            m_buttons.erase(m_buttons.begin() + index);
    m_nButtonCount = static_cast<int>(m_buttons.size());
    // Separators get their index as command, so that each can be found and shown alone.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].IsSeparator())
            m_buttons[i].command = static_cast<UINT>(i);
    for (TToolButton& button : m_buttons)
    {
        const bool hidden =
            !button.IsSeparator() && std::find(m_hiddenCommands.begin(), m_hiddenCommands.end(),
                                               button.command) != m_hiddenCommands.end();
        button.visible = !hidden;
    }
    TidySeparators();
    // Set even if tidying changed nothing, because the list itself was rebuilt.
    m_bChanged = true;
    --m_nChanging;
    Changed();
}

// Works on visibility alone and never moves a button. Take A, S1, B, S2, C: hiding B makes S1 and
// S2 neighbours, so S2 is hidden; showing B again leaves B and C without a separator, so S2 comes
// back.
void CToolBarBase::TidySeparators()
{
    ++m_nChanging;
    const auto isButton = [this](std::size_t i)
    { return m_buttons[i].visible && !m_buttons[i].IsSeparator(); };
    const std::size_t count = std::min(m_buttons.size(), static_cast<std::size_t>(m_nButtonCount));
    // The value count means none found; if it stays so, no button is visible and every separator
    // gets hidden.
    std::size_t first = count;
    std::size_t last = count;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (isButton(i))
        {
            if (first == count)
                first = i;
            last = i;
        }
    }
    // Separators before the first and after the last visible button.
    for (std::size_t i = 0; i < count; ++i)
        if (m_buttons[i].IsSeparator() && (first == count || i < first || i > last))
            SetVisible(i, false);
    if (first != count)
    {
        // One visible separator at most between two visible buttons.
        bool separatorSeen = false;
        for (std::size_t i = first; i <= last; ++i)
        {
            if (isButton(i))
                separatorSeen = false;
            else if (m_buttons[i].IsSeparator() && m_buttons[i].visible)
            {
                if (separatorSeen)
                    SetVisible(i, false);
                separatorSeen = true;
            }
        }
        // Two groups that met without a visible separator get back their first hidden one.
        std::size_t previous = first;
        for (std::size_t i = first + 1; i <= last; ++i)
        {
            if (!isButton(i))
                continue;
            bool visibleSeparator = false;
            std::size_t hiddenSeparator = count;
            for (std::size_t j = previous + 1; j < i; ++j)
            {
                if (!m_buttons[j].IsSeparator())
                    continue;
                if (m_buttons[j].visible)
                    visibleSeparator = true;
                else if (hiddenSeparator == count)
                    hiddenSeparator = j;
            }
            // Shows a separator only where none is visible, so this pass cannot undo the doubling
            // rule of the pass before it.
            if (!visibleSeparator && hiddenSeparator != count)
                SetVisible(hiddenSeparator, true);
            previous = i;
        }
    }
    --m_nChanging;
    Changed();
}

void CToolBarBase::SetVisible(std::size_t index, bool visible)
{
    // An unchanged state leaves m_bChanged alone, so tidying without effect sends no notice.
    if (m_buttons[index].visible == visible)
        return;
    m_buttons[index].visible = visible;
    m_bChanged = true;
}

void CToolBarBase::Changed()
{
    if (m_nChanging > 0 || !m_bChanged)
        return;
    // Cleared before the call, so a peer that calls back into the toolbar does not trigger the
    // same notice again. Without a peer the change is dropped, not kept for a later one.
    m_bChanged = false;
    if (m_pPeer)
        m_pPeer->OnButtonsChanged();
}

int CToolBarBase::FindCommandButton(UINT command) const
{
    // Separators are skipped because their command field holds an index, which could equal a real
    // command.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (!m_buttons[i].IsSeparator() && m_buttons[i].command == command)
            return static_cast<int>(i);
    return -1;
}

UINT CToolBarBase::GetButtonCommand(int index) const
{
    return index >= 0 && index < m_nButtonCount ? m_buttons[static_cast<std::size_t>(index)].command
                                                : 0;
}

int CToolBarBase::GetButtonImage(int index) const
{
    return index >= 0 && index < m_nButtonCount ? m_buttons[static_cast<std::size_t>(index)].image
                                                : -1;
}

BOOL CToolBarBase::IsSeparator(int index) const
{
    return index >= 0 && index < m_nButtonCount &&
           m_buttons[static_cast<std::size_t>(index)].IsSeparator();
}

BOOL CToolBarBase::IsNotSeparator(int index) const
{
    // The exact negation of IsSeparator, so an index out of range counts as not a separator.
    return !(index >= 0 && index < m_nButtonCount) ||
           !m_buttons[static_cast<std::size_t>(index)].IsSeparator();
}

BOOL CToolBarBase::IsVisibleButton(int index) const
{
    if (index < 0 || index >= m_nButtonCount)
        return FALSE;
    const TToolButton& button = m_buttons[static_cast<std::size_t>(index)];
    return !button.IsSeparator() && button.visible;
}

BOOL CToolBarBase::IsHiddenButton(int index) const
{
    if (index < 0 || index >= m_nButtonCount)
        return TRUE;
    const TToolButton& button = m_buttons[static_cast<std::size_t>(index)];
    // A separator hidden by tidying answers FALSE here and in IsVisibleButton too.
    return !button.IsSeparator() && !button.visible;
}

BOOL CToolBarBase::IsRemovedCommand(int index) const
{
    if (index < 0 || index >= m_nButtonCount)
        return FALSE;
    const UINT command = m_buttons[static_cast<std::size_t>(index)].command;
    // A reset erases just the first button of a removed command, so a second one with that command
    // remains and answers TRUE.
    return !m_buttons[static_cast<std::size_t>(index)].IsSeparator() &&
           std::find(m_removedCommands.begin(), m_removedCommands.end(), command) !=
               m_removedCommands.end();
}

void CToolBarBase::ShowCommandButton(UINT command, BOOL hide)
{
    const int index = FindCommandButton(command);
    if (index < 0)
        return;
    // TidySeparators raises the count to 2 and lowers it to 1, so its own Changed stays silent and
    // the one below sends a single notice.
    ++m_nChanging;
    SetVisible(static_cast<std::size_t>(index), !hide);
    // The separators follow at once, so that hiding a whole group leaves no double separator
    // and showing a button between two groups brings their separator back.
    TidySeparators();
    --m_nChanging;
    Changed();
}

void CToolBarBase::ReplaceWithMenuButton(UINT command)
{
    if (const int index = FindCommandButton(command); index >= 0)
    {
        // Only the kind changes; command, picture and visibility stay, and FindCommandButton still
        // finds the button.
        m_buttons[static_cast<std::size_t>(index)].kind = EToolButtonKind::Menu;
        m_bChanged = true;
        Changed();
    }
}

bool CToolBarBase::SetCommandImage(UINT command, int image)
{
    const int index = FindCommandButton(command);
    if (index < 0)
        return false;
    m_buttons[static_cast<std::size_t>(index)].image = image;
    m_bChanged = true;
    Changed();
    return true;
}

void CToolBarBase::ReplaceWithComboButton(UINT command)
{
    if (const int index = FindCommandButton(command); index >= 0)
    {
        m_buttons[static_cast<std::size_t>(index)].kind = EToolButtonKind::Combo;
        m_bChanged = true;
        Changed();
    }
}

void CToolBarBase::InsertCheckButton(int index, UINT command)
{
    TToolButton button;
    button.command = command;
    // No picture of the resource's strip: the toolkit shows the command's own.
    button.image = -1;
    // Clamps both ways: with 12 buttons, -3 inserts at the front and 50 at the end.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_buttons.size());
    m_buttons.insert(m_buttons.begin() + static_cast<std::ptrdiff_t>(at), button);
    // Without this the last button would fall outside the index queries and TidySeparators.
    m_nButtonCount = static_cast<int>(m_buttons.size());
    m_bChanged = true;
    Changed();
}
