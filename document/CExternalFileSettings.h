// CExternalFileSettings: the settings of a file the program writes beside the project: its
// name (empty for the default, the project's path with the default extension) and the owner
// whose path it is resolved against. Kinds of files derive from it.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class ISettingsDocument;

class CExternalFileSettings : public CObject
{
    DECLARE_DYNAMIC(CExternalFileSettings)

public:
    explicit CExternalFileSettings(ISettingsDocument* document = nullptr) : m_pDocument(document) {}

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document) { m_pDocument = document; }

    /// The file name as a string.
    void Serialize(CArchive& ar) override;
    /// Clears the file name.
    virtual void Reset();
    /// The extension (without its dot) of the default file; empty here.
    virtual CString GetDefaultExtension() const;

    /// The file's path: the stored name resolved against the project's path, or the
    /// project's path with the default extension when no name is stored. Without an owner the
    /// stored name as it is.
    CString GetFullPath() const;

    CString m_strFileName;

protected:
    CExternalFileSettings(const CExternalFileSettings&) = default;
    CExternalFileSettings& operator=(const CExternalFileSettings&) = default;

private:
    ISettingsDocument* m_pDocument;
};
