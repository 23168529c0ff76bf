// CFileException: an error of a file operation: the framework's cause number, the operating
// system's error number (errno) and the path of the file.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

class CFileException : public CException
{
public:
    enum
    {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, long osError = 0,
                            const CString& fileName = CString());

    /// The cause that stands for an errno value.
    static int ErrnoToException(int nErrno);
    /// Throws the exception for an errno value and a file.
    [[noreturn]] static void ThrowErrno(int nErrno, const CString& fileName = CString());

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};
