// The submodel's dialog.
#include "dialogs/properties/CPropDlgSMO.h"

#include "ui/CFileDialogExtBuf.h"
#include "ui/FilePaths.h"
#include "ui/IObjectEditDocument.h"

#include "document/CSorvikDoc.h"

#include "model/props/CProps_SMO.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/DDX.h"

#include <vector>

// Edits one file name that travels between two forms. The constructor takes the project folder,
// OnInitDialog turns the stored name into m_strPath, the data exchange moves m_strPath to and from
// the edit box, and ApplyData converts it back for the set. Both static conversions return their
// input when they cannot convert it, so a name is not lost on the way.
IMPLEMENT_DYNAMIC(CPropDlgSMO, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgSMO, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgSMO::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace
{
constexpr UINT IDS_PROJECT_FILTER = 1438;
} // namespace

CPropDlgSMO::CPropDlgSMO(CProps_SMO& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props)
{
    // With a null document or one of another class the folder stays empty, and both conversions
    // then hand the path back as it is.
    if (const auto* doc = dynamic_cast<const CSorvikDoc*>(document))
        m_strFolder = doc->GetFolder();
}

CPropDlgSMO::~CPropDlgSMO() = default;

CString CPropDlgSMO::ToShownPath(const CString& stored, const CString& projectFolder)
{
    if (projectFolder.IsEmpty() || stored.IsEmpty())
        return stored;
    const CString absolute = GetAbsolutePath(stored.GetString(), projectFolder.GetString());
    return absolute.IsEmpty() ? stored : absolute;
}

CString CPropDlgSMO::ToStoredPath(const CString& shown, const CString& projectFolder)
{
    if (projectFolder.IsEmpty() || shown.IsEmpty())
        return shown;
    const CString relative = GetRelativePath(shown.GetString(), projectFolder.GetString());
    return relative.IsEmpty() ? shown : relative;
}

BOOL CPropDlgSMO::OnInitDialog()
{
    // Set before the base initialisation, because nothing later in this method moves the value to
    // the edit box.
    m_strPath = ToShownPath(m_props.GetFileName(), m_strFolder);
    SetWindowText(LoadKindName(m_props.GetTypeCode()));
    return CPropDlgBase::OnInitDialog();
}

void CPropDlgSMO::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FILE, m_strPath);
}

void CPropDlgSMO::OnBrowse()
{
    std::vector<CString> paths;
    // Read from the box, not from m_strPath, which lags behind typed text until the next saving
    // exchange.
    const CString current = GetDlgItemText(IDC_FILE);
    if (!PromptFileNames(FALSE, 0, IDS_PROJECT_FILTER,
                         OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         CProps_SMO::kProjectFileExtension + 1, current.GetString(), paths, this) ||
        paths.empty())
        return;
    SetDlgItemText(IDC_FILE, paths.front());
}

void CPropDlgSMO::ApplyData()
{
    m_props.SetFileName(ToStoredPath(m_strPath, m_strFolder));
}

void CPropDlgSMO::RevertData()
{
    // The set is written only in ApplyData, so without an Apply there is nothing to restore.
    if (IsApplied())
        m_saved.Restore();
}
