// CAppDxfImport: the application's side of the document's Import DXF file command: the DXF
// import options dialog, the program's own DXF box reader, and the component type dialog of
// one import.
#pragma once

#include "document/IDxfImport.h"

class CAppDxfImport : public IDxfImport
{
public:
    bool AskDxfImportMethod(CWnd* parent, int& method) override;
    bool ReadDxfShapes(const char* path, int method, std::vector<TDxfShape>& shapes) override;
    std::unique_ptr<IDxfComponentTypes> CreateDxfComponentTypes(IModelDocument* document,
                                                                CWnd* parent) override;
};
