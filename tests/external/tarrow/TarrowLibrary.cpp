// The converter library built beside the tests.
#include "tests/external/tarrow/TarrowLibrary.h"

namespace tarrowtest
{
CSharedLibrary& Library()
{
    static CSharedLibrary library(TARROW_LIBRARY);
    return library;
}
} // namespace tarrowtest
