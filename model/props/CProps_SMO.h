// CProps_SMO: the submodel, kind "Submodel" (type code 15): a volume whose boundary data the
// solver writes to a file for a later, finer model. The file name starts from the document's
// name and is kept unique among the submodels of the document.
#pragma once

#include "model/props/CModelProps.h"

#include "platform/CString.h"

class CProps_SMO : public CModelProps
{
    DECLARE_SERIAL(CProps_SMO)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 0;
    /// The extension of the program's project files, which submodel files share.
    static constexpr const char* kProjectFileExtension = ".hcc";

    CProps_SMO() = default;
    CProps_SMO(const CProps_SMO& other);
    ~CProps_SMO() override = default;

    /// Archive form, schema 0: the base's class tag and the file name.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// The file name from a submodel.
    void CopyFrom(const CModelProps& other) override;
    /// The file name: the document's name text and "-" (when there is one), then "submodel"
    /// with the project extension.
    void SetDefaults(IModelDocument* document) override;
    /// The document makes the file name unique among its submodels.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// One line: the file's path resolved against the project's folder (see
    /// GetSolverFilePath).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;

    /// The file name resolved against the document's project folder; the stored name as it is
    /// without a document, a folder or a name, and when it cannot be resolved.
    CString GetSolverFilePath(const IModelDocument* document) const;

    /// Name of the submodel file that the solver writes.
    const CString& GetFileName() const { return m_strFileName; }
    void SetFileName(const CString& name) { m_strFileName = name; }

private:
    CString m_strFileName;
};
