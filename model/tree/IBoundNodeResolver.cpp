// The headless default of the bound-node resolver, which knows no tree.
#include "model/tree/IBoundNodeResolver.h"

#include "model/CObjBase.h"
#include "model/tree/CNodeObj.h"

namespace
{
class CNoTreeResolver : public IBoundNodeResolver
{
public:
    // Only tree nodes can be probed, even without the tree's lookups: any other model object
    // (a property set bound to itself, say) would close a cycle of references on reading.
    const CRuntimeClass* GetNodeClass() const override { return RUNTIME_CLASS(CNodeObj); }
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
