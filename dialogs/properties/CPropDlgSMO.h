// CPropDlgSMO: the submodel's dialog: the project file the submodel is saved to. The set keeps
// the name relative to the project's folder, so that a project moved with its submodels still
// finds them; the dialog shows and takes it absolute.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

class CProps_SMO;
class IModelDocument;

class CPropDlgSMO : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgSMO)

public:
    static constexpr UINT kTemplate = 245;
    static constexpr int IDC_FILE = 10504;
    static constexpr int IDC_BROWSE = 10503;

    CPropDlgSMO(CProps_SMO& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgSMO() override;

    /// The stored name resolved against the project folder (either separator accepted); the
    /// name as it is when the project has no folder yet.
    static CString ToShownPath(const CString& stored, const CString& projectFolder);
    /// The shown path relative to the project folder; as it is without a folder.
    static CString ToStoredPath(const CString& shown, const CString& projectFolder);

    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnBrowse();

    DECLARE_MESSAGE_MAP()

private:
    CProps_SMO& m_props;
    TSavedProps m_saved;
    CString m_strFolder;
    CString m_strPath;
};
