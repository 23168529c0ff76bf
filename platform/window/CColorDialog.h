// CColorDialog: the colour chooser. Colours are 0x00BBGGRR; the sixteen custom colours are
// shared by every chooser of the program unless the caller points m_cc.lpCustColors at its
// own sixteen.
#pragma once

#include "platform/window/WinTypes.h"

class CWnd;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CColorDialog
{
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;

    /// IDOK with the chosen colour, or IDCANCEL. The custom colours are written back either
    /// way, as the user may edit them before cancelling.
    virtual int DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    /// The program's shared sixteen custom colours.
    static COLORREF* GetSavedCustomColors();

    struct
    {
        COLORREF rgbResult = 0;
        COLORREF* lpCustColors = nullptr;
        DWORD Flags = 0;
    } m_cc;

private:
    CWnd* m_pParentWnd;
};
