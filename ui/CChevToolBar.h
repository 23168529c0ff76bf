// CChevToolBar: a flat strip of tool buttons, each a command id, with separators between
// groups; a separator may be the place of an embedded control (a combo box) whose control id
// is the separator's command id. Buttons lie left to right; a click on a button sends its
// command to the owner window. It is the band that a CChevBar holds and the strip inside the
// bar's chevron popup.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CBitmap;

/// One button of a strip: a command, or a separator of a width (then `command` names the
/// embedded control that sits on it, 0 for none).
struct TChevButton
{
    UINT command = 0;
    bool separator = false;
    int width = 0;

    bool operator==(const TChevButton&) const = default;
};

/// What a button shows of its command's state.
struct TChevButtonState
{
    bool enabled = true;
    /// Shown pressed in.
    bool checked = false;
};

class CChevToolBar : public CWnd
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kBorder = 2;
    static constexpr int kSeparatorWidth = 8;

    CChevToolBar();
    ~CChevToolBar() override;

    /// Makes the strip a child of `parent` at `rect`, with control id `id`.
    BOOL CreateBar(CWnd* parent, const CRect& rect, UINT id);
    /// The window commands go to (null: the parent).
    void SetOwner(CWnd* owner) { m_owner = owner; }

    void SetButtonSize(CSize size);
    CSize GetButtonSize() const { return m_buttonSize; }
    /// Appends a button, or a separator (width 0: the usual separator width).
    void AddButton(const TChevButton& button);
    void SetButtons(const std::vector<TChevButton>& buttons);
    bool DeleteButton(int index);
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    const TChevButton& GetButton(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
    const std::vector<TChevButton>& GetButtons() const { return m_buttons; }
    /// The index of the button or separator of `command`; -1 when none.
    int CommandToIndex(UINT command) const;
    /// The width past which the buttons go on in a new row below (0: one row).
    void SetWrapWidth(int width)
    {
        m_wrapWidth = width < 0 ? 0 : width;
        m_tipsPlaced = false;
    }
    /// A button's place in the strip's client coordinates (empty for an index outside).
    CRect GetItemRect(int index) const;
    /// The size all buttons take, borders included.
    CSize GetExtent() const;
    /// The width all buttons need, borders included.
    int GetIdealWidth() const;
    /// The button under a client point; -1 when none (separators are no buttons).
    int HitTest(CPoint point) const;
    /// The pictures the button of `command` shows centred on its face, the second while the
    /// button is disabled (null: a plain face; no second picture: the first).
    void SetButtonPicture(UINT command, std::shared_ptr<const CBitmap> picture,
                          std::shared_ptr<const CBitmap> disabled = nullptr);
    const CBitmap* GetButtonPicture(UINT command, bool disabled = false) const;
    /// How the buttons learn their commands' states when they are painted (unset: enabled,
    /// not pressed). A disabled button sends nothing.
    void SetStateQuery(std::function<TChevButtonState(UINT)> query) { m_stateQuery = std::move(query); }
    TChevButtonState GetButtonState(UINT command) const;
    /// How the buttons learn their tips, shown while the pointer rests on a button (unset:
    /// no tips).
    void SetTipQuery(std::function<CString(UINT)> query) { m_tipQuery = std::move(query); }
    /// The tip of `command`'s button; empty for none.
    CString GetButtonTip(UINT command) const;
    /// The tip the pointer's last position showed; empty for none.
    const CString& GetShownTip() const { return m_tips.GetShownText(); }
    /// Shows the other strip's pictures, states and tips too (the popup's strip those of the
    /// band).
    void CopyPictures(const CChevToolBar& other)
    {
        m_pictures = other.m_pictures;
        m_stateQuery = other.m_stateQuery;
        m_tipQuery = other.m_tipQuery;
    }

    /// The notifications of its embedded controls go on to the owner window.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Answers the tips' requests for their texts.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();

private:
    /// One tip per button, over the button's place.
    void PlaceTips();

    std::vector<TChevButton> m_buttons;
    CSize m_buttonSize{23, 22};
    CWnd* m_owner = nullptr;
    int m_wrapWidth = 0;
    struct TPictures
    {
        std::shared_ptr<const CBitmap> normal;
        std::shared_ptr<const CBitmap> disabled;
    };
    std::map<UINT, TPictures> m_pictures;
    std::function<TChevButtonState(UINT)> m_stateQuery;
    std::function<CString(UINT)> m_tipQuery;
    CToolTipCtrl m_tips;
    std::vector<UINT> m_tipCommands;
    /// Whether the tips lie over the buttons' places as they are now.
    bool m_tipsPlaced = false;
};
