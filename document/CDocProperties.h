// CDocProperties: the project's descriptive properties (title, subject, author, company,
// comments), edited by the project properties dialog, printed by the project report and
// copied into the project file's header for file browsers.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class ISettingsDocument;

class CDocProperties : public CObject
{
    DECLARE_SERIAL(CDocProperties)

public:
    /// Not versionable: a file of another schema is refused by the archive.
    static constexpr unsigned int kSchema = 0;

    explicit CDocProperties(ISettingsDocument* document = nullptr) : m_pDocument(document) {}

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document) { m_pDocument = document; }

    /// The five strings: title, subject, author, company, comments.
    void Serialize(CArchive& ar) override;

    bool operator==(const CDocProperties& other) const
    {
        return m_strTitle == other.m_strTitle && m_strSubject == other.m_strSubject &&
               m_strAuthor == other.m_strAuthor && m_strCompany == other.m_strCompany &&
               m_strComments == other.m_strComments;
    }

    CString m_strTitle;
    CString m_strSubject;
    CString m_strAuthor;
    CString m_strCompany;
    CString m_strComments;

private:
    ISettingsDocument* m_pDocument;
};
