// CPrefColorsPage: the "Colors" page of the Options sheet: the 23 colours of the views and of
// the convergence monitor in a tree under two roots, a swatch of the chosen one and the colour
// dialog to change it.
#pragma once

#include "app/CPreferencesDlg.h"

#include "platform/paint/GdiTypes.h"

#include <array>

class CPrefColorsPage : public CPrefUtilPage
{
    DECLARE_DYNAMIC(CPrefColorsPage)

public:
    static constexpr int kColors = 23;

    CPrefColorsPage(CAppProfile* profile, CSorvikDoc* document);

    void LoadFromProfile() override;
    /// The page's colours into the profile.
    void OnOK() override;

    /// The colour of index `index` (0 to 22) as the page holds it.
    COLORREF GetColor(int index) const { return m_colors[static_cast<std::size_t>(index)]; }
    /// The index of the selected item; -1 for a root or none.
    int GetSelectedIndex() const { return m_selected; }
    /// What the swatch shows: the selected colour, the button face without one.
    COLORREF GetSwatchColor() const;

    /// Where colour `index` lives in the profile: its block (false the views', true the
    /// monitor's) and its place there.
    static void GetProfileSlot(int index, bool& monitor, int& slot);

protected:
    BOOL OnInitDialog() override;
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEdit();

    DECLARE_MESSAGE_MAP()

private:
    /// The swatch window: it paints the page's swatch colour.
    class CSwatch : public CWnd
    {
    public:
        CPrefColorsPage* m_pPage = nullptr;

    protected:
        void OnPaint();
        DECLARE_MESSAGE_MAP()
    };

    void UpdateSelection();
    void RepaintSwatch();

    std::array<COLORREF, kColors> m_colors{};
    int m_selected = -1;
    CSwatch m_swatch;
};
