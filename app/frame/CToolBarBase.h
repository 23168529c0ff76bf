// CToolBarBase: one toolbar of the main frame as the program sees it, apart from the toolkit:
// its buttons made from its resource, the commands its reset removes and hides, the separator
// tidying after buttons are hidden or shown, and the index-based questions the toolbar
// configuration dialog asks. The toolkit's toolbar shows what this holds (IToolBarPeer).
#pragma once

#include "app/frame/ToolBarTables.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

/// What a toolbar button is.
enum class EToolButtonKind
{
    Command,
    Separator,
    /// A command button with a drop-down pop-up.
    Menu,
    /// The painting combo box.
    Combo,
};

struct TToolButton
{
    /// A separator's command is its index after a reset.
    UINT command = 0;
    EToolButtonKind kind = EToolButtonKind::Command;
    bool visible = true;
    /// The button's picture in its resource's image strip; -1 for a separator.
    int image = -1;

    bool IsSeparator() const { return kind == EToolButtonKind::Separator; }
};

/// The toolkit's side of a toolbar: told when the buttons changed so that it lays them out.
class IToolBarPeer
{
public:
    virtual ~IToolBarPeer() = default;
    virtual void OnButtonsChanged() = 0;
};

class CToolBarBase
{
public:
    explicit CToolBarBase(const TToolBarLayout& layout) : m_layout(layout) {}
    virtual ~CToolBarBase() = default;
    CToolBarBase(const CToolBarBase&) = delete;
    CToolBarBase& operator=(const CToolBarBase&) = delete;

    /// Fills the reset lists and makes the toolbar from its resource.
    virtual BOOL Create();
    /// Back to the resource's buttons less the removed ones, the hidden ones invisible.
    virtual void OnReset();
    /// Hides separators at either end and doubled ones, and shows one where two visible
    /// groups met without a visible separator between them.
    void TidySeparators();

    // ---- What the toolbar configuration dialog asks; an index runs below GetButtonCount().
    /// 0 for an invalid index.
    UINT GetButtonCommand(int index) const;
    /// -1 for an invalid index.
    int GetButtonImage(int index) const;
    /// FALSE for an invalid index.
    BOOL IsSeparator(int index) const;
    /// TRUE for an invalid index.
    BOOL IsNotSeparator(int index) const;
    BOOL IsVisibleButton(int index) const;
    /// TRUE for an invalid index.
    BOOL IsHiddenButton(int index) const;
    BOOL IsRemovedCommand(int index) const;
    /// The first button of the command shown (or hidden); nothing when none has it.
    void ShowCommandButton(UINT command, BOOL hide);

    const CString& GetName() const { return m_strName; }
    UINT GetControlId() const { return m_nControlId; }
    const TToolBarLayout& GetLayout() const { return m_layout; }
    int GetButtonCount() const { return m_nButtonCount; }
    const std::vector<TToolButton>& GetButtons() const { return m_buttons; }
    /// The index of the first button of the command; -1 for none.
    int FindCommandButton(UINT command) const;
    /// Gives the first button of the command another picture of the strip (the solver runs
    /// show their running picture so); false when no button has the command.
    bool SetCommandImage(UINT command, int image);
    const std::vector<UINT>& GetRemovedCommands() const { return m_removedCommands; }
    const std::vector<UINT>& GetHiddenCommands() const { return m_hiddenCommands; }

    void SetPeer(IToolBarPeer* peer) { m_pPeer = peer; }

protected:
    /// The toolbar from its resource, titled from the string table, under `controlId`
    /// (0: the table's).
    BOOL CreateToolBar(UINT controlId = 0);
    /// The button of the command becomes a drop-down menu button.
    void ReplaceWithMenuButton(UINT command);
    /// The button of the command becomes the painting combo box.
    void ReplaceWithComboButton(UINT command);
    /// A check button for the command inserted at `index` (at the end when past it).
    void InsertCheckButton(int index, UINT command);
    void AddRemovedCommand(UINT command);
    void AddHiddenCommand(UINT command);

private:
    void LoadButtons();
    void SetVisible(std::size_t index, bool visible);
    void Changed();

    const TToolBarLayout& m_layout;
    CString m_strName;
    UINT m_nControlId = 0;
    std::vector<UINT> m_removedCommands;
    std::vector<UINT> m_hiddenCommands;
    int m_nButtonCount = 0;
    std::vector<TToolButton> m_buttons;
    IToolBarPeer* m_pPeer = nullptr;
    /// Set while a change is being made, so the peer hears of it once at the end.
    int m_nChanging = 0;
    bool m_bChanged = false;
};
