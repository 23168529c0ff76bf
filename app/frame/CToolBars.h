// The main frame's ten toolbars (each a CToolBarBase of its own class) and what they share:
// the drop-down buttons' pop-ups, whose choice is remembered and posted, and the state a
// button takes from the command route's update rules.
#pragma once

#include "app/frame/CToolBarBase.h"
#include "app/frame/MainFrameDocking.h"

#include "platform/window/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CCmdTarget;
class IFrameApp;

class CToolBarMain : public CToolBarBase
{
public:
    CToolBarMain();
};

class CToolBarPainting : public CToolBarBase
{
public:
    /// The position at which the visual-properties dialog's toolbar gets Pan/Rotate.
    static constexpr int kPanRotatePosition = 7;

    CToolBarPainting();
    /// 32935 becomes the painting combo box.
    void OnReset() override;
    /// The toolbar of another window (the visual-properties dialog) under its own control
    /// id; with `insertPanRotate` a check button for Pan/Rotate (32905) stands at position 7.
    BOOL CreatePaintingToolBar(UINT controlId, bool insertPanRotate);
};

class CToolBarView : public CToolBarBase
{
public:
    CToolBarView();
};

class CToolBarEdit : public CToolBarBase
{
public:
    CToolBarEdit();
    /// 33043 becomes the measure tools' menu button.
    void OnReset() override;
};

class CToolBarComponents : public CToolBarBase
{
public:
    CToolBarComponents();
    /// 33007 and 33006 become the fans' and complex shapes' menu buttons.
    void OnReset() override;
};

class CToolBarParametric : public CToolBarBase
{
public:
    CToolBarParametric();
    /// 32838 becomes the heat sinks' menu button.
    void OnReset() override;
};

class CToolBarConstructors : public CToolBarBase
{
public:
    CToolBarConstructors();
};

class CToolBarAlign : public CToolBarBase
{
public:
    CToolBarAlign();
};

class CToolBarPcb : public CToolBarBase
{
public:
    CToolBarPcb();
};

class CToolBarDC : public CToolBarBase
{
public:
    CToolBarDC();
};

/// What the update rules say of a command.
struct TToolCommandState
{
    /// Whether some stage of the route answered the update request.
    bool answered = false;
    bool enabled = false;
    /// The check mark; -1 when the command has none.
    int check = -1;
};

/// Asks the route for the command's state as a toolbar button or menu item shows it.
TToolCommandState ProbeToolCommand(CCmdTarget& route, UINT command);

class CToolBars
{
public:
    /// Makes the ten toolbars in the order of the frame's rows.
    CToolBars();
    ~CToolBars();
    CToolBars(const CToolBars&) = delete;
    CToolBars& operator=(const CToolBars&) = delete;

    /// Creates every toolbar from its resource; FALSE when one failed.
    BOOL CreateAll();

    int GetCount() const { return static_cast<int>(m_toolBars.size()); }
    CToolBarBase& GetToolBar(int index) { return *m_toolBars[static_cast<std::size_t>(index)]; }
    /// The toolbar of a control id; null for none.
    CToolBarBase* FindToolBar(UINT controlId) const;
    /// The main toolbar, whose buttons the solver commands change.
    CToolBarBase* GetMainToolBar() const { return FindToolBar(kToolBarMainId); }

    /// What opens the toolbar configuration dialog for one toolbar (a double click on it, or
    /// its right-button pop-up); none until the dialog is registered.
    void SetConfigureHandler(std::function<void(CToolBarBase&)> handler)
    {
        m_configure = std::move(handler);
    }
    bool CanConfigure() const { return static_cast<bool>(m_configure); }
    /// Opens the configuration dialog for that toolbar only; nothing without a handler.
    void Configure(CToolBarBase& toolBar);

    /// Keeps in the profile whether each button is shown, so that the user's choice of
    /// buttons outlives the session; false when the profile refused a value.
    [[nodiscard]] bool SaveButtonVisibility(IFrameApp& app) const;
    /// Shows and hides the buttons as the profile kept them; a button the profile does not
    /// know keeps its default.
    void RestoreButtonVisibility(IFrameApp& app);

    /// The user chose `item` from the pop-up of the drop-down button `button` of toolbar
    /// `toolBarId`: when the item belongs to that pop-up and the update rules enable it, it
    /// becomes the button's remembered choice and is posted to the main window. False when
    /// nothing was done.
    static bool ChooseDropDownItem(IFrameApp& app, UINT toolBarId, UINT button, UINT item);

private:
    std::vector<std::unique_ptr<CToolBarBase>> m_toolBars;
    std::function<void(CToolBarBase&)> m_configure;
};
