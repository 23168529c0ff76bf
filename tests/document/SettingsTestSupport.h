// Helpers of the settings tests: archive bytes built by hand, storing an object and reading it
// back, the cause of a failed read, and a project document that answers from plain members.
#pragma once

#include "document/ISettingsDocument.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CString.h"

#include "tests/foundation/ArchiveTestBytes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace settings_bytes
{
inline Bytes Byte(std::uint8_t value)
{
    return {value};
}

inline Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

inline Bytes Int(std::int32_t value)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

inline Bytes Dbl(double value)
{
    return DoubleBytes(value);
}

/// A short string: one length byte, then the characters.
inline Bytes Text(const char* text)
{
    const std::size_t length = std::strlen(text);
    Bytes bytes(1 + length);
    bytes[0] = static_cast<std::uint8_t>(length);
    if (length)
        std::memcpy(bytes.data() + 1, text, length);
    return bytes;
}

/// The tag of a class met for the first time: 0xFFFF, the schema, the name's length, the name.
inline Bytes NewClass(const char* name, std::uint16_t schema)
{
    return Concat({Word(0xFFFF), Word(schema), Word(static_cast<std::uint16_t>(std::strlen(name))),
                   Bytes(name, name + std::strlen(name))});
}

inline Bytes Null()
{
    return Word(0);
}

/// A dependent value without a table: flag byte, constant, null tag.
inline Bytes PlainProp(bool dependent, double value)
{
    return Concat({Byte(dependent ? 1 : 0), Dbl(value), Null()});
}

/// The bytes of WriteObject(object).
inline Bytes StoreObject(const CObject* object)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(object); });
}

/// ReadObject of the class over the bytes, which must all be taken; the archive carries
/// `document` as its document.
template <class T> std::unique_ptr<T> LoadObject(const Bytes& bytes, CDocument* document = nullptr)
{
    std::unique_ptr<T> result;
    const std::uint64_t left =
        LoadBytes(bytes,
                  [&](CArchive& ar)
                  {
                      ar.m_pDocument = document;
                      result.reset(static_cast<T*>(ar.ReadObject(T::GetThisClass())));
                  });
    if (left != 0)
        throw CArchiveException(CArchiveException::genericException, "bytes left over");
    return result;
}

/// The cause of the archive exception reading the bytes raises; -1 when none.
template <class T> int LoadFailureCause(const Bytes& bytes)
{
    try
    {
        LoadObject<T>(bytes);
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return -1;
}
} // namespace settings_bytes

/// A document for the settings, answering from plain members and recording placement edits.
class CFakeSettingsDocument : public ISettingsDocument
{
public:
    double GetLargestModelDimension() const override { return m_largestDimension; }
    bool GetActiveFanCount(int& count) const override
    {
        count = m_activeFans;
        return m_bHasPreproc;
    }
    bool GetInteriorBox(TBox3D& box) const override
    {
        box = m_interior;
        return m_bHasInterior;
    }
    double GetModelScale() const override { return m_modelScale; }
    CString CompleteProjectPath(const CString& name) const override;
    CString GetProjectPathTail(const CString& path) const override;
    bool GetTransformInShownRoot(const CNodeObj* node, CTransform& transform) const override
    {
        if (node != m_pPlacedNode)
            return false;
        transform = m_placement;
        return true;
    }
    CNodeObj* GetCurrentObject() const override { return m_pCurrent; }
    void SetCurrentObject(CNodeObj* node) override { m_pCurrent = node; }
    void SetCurrentObjectPlacement(const CTransform& placement) override
    {
        m_placementEdits.push_back(placement);
    }

    /// This fake as the archive's document: the lookup below turns it back.
    CDocument* AsArchiveDocument() { return reinterpret_cast<CDocument*>(this); }
    static ISettingsDocument* Lookup(CDocument* document)
    {
        return reinterpret_cast<CFakeSettingsDocument*>(document);
    }

    double m_largestDimension = 1.0;
    bool m_bHasPreproc = false;
    int m_activeFans = 0;
    bool m_bHasInterior = false;
    TBox3D m_interior;
    double m_modelScale = 1.0;
    /// Folder (ending in "/"), stem and extension of the project file.
    CString m_folder = "/p/";
    CString m_stem = "model";
    CString m_extension = ".hcc";
    const CNodeObj* m_pPlacedNode = nullptr;
    CTransform m_placement;
    CNodeObj* m_pCurrent = nullptr;
    std::vector<CTransform> m_placementEdits;
};

inline CString CFakeSettingsDocument::CompleteProjectPath(const CString& name) const
{
    if (name.IsEmpty())
        return m_folder + m_stem + m_extension;
    if (name[0] == '.')
        return m_folder + m_stem + name;
    if (name.Find('/') < 0)
        return m_folder + name;
    return name;
}

inline CString CFakeSettingsDocument::GetProjectPathTail(const CString& path) const
{
    const CString base = m_folder + m_stem;
    if (path.GetLength() > base.GetLength() && path.Left(base.GetLength()) == base &&
        path[base.GetLength()] == '.')
        return path.Mid(base.GetLength());
    if (path.Left(m_folder.GetLength()) == m_folder && path.Mid(m_folder.GetLength()).Find('/') < 0)
        return path.Mid(m_folder.GetLength());
    return path;
}
