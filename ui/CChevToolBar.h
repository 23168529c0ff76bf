// CChevToolBar: a flat strip of tool buttons, each a command id, with separators between
// groups; a separator may be the place of an embedded control (a combo box) whose control id
// is the separator's command id. Buttons lie left to right; a click on a button sends its
// command to the owner window. It is the band that a CChevBar holds and the strip inside the
// bar's chevron popup.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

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
    /// A button's place in the strip's client coordinates (empty for an index outside).
    CRect GetItemRect(int index) const;
    /// The width all buttons need, borders included.
    int GetIdealWidth() const;
    /// The button under a client point; -1 when none (separators are no buttons).
    int HitTest(CPoint point) const;
    /// The picture the button of `command` shows centred on its face (null: a plain face).
    void SetButtonPicture(UINT command, std::shared_ptr<const CBitmap> picture);
    const CBitmap* GetButtonPicture(UINT command) const;
    /// Shows the other strip's pictures too (the popup's strip those of the band).
    void CopyPictures(const CChevToolBar& other) { m_pictures = other.m_pictures; }

    /// The notifications of its embedded controls go on to the owner window.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point);
    void OnPaint();

private:
    std::vector<TChevButton> m_buttons;
    CSize m_buttonSize{23, 22};
    CWnd* m_owner = nullptr;
    std::map<UINT, std::shared_ptr<const CBitmap>> m_pictures;
};
