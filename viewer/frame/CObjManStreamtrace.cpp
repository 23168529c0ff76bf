// CObjManStreamtrace: the streamline node and its stored form.
#include "viewer/frame/CObjManStreamtrace.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

IMPLEMENT_SERIAL(CObjManStreamtrace, CObjManNode,
                 CObjManStreamtrace::kSchema | VERSIONABLE_SCHEMA)

void CObjManStreamtrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManNode::Serialize(ar);
        ar.WriteObject(nullptr);
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    if (schema != 0xFFFFFFFFu && schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManNode::Serialize(ar);
    if (CObject* line = ar.ReadOwnedObject(RUNTIME_CLASS(CObject)))
    {
        delete line;
        ar.ThrowException(CArchiveException::badClass);
    }
}

std::unique_ptr<CObjManNode> CObjManStreamtrace::Clone() const
{
    auto copy = std::make_unique<CObjManStreamtrace>();
    CopyTo(*copy);
    return copy;
}
