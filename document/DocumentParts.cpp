// Parts of a project that higher layers own: making and reading them by class name, and the
// headless factory of preprocessed data (a program without the model check makes none).
#include "document/DocumentParts.h"

#include "model/CObjBase.h"
#include "model/tree/CNodeObj.h"

#include "platform/CArchiveException.h"

std::unique_ptr<CObject> CreatePart(const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return std::unique_ptr<CObject>(cls ? cls->CreateObject() : nullptr);
}

std::unique_ptr<CObject> ReadPart(CArchive& ar, const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    CObject* object = ar.ReadObject(cls);
    if (object && (!cls || !object->IsKindOf(cls)))
    {
        // Only counted objects can come back here without the class; they go with the archive.
        if (!object->IsKindOf(RUNTIME_CLASS(CObjBase)))
            delete object;
        ar.ThrowException(CArchiveException::badClass);
    }
    return std::unique_ptr<CObject>(object);
}

bool IsNodeOfClass(const CNodeObj* node, const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return node && cls && node->IsKindOf(cls);
}

namespace
{
class CNoPreprocModelData : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override { return nullptr; }
};
} // namespace

template <> const IPreprocModelDataFactory& TRegistry<const IPreprocModelDataFactory>::Headless()
{
    static const CNoPreprocModelData none;
    return none;
}
