// CTipDlg: the Tip of the Day. It reads the tip file, shows the tip after the one last shown
// in its drawn tip panel (CTipWnd), steps through the tips, and keeps the next tip's index and
// the "Show tips at startup" choice in the user profile.
#pragma once

#include "app/frame/TipFile.h"

#include "platform/window/CDialog.h"

#include <filesystem>

class CDC;
struct TMiscSettings;

/// The tip panel: a heading and the tip's text beside a shaded column with the tip icon.
class CTipWnd : public CWnd
{
public:
    void SetTip(const CString& tip) { m_tip = tip; }
    const CString& GetTip() const { return m_tip; }
    /// Draws the panel into `dc` over the rectangle.
    void Paint(CDC& dc, const CRect& rect) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CString m_tip;
};

class CTipDlg : public CDialog
{
public:
    /// The settings are not owned and must outlive the dialog.
    CTipDlg(TMiscSettings& settings, std::filesystem::path tipFile, CWnd* pParentWnd = nullptr);

    /// Reads the tip file; the number of tips (0 for a missing, empty or refused file).
    int LoadTips();
    /// Why the tip file was refused; empty when it was read or is missing.
    const CString& GetLoadError() const { return m_file.error; }
    int GetCurrentTip() const { return m_nCurrent; }
    const CTipWnd& GetTipWnd() const { return m_panel; }

    /// The tip file beside the program.
    static std::filesystem::path DefaultTipFile(const std::filesystem::path& programFolder);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnNextTip();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTip();

    TMiscSettings& m_settings;
    std::filesystem::path m_path;
    TTipFile m_file;
    int m_nCurrent = 0;
    CTipWnd m_panel;
};
