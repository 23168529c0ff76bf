// Property sets whose dependent values share one table, written by our own writer and read
// back: the file stores the table once and refers back to it, and each reader must still find
// it alive however the earlier reader dropped its copy (each kind reads into a copy of its
// values). Run under the address sanitizer, a freed table shows as a use after free.
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_NUL.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_SBL.h"

#include "tests/model/FuncPoints.h"
#include "tests/model/PropsArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using func_points::MakeFunc;
using func_points::PointsOf;

/// The dependent values of a set that the test gives the shared table.
using ValuesOf = std::function<std::vector<CDependentPropImpl*>(CModelProps&)>;

template <class T> ValuesOf Values(std::vector<CDependentPropImpl& (T::*)()> getters)
{
    return [getters](CModelProps& props)
    {
        std::vector<CDependentPropImpl*> values;
        for (const auto getter : getters)
            values.push_back(&(static_cast<T&>(props).*getter)());
        return values;
    };
}

struct SharedTableCase
{
    const char* kind;
    const CRuntimeClass* cls;
    ValuesOf values;
};

const SharedTableCase kCases[] = {
    {"region", RUNTIME_CLASS(CProps_RGN),
     Values<CProps_RGN>({&CProps_RGN::GetDensity, &CProps_RGN::GetDynamicViscosity})},
    {"phase change", RUNTIME_CLASS(CProps_PCM),
     Values<CProps_PCM>({&CProps_PCM::GetDensity, &CProps_PCM::GetHeatCapacity,
                         &CProps_PCM::GetConductivity})},
    {"plate", RUNTIME_CLASS(CProps_PLT), Values<CProps_PLT>({&CProps_PLT::GetFixedTemperature})},
    {"block", RUNTIME_CLASS(CProps_SBL),
     Values<CProps_SBL>({&CProps_SBL::GetFixedTemperature, &CProps_SBL::GetDensity,
                         &CProps_SBL::GetConductivityTable})},
    {"flow source", RUNTIME_CLASS(CProps_FSR),
     Values<CProps_FSR>({&CProps_FSR::GetAmbientTemperature})},
    {"null", RUNTIME_CLASS(CProps_NUL), Values<CProps_NUL>({&CProps_NUL::GetPower})},
};
} // namespace

TEST(PropsSharedTableTest, SetsSharingOneTableReadBack)
{
    for (const SharedTableCase& c : kCases)
    {
        SCOPED_TRACE(c.kind);
        const ObjRefHolder<CPieceLinearFunc> table = MakeFunc({{250.0, 1.0}, {350.0, 3.0}});
        ObjRefHolder<CModelProps> written[2];
        for (ObjRefHolder<CModelProps>& set : written)
        {
            set.Assign(static_cast<CModelProps*>(c.cls->CreateObject()));
            ASSERT_TRUE(set);
            for (CDependentPropImpl* value : c.values(*set))
                value->SetDependenceFunc(table.Get());
        }
        const props_bytes::Bytes bytes = props_bytes::Store(
            [&](CArchive& ar)
            {
                for (const ObjRefHolder<CModelProps>& set : written)
                    ar.WriteObject(set.Get());
            });

        ObjRefHolder<CModelProps> read[2];
        props_bytes::Load(bytes,
                          [&](CArchive& ar)
                          {
                              for (ObjRefHolder<CModelProps>& set : read)
                                  set.Assign(static_cast<CModelProps*>(ar.ReadObject(c.cls)));
                          });
        std::vector<const CPieceLinearFunc*> tablesRead;
        for (ObjRefHolder<CModelProps>& set : read)
        {
            ASSERT_TRUE(set);
            for (CDependentPropImpl* value : c.values(*set))
            {
                EXPECT_TRUE(value->IsDependent());
                EXPECT_EQ(PointsOf(value->GetFunc()), PointsOf(table.Get()));
                tablesRead.push_back(value->GetFunc());
            }
        }
        // Each value owns its table: a table edited in one set never changes another.
        for (std::size_t i = 0; i < tablesRead.size(); ++i)
            for (std::size_t j = i + 1; j < tablesRead.size(); ++j)
                EXPECT_NE(tablesRead[i], tablesRead[j]) << i << " and " << j;
    }
}
