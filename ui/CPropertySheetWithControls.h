// CPropertySheetWithControls: a property sheet with its own row of push buttons along the
// bottom edge in place of OK, Cancel, Apply and Help. Each button sends its command id to the
// sheet; the preferences and settings sheets derive from it.
#pragma once

#include "platform/window/CButton.h"
#include "platform/window/CPropertySheet.h"

#include <memory>
#include <vector>

class CPropertySheetWithControls : public CPropertySheet
{
    DECLARE_DYNAMIC(CPropertySheetWithControls)

public:
    CPropertySheetWithControls(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheetWithControls(const CString& caption, CWnd* pParentWnd = nullptr,
                                        UINT iSelectPage = 0);

    /// Adds n buttons: button 0 is the rightmost. The captions are not copied; they must
    /// outlive the sheet's opening.
    void AddButtons(int n, const int* ids, const char* const* captions);
    void SetButtonSize(int width, int height, int spacing);

    int GetButtonCount() const { return m_nButtons; }
    /// The button object of index i (0 the rightmost); null outside the range.
    CButton* GetButton(int i) const;

    BOOL OnInitDialog() override;

protected:
    const CDialogTemplate* GetDialogTemplate() override;

private:
    std::vector<std::unique_ptr<CButton>> m_buttons;
    std::vector<int> m_ids;
    std::vector<const char*> m_captions;
    int m_nButtons = 0;
    int m_nButtonWidth = 75;
    int m_nButtonHeight = 23;
    int m_nSpacing = 8;
    int m_nMargin = 14;
    CDialogTemplate m_withButtons;
};
