// CColorButton: a push button showing a colour swatch and a "..." mark; a click opens the
// colour chooser on the colour and the custom colours, which all colour buttons share unless
// one is given its own.
#pragma once

#include "platform/window/CButton.h"

class CColorButton : public CButton
{
    DECLARE_DYNAMIC(CColorButton)

public:
    CColorButton();
    ~CColorButton() override;

    /// Stores the colour, repainting when it changed.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_crColor; }
    /// The sixteen custom colours the chooser starts with and writes back; null selects the
    /// table all colour buttons share.
    void SetColorPtr(COLORREF* customColors);
    COLORREF* GetColorPtr() const { return m_pCustomColors; }
    /// The table all colour buttons share, with its starting colours until users change them.
    static COLORREF* GetSharedCustomColors();
    /// With the chooser off, a click only goes to the parent.
    void EnablePicker(BOOL enable) { m_bPickerEnabled = enable ? 1 : 0; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    /// Opens the chooser; TRUE (the parent does not see the click) when it was cancelled.
    BOOL OnClicked();

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crColor = 0;
    COLORREF* m_pCustomColors;
    BYTE m_bPickerEnabled = 1;
};
