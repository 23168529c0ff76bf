// The root container of the components tree and of objects libraries.
#include "model/tree/CContainerObj.h"

#include "model/ModelArchive.h"

// A group that stands as a fixed root: it refuses selection and all parameters and answers with a
// constant image and name. The rest of its behaviour comes from CGroupObj, whose archive part
// Serialize wraps in the container's own.
IMPLEMENT_SERIAL(CContainerObj, CGroupObj, VERSIONABLE_SCHEMA | kContainerObjSchema)

namespace
{
constexpr int kImageContainer = 19;
constexpr int kKindNameProjectObjects = 675;
} // namespace

CContainerObj::CContainerObj()
{
    // Set here, so a new container has its flags before anything is loaded into it.
    SetFlags(kContainerFlags);
}

CNodeObj* CContainerObj::Clone() const
{
    return new CContainerObj(*this);
}

bool CContainerObj::IsSelectable() const
{
    return false;
}

int CContainerObj::GetImageIndex() const
{
    return kImageContainer;
}

int CContainerObj::GetKindNameId() const
{
    return kKindNameProjectObjects;
}

bool CContainerObj::IsParamSupported(int /*type*/) const
{
    return false;
}

bool CContainerObj::GetParamValue(int /*type*/, double& /*value*/) const
{
    return false;
}

bool CContainerObj::SetParamValue(int /*type*/, double /*value*/)
{
    return false;
}

void CContainerObj::Serialize(CArchive& ar)
{
    // The schema is checked against the archive only when loading; storing writes the current one.
    const unsigned int schema =
        ar.IsStoring() ? kContainerObjSchema : CheckArchiveSchema(ar, kContainerObjSchema);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
}
