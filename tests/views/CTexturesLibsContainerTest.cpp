// The textures libraries container as the model's texture lookup: while it has no libraries it
// finds nothing, and looks read from a file keep their texture names and write them back.
#include "views/CTexturesLibsContainer.h"

#include "model/looks/CVisualPropsSolid.h"
#include "model/looks/ITextureLookup.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes Store(const CVisualProps& look)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&look);
    ar.Close();
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

TEST(CTexturesLibsContainer, WithoutLibrariesLooksKeepTheirTextureNames)
{
    CTexturesLibsContainer container;
    EXPECT_EQ(container.FindTexture("Standard/Metals/Steel"), nullptr);

    const TScopedRegistration<ITextureLookup> registration(container);
    EXPECT_EQ(&TRegistry<ITextureLookup>::Get(), &container);

    const TObjRef<ITexture> steel(new CTexture("Standard", {"Metals"}, "Steel"));
    CVisualPropsSolid look;
    look.SetTexture(steel, 1);
    Bytes bytes = Store(look);

    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObject* read = ar.ReadObject(RUNTIME_CLASS(CVisualProps));
    const ObjRefHolder<CVisualPropsSolid> back(DynamicDowncast<CVisualPropsSolid>(read));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsTextured());
    EXPECT_EQ(back->GetTexture(), nullptr);
    EXPECT_EQ(back->GetMissingTextureName(), "Standard/Metals/Steel");
    EXPECT_EQ(Store(*back), bytes);
}
} // namespace
