// CProps_HPP: defaults, copies, equality and the archive form (hand-built bytes) of the heat
// pipe with its errors.
#include "model/props/CProps_HPP.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_HPPTest, DefaultsAndCopies)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_HPP));
    auto* pipe = DynamicDowncast<CProps_HPP>(made.Get());
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->GetThermalResistance(), 0.5);
    EXPECT_EQ(pipe->GetPipeMaterial(), HEAT_PIPE_COPPER);
    EXPECT_TRUE(pipe->HasPropertiesDialog());
    EXPECT_FALSE(pipe->IsConducting());
    EXPECT_FALSE(pipe->IsParamSupported(7));

    // Both values move away from the defaults of 0.5 and copper, so a clone or copy that dropped
    // one of them would show.
    pipe->SetThermalResistance(0.2);
    pipe->SetPipeMaterial(HEAT_PIPE_STEEL);
    const ObjRefHolder<CModelProps> clone(pipe->Clone());
    EXPECT_TRUE(clone->IsEqual(*pipe));
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CProps_HPP));
    CProps_HPP copy;
    copy.CopyFrom(*pipe);
    EXPECT_EQ(copy.GetPipeMaterial(), HEAT_PIPE_STEEL);
    EXPECT_EQ(copy.GetThermalResistance(), 0.2);
    // The reset takes a null argument here and has to undo both changes made above for the
    // comparison with a fresh pipe to hold.
    pipe->SetDefaults(nullptr);
    EXPECT_TRUE(pipe->IsEqual(CProps_HPP()));
}

TEST(CProps_HPPTest, Equality)
{
    // Each object differs from a default pipe in one value, so leaving either value out of the
    // comparison fails the test; comparing in both directions keeps equality symmetric.
    CProps_HPP resistance;
    resistance.SetThermalResistance(0.6);
    CProps_HPP material;
    material.SetPipeMaterial(HEAT_PIPE_ALUMINIUM);
    for (const CProps_HPP* changed : {&resistance, &material})
    {
        EXPECT_FALSE(CProps_HPP().IsEqual(*changed));
        EXPECT_FALSE(changed->IsEqual(CProps_HPP()));
    }
    EXPECT_TRUE(CProps_HPP().IsEqual(CProps_HPP()));
}

TEST(CProps_HPPTest, ArchiveForm)
{
    // The resistance comes before the material, which is stored as an integer: 2 is what a steel
    // pipe writes. Schema and base name are parameters, so the error cases below reuse a valid
    // body and change one tag.
    const auto bytes = [](std::uint16_t schema, const char* base) {
        return Cat({NewClass("CProps_HPP", schema), NewClass(base, 0), Dbl(0.25), Int(2)});
    };
    CProps_HPP pipe;
    pipe.SetThermalResistance(0.25);
    pipe.SetPipeMaterial(HEAT_PIPE_STEEL);
    EXPECT_EQ(StoreProps(pipe), bytes(0, "CModelProps"));
    const ObjRefHolder<CProps_HPP> read = ReadProps<CProps_HPP>(bytes(0, "CModelProps"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(pipe));

    EXPECT_EQ(ReadFailure<CProps_HPP>(bytes(1, "CModelProps")), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_HPP>(bytes(0, "CProps_CPL")), CArchiveException::badClass);
}
} // namespace
