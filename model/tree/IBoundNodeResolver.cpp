// The headless default of the bound-node resolver, which knows no tree.
#include "model/tree/IBoundNodeResolver.h"

#include "model/CObjBase.h"

namespace
{
class CNoTreeResolver : public IBoundNodeResolver
{
public:
    const CRuntimeClass* GetNodeClass() const override { return RUNTIME_CLASS(CObjBase); }
    CObjBase* FindNodeByPath(CObjBase&, const CString&) const override { return nullptr; }
    bool GetPathFromTopNode(const IModelDocument&, const CObjBase&, CString&) const override
    {
        return false;
    }
    bool IsInModel(const IModelDocument&, const CObjBase&) const override { return false; }
};
} // namespace

template <> IBoundNodeResolver& TRegistry<IBoundNodeResolver>::Headless()
{
    static CNoTreeResolver resolver;
    return resolver;
}
