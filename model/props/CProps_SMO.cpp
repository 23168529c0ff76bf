// CProps_SMO: the submodel's file name, its default and uniqueness, and its archive form.
#include "model/props/CProps_SMO.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/CSolverTableWriterImpl.h"
#include "model/props/PropsKindTable.h"

#include "foundation/PathUtils.h"

#include "platform/CStringTable.h"

#include <vector>

IMPLEMENT_SERIAL(CProps_SMO, CModelProps, VERSIONABLE_SCHEMA | CProps_SMO::kSchema)

namespace
{
/// String id of "submodel%s", into which the project extension goes.
constexpr unsigned int kDefaultNameId = 1092;
/// The longest path a resolved file name may have: the system's path limit.
constexpr std::size_t kMaxResolvedPath = 4096;

/// The table text with the extension in place of its "%s"; the text is not used as a format,
/// so a damaged table entry cannot misread arguments.
CString DefaultFileName()
{
    CString text = LoadResString(kDefaultNameId);
    const int at = text.Find("%s");
    if (at < 0)
        return text;
    return text.Left(at) + CProps_SMO::kProjectFileExtension + text.Mid(at + 2);
}
} // namespace

CProps_SMO::CProps_SMO(const CProps_SMO& other)
    : CModelProps(other), m_strFileName(other.m_strFileName)
{
}

void CProps_SMO::Serialize(CArchive& ar)
{
    // The only form there is carries the base's tag, though its schema is 0: the tag is asked
    // for as from a form that has it.
    constexpr unsigned int kTaggedSchema = 1;
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kTaggedSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        ar.WriteCString(m_strFileName);
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    SerializePropsBasePart(ar, kTaggedSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    CString name;
    ar.ReadCString(name);
    m_strFileName = name;
}

CModelProps* CProps_SMO::Clone() const
{
    return new CProps_SMO(*this);
}

void CProps_SMO::CopyFrom(const CModelProps& other)
{
    if (const auto* source = dynamic_cast<const CProps_SMO*>(&other))
        m_strFileName = source->m_strFileName;
}

void CProps_SMO::SetDefaults(IModelDocument* document)
{
    CString name = document ? document->GetSubmodelNameText() : CString();
    if (!name.IsEmpty())
        name += "-";
    m_strFileName = name + DefaultFileName();
}

void CProps_SMO::ApplyDocumentSettings(IModelDocument* document)
{
    CString unique;
    if (document && document->MakeUniqueSubmodelFileName(m_strFileName, unique))
        m_strFileName = unique;
}

int CProps_SMO::GetTypeCode() const
{
    return PROPS_SMO;
}

bool CProps_SMO::HasPropertiesDialog() const
{
    return true;
}

bool CProps_SMO::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_SMO::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

CString CProps_SMO::GetSolverFilePath(const IModelDocument* document) const
{
    if (!document || m_strFileName.IsEmpty() || document->GetFolder().IsEmpty())
        return m_strFileName;
    std::vector<char> buffer(kMaxResolvedPath + 1);
    if (!MakeAbsolutePath(m_strFileName.GetString(), document->GetFolder().GetString(),
                          buffer.data(), buffer.size()))
        return m_strFileName;
    return CString(buffer.data());
}

void CProps_SMO::WriteSolverInput(CStdioFile& file, const TSolverElement* /*element*/,
                                  IModelDocument* document, CSolverGrid* /*grid*/) const
{
    WriteSolverTextLine(file, GetSolverFilePath(document).GetString());
}

void CProps_SMO::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    writer.BeginSection(ReportRow::kProperties);
    ReportRow::Text(writer, ReportRow::kFileName, m_strFileName);
    writer.EndSection();
}
