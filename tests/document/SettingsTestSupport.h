// Helpers of the settings tests: archive bytes built by hand, storing an object and reading it
// back, the cause of a failed read, and a project document that answers from plain members.
#pragma once

#include "document/ISettingsDocument.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CString.h"
#include "platform/window/CDocument.h"

#include "tests/platform/ArchiveBytes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace settings_bytes
{
using ::Byte;
using ::Bytes;
using ::Cat;
using ::Dbl;
using ::Int;
using ::NewClass;
using ::Null;
using ::Text;
using ::Word;

/// A dependent value without a table: flag byte, constant, null tag.
inline Bytes PlainProp(bool dependent, double value)
{
    return Cat({Byte(dependent ? 1 : 0), Dbl(value), Null()});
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

/// The cause of the archive exception reading the bytes raises; CArchiveException::none when
/// none is raised.
template <class T> int ReadFailure(const Bytes& bytes)
{
    return ArchiveFailure([&] { LoadObject<T>(bytes); });
}
} // namespace settings_bytes

/// A document for the settings, answering from plain members and recording placement edits.
class CFakeSettingsDocument : public CDocument, public ISettingsDocument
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

    /// This fake as the archive's document.
    CDocument* AsArchiveDocument() { return this; }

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
