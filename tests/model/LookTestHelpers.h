// Helpers of the look tests: counted textures that report their deletion, a textures library
// of them that looks find their textures in while it is registered, and looks stored as objects
// into bytes and read back from them.
#pragma once

#include "MaterialArchiveBytes.h"
#include "ObjectArchiveBytes.h"

#include "common/looks/ITexture.h"
#include "common/looks/ITextureLookup.h"
#include "model/looks/CVisualProps.h"

#include "foundation/ObjRefCounterImpl.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include "platform/CArchive.h"
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

/// A texture known by its full name; counts its deletions in `*deleted` when given.
class CTestTexture : public ObjRefCounterImpl<ITexture>
{
public:
    explicit CTestTexture(const char* fullName, int* deleted = nullptr)
        : m_strFullName(fullName), m_pDeleted(deleted)
    {
    }
    void GetFullName(CString& fullName) const override { fullName = m_strFullName; }

protected:
    ~CTestTexture() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }

private:
    CString m_strFullName;
    int* m_pDeleted;
};

/// A library of textures by full name, registered as the texture lookup for its lifetime. It
/// holds one reference on each of its textures.
class CTestTextureLibrary : public ITextureLookup
{
public:
    CTestTextureLibrary() : m_registration(*this) {}

    /// A new texture of the library.
    CTestTexture* Add(const char* fullName, int* deleted = nullptr)
    {
        auto* texture = new CTestTexture(fullName, deleted);
        m_textures[fullName] = TObjRef<ITexture>(texture);
        return texture;
    }
    /// Takes the texture out of the library, as when the user deletes it.
    void Remove(const char* fullName) { m_textures.erase(fullName); }

    ITexture* FindTexture(const CString& fullName) override
    {
        ++m_nLookups;
        const auto it = m_textures.find(fullName.str());
        return it == m_textures.end() ? nullptr : it->second.Get();
    }

    int m_nLookups = 0;

private:
    std::map<std::string, TObjRef<ITexture>> m_textures;
    TScopedRegistration<ITextureLookup> m_registration;
};

/// The bytes of the look written as an object (class tag, then its fields).
inline Bytes StoreLook(const CVisualProps& look)
{
    return StoreBytes([&look](CArchive& ar) { ar.WriteObject(&look); });
}

/// The look read back as an object from `bytes`, which it must use up.
inline ObjRefHolder<CVisualProps> LoadLook(const Bytes& bytes)
{
    ObjRefHolder<CVisualProps> look;
    const std::uint64_t left = LoadMaterialBytes(
        bytes, [&look](CArchive& ar)
        { look.Assign(static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps)))); });
    EXPECT_EQ(left, 0u) << "bytes left unread";
    return look;
}
