// The base layout's answers: no parameters, no parts, nothing known about sizes.
#include "model/parametric/CObjLayout.h"

#include "model/props/IScalarProp.h"

// Supplies the fallback behaviour of a layout kind for whatever it does not override: actions do
// nothing and queries answer false, except that two layouts compare equal. CParametricObj drives
// it, calling SetDefaults and then Build through Regenerate, so a plain base layout generates no
// parts. The class is registered for archives with schema 0 and has no fields to store.
IMPLEMENT_SERIAL(CObjLayout, CObjBase, VERSIONABLE_SCHEMA | 0)

void CObjLayout::Serialize(CArchive& /*ar*/)
{
}

CObjLayout* CObjLayout::Clone() const
{
    // A kind with fields must override this, since copying a CParametricObj clones its layout here
    // and would otherwise get a plain base layout.
    return new CObjLayout;
}

void CObjLayout::SetDefaults(IModelDocument* /*document*/)
{
}

void CObjLayout::SetDefaultsWithSize(IModelDocument* /*document*/, double /*width*/,
                                     double /*length*/, double /*height*/)
{
}

void CObjLayout::Build(CParametricObj* /*owner*/)
{
}

bool CObjLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // Clearing the reference keeps a caller that reuses it from holding another layout's accessor.
    prop = nullptr;
    return false;
}

bool CObjLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    prop = nullptr;
    return false;
}

bool CObjLayout::IsSmallRadiatingBody(const double* /*threshold*/) const
{
    return false;
}

void CObjLayout::SwitchOffSmallBodyRadiation(const double* /*threshold*/)
{
}

void CObjLayout::TakeColorFromChild(CNodeObj* /*child*/)
{
}

void CObjLayout::WriteReport(IReportWriter* /*writer*/, CNodeObj* /*owner*/,
                             IModelDocument* /*document*/)
{
}

bool CObjLayout::GetMinSize(double& /*x*/, double& /*y*/, double& /*z*/) const
{
    return false;
}

bool CObjLayout::IsAxisResizable(int /*axis*/) const
{
    return false;
}

bool CObjLayout::IsSizeAxisEditable(int /*axis*/) const
{
    return false;
}

bool CObjLayout::IsEqual(const CObjLayout& /*other*/) const
{
    return true;
}

bool CObjLayout::GetFinCellRule(TFinCellRule& /*rule*/) const
{
    return false;
}

void CObjLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    // Assigning a fresh struct also drops the servers and body properties left from an earlier
    // query.
    facts = TLayoutCheckFacts();
}

bool CObjLayout::IsInvalid() const
{
    return false;
}

bool CObjLayout::HasShiftedFins() const
{
    return false;
}
