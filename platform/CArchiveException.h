// CArchiveException: an error while reading or writing an archive: its cause (numbered as the
// framework numbers them, since callers and stored error codes compare the values) and the
// path of the archive's file.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

class CArchiveException : public CException
{
public:
    enum
    {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };

    explicit CArchiveException(int cause = none, const CString& fileName = CString());

    int m_cause;
    CString m_strFileName;
};
