// The older parametric PCB object: its layout kind, copies and archive form.
#include "objects/pcb/CPcbObj.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/IPcbLayoutDialogs.h"

// Ties the parametric object to a CPcbLayout, created with the object, and passes its property
// dialogs to the registered IPcbLayoutDialogs, so this layer needs no dialog code.
IMPLEMENT_SERIAL(CPcbObj, CParametricObj, VERSIONABLE_SCHEMA | CPcbObj::kSchema)

CPcbObj::CPcbObj() : CParametricObj(new CPcbLayout) {}

CNodeObj* CPcbObj::Clone() const
{
    return new CPcbObj(*this);
}

// Null when the object holds no layout or one of another class, so callers must test it.
CPcbLayout* CPcbObj::GetPcbLayout() const
{
    return dynamic_cast<CPcbLayout*>(GetLayout());
}

void CPcbObj::Serialize(CArchive& ar)
{
    (void)SerializeParametricPart(ar, kSchema, 3);
}

int CPcbObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPcbLayoutDialogs>::Get().RunLayoutDialog(*this, document, parent);
}

CDialog* CPcbObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPcbLayoutDialogs>::Get().CreateLayoutDialog(*this, document, parent);
}
