// Registration of the bound-node resolver and its default, which knows no tree.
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

CNoTreeResolver g_noTree;
IBoundNodeResolver* g_resolver = nullptr;
} // namespace

IBoundNodeResolver* SetBoundNodeResolver(IBoundNodeResolver* resolver)
{
    IBoundNodeResolver* const previous = g_resolver;
    g_resolver = resolver;
    return previous;
}

IBoundNodeResolver& GetBoundNodeResolver()
{
    return g_resolver ? *g_resolver : g_noTree;
}
