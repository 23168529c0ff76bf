// The sample dialog of the window tests.
#include "CSampleDlg.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Loads the dialog's template from a JSON file, routes its messages to their handlers and
// exchanges its fields with its members. The template must be registered before a dialog is
// created from IDD_SAMPLE. OnInitDialog then sets up the spin range and the width field around the
// base class's own start-up.
BEGIN_MESSAGE_MAP(CSampleDlg, CDialogEx)
ON_COMMAND(ID_UNITS, OnUnits)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
ON_BN_CLICKED(IDC_ENABLED, OnEnabledClicked)
END_MESSAGE_MAP()

void RegisterSampleTemplate()
{
    // A template already registered is kept, so each test fixture can call this in its SetUp.
    if (CDialogTemplate::Find(IDD_SAMPLE))
        return;
    std::string path = SORVIK_SAMPLE_TEMPLATE;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    CDialogTemplate::Register(CDialogTemplate::Parse(text.str(), "SampleDialog.json"));
}

BOOL CSampleDlg::OnInitDialog()
{
    ++m_initCalls;
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_COUNT_SPIN)))
        spin->SetRange32(0, 100);
    // The handler below reads the check box, so it runs after this call, which in MFC fills the
    // controls through DoDataExchange.
    CDialogEx::OnInitDialog();
    OnEnabledClicked();
    return TRUE;
}

void CSampleDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_COUNT, m_count);
    // The same limits as the spin range in OnInitDialog; change both together.
    DDV_MinMaxInt(pDX, m_count, 0, 100);
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDX_Check(pDX, IDC_ENABLED, m_enabled);
    DDX_Radio(pDX, IDC_STEADY, m_mode);
    DDX_CBIndex(pDX, IDC_MATERIAL, m_material);
    DDX_LBIndex(pDX, IDC_KINDS, m_kind);
}

void CSampleDlg::OnEnabledClicked()
{
    if (CWnd* width = GetDlgItem(IDC_WIDTH))
        width->EnableWindow(IsDlgButtonChecked(IDC_ENABLED) == BST_CHECKED);
}
