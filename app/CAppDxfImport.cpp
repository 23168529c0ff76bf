// The DXF import's dialogs and reader behind the document's Import DXF file command.
#include "app/CAppDxfImport.h"

#include "exchange/artwork/TDXFReader.h"
#include "exchange/artwork/dialog/CDXFCompTypeDlg.h"
#include "exchange/artwork/dialog/CDXFOptionsDlg.h"

#include "platform/IUiService.h"

namespace
{
/// The component type dialog, kept for the shapes of one import.
class CDxfComponentTypes : public IDxfComponentTypes
{
public:
    CDxfComponentTypes(IModelDocument* document, CWnd* parent) : m_dialog(document, parent) {}

    void AskComponentType(int shapeKind, CCompObj* component) override
    {
        (void)m_dialog.DoModal(shapeKind, component);
    }
    bool IsAssumedForAll() const override { return m_dialog.IsAssumedForAll(); }
    const CModelProps* GetChosenProps(int shapeKind) const override
    {
        return m_dialog.GetPropertySet(m_dialog.GetRememberedType(shapeKind));
    }

private:
    CDXFCompTypeDlg m_dialog;
};
} // namespace

bool CAppDxfImport::AskDxfImportMethod(CWnd* parent, int& method)
{
    CDXFOptionsDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    method = dialog.m_method;
    return true;
}

bool CAppDxfImport::ReadDxfShapes(const char* path, int method, std::vector<TDxfShape>& shapes)
{
    shapes.clear();
    std::vector<TDXFBox> boxes;
    TDXFReader reader;
    if (!reader.ReadDXFBoxes(path, method, boxes))
    {
        // A format fault is shown in a box with an empty caption; a file that does not open
        // has no message of the reader's.
        if (!reader.GetMessage().empty())
            (void)AfxMessageBox(reader.GetMessage().c_str(), MB_OK);
        return false;
    }
    shapes.reserve(boxes.size());
    for (const TDXFBox& box : boxes)
    {
        TDxfShape shape;
        shape.name = CString(box.name.c_str());
        shape.min[0] = box.xmin;
        shape.min[1] = box.ymin;
        shape.min[2] = box.zmin;
        shape.max[0] = box.xmax;
        shape.max[1] = box.ymax;
        shape.max[2] = box.zmax;
        shapes.push_back(shape);
    }
    return true;
}

std::unique_ptr<IDxfComponentTypes> CAppDxfImport::CreateDxfComponentTypes(IModelDocument* document,
                                                                           CWnd* parent)
{
    return std::make_unique<CDxfComponentTypes>(document, parent);
}
