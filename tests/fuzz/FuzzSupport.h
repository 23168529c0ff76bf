// What the fuzz targets share: the one entry point every target defines, the archive over
// the input bytes, the disposal of an object a reader handed out, one object of any class read
// from the input, and the input written as a file for targets whose reader takes one.
#pragma once

#include "model/tree/CNodeObj.h"
#include "model/tree/TreeLinks.h"

#include "foundation/ObjRefCounterImpl.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CObject.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

/// libFuzzer's entry point; the replay driver calls the same function for each corpus file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz
{
/// The input as a file to load from: the bytes stay the input's (an attached buffer is only
/// read by a loading archive).
class CInputFile : public CMemFile
{
public:
    CInputFile(const std::uint8_t* data, std::size_t size)
        : CMemFile(const_cast<std::uint8_t*>(data), static_cast<unsigned int>(size))
    {
    }
};

/// Inputs beyond this are skipped: the memory file takes a 32-bit length.
inline bool IsTooLarge(std::size_t size)
{
    return size > std::numeric_limits<unsigned int>::max() / 2;
}

/// Gives back an object a reader made and handed to the caller: a counted object through a
/// holder (deleted at the last reference, kept while a reference it holds to itself, through
/// its own children, keeps it), any other object directly.
inline void DisposeObject(CObject* object)
{
    if (!object)
        return;
    using Counted = ObjRefCounterImpl<CObject, DefCounterTraits>;
    if (auto* counted = dynamic_cast<Counted*>(object))
    {
        ObjRefHolder<Counted> holder(counted);
        return;
    }
    delete object;
}

/// Writes the input bytes as the whole file at `path`.
inline void WriteInputFile(const std::filesystem::path& path, const std::uint8_t* data,
                           std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Takes what an archive's reader handed out while the archive is still open: a counted object
/// gets its own reference then (the archive frees, when it closes, the ones nobody holds), any
/// other object is owned here. The object goes when this does.
class CTakenObject
{
public:
    CTakenObject() = default;
    CTakenObject(const CTakenObject&) = delete;
    CTakenObject& operator=(const CTakenObject&) = delete;
    ~CTakenObject()
    {
        if (m_counted)
            m_counted->Release();
        else
            delete m_object;
    }

    void Take(CObject* object)
    {
        m_counted = dynamic_cast<Counted*>(object);
        if (m_counted)
            m_counted->AddRef();
        m_object = object;
    }

private:
    using Counted = ObjRefCounterImpl<CObject, DefCounterTraits>;
    CObject* m_object = nullptr;
    Counted* m_counted = nullptr;
};

/// Reads one object of any class the program links from the input, as a model or project
/// file's objects are read (the class tag, then the object's data, its children and references
/// through the archive's object map), and lets it go. A tree goes as the document lets its
/// trees go: values in it may refer to its own nodes. A refusal is the archive's (or the
/// reader's) own error, which a caller reports.
inline void ReadAnyObject(const std::uint8_t* data, std::size_t size)
{
    CInputFile file(data, size);
    // Declared before the archive: it takes its reference while the archive still keeps the
    // object.
    CTakenObject taken;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        CObject* object = ar.ReadObject(nullptr);
        taken.Take(object);
        if (const auto* node = DynamicDowncast<CNodeObj>(object))
            DropLinksIntoTree(*node);
    }
    catch (const std::exception&)
    {
    }
}
} // namespace fuzz
