// CSampleDlg: a small dialog of every common field kind, made from SampleDialog.json; the
// window tests of both back ends drive it.
#pragma once

#include "platform/window/CDialogEx.h"

inline constexpr UINT IDD_SAMPLE = 9001;
inline constexpr int IDC_NAME = 1001;
inline constexpr int IDC_COUNT = 1002;
inline constexpr int IDC_COUNT_SPIN = 1003;
inline constexpr int IDC_WIDTH = 1004;
inline constexpr int IDC_ENABLED = 1005;
inline constexpr int IDC_STEADY = 1010;
inline constexpr int IDC_TRANSIENT = 1011;
inline constexpr int IDC_MATERIAL = 1020;
inline constexpr int IDC_KINDS = 1030;
inline constexpr UINT ID_UNITS = 10528;

/// Registers the sample template (read from the test data folder) once.
void RegisterSampleTemplate();

class CSampleDlg : public CDialogEx
{
public:
    explicit CSampleDlg(CWnd* parent = nullptr) : CDialogEx(IDD_SAMPLE, parent) {}

    CString m_name = "Board";
    int m_count = 4;
    double m_width = 0.25;
    int m_enabled = 1;
    int m_mode = 1;
    int m_material = 2;
    int m_kind = 0;

    int m_unitsCalls = 0;
    int m_nameChanges = 0;
    int m_initCalls = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnUnits() { ++m_unitsCalls; }
    void OnNameChange() { ++m_nameChanges; }
    void OnEnabledClicked();

    DECLARE_MESSAGE_MAP()
};
