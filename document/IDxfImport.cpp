// The headless default of the DXF import.
#include "document/IDxfImport.h"

namespace
{
class CNoDxfImport : public IDxfImport
{
public:
    // Reports Cancel and leaves the caller's method untouched.
    bool AskDxfImportMethod(CWnd*, int&) override { return false; }
    bool ReadDxfShapes(const char*, int, std::vector<TDxfShape>& shapes) override
    {
        // Drops shapes left from an earlier read, so a failed read never leaves old ones behind.
        shapes.clear();
        return false;
    }
    std::unique_ptr<IDxfComponentTypes> CreateDxfComponentTypes(IModelDocument*, CWnd*) override
    {
        return nullptr;
    }
};
} // namespace

template <> IDxfImport& TRegistry<IDxfImport>::Headless()
{
    static CNoDxfImport none;
    return none;
}
