// Opening libzip on first use.
#include "foundation/xlsx/ZipLibrary.h"

#include "platform/CSharedLibrary.h"

// Resolves the listed libzip functions into one table, held by a static local so that later calls
// share the same table and the same error text.
const TZipApi* FindZipApi(std::string& error)
{
    static const TSharedLibraryApi<TZipApi> zip(SORVIK_LIBZIP_SONAME,
                                                [](CSharedLibrary& library, TZipApi& api)
                                                {
// The trailing && chains the calls, so the first symbol not found ends the resolving with false.
#define SORVIK_ZIP_RESOLVE(member, symbol) library.Resolve(api.member, #symbol)&&
                                                    return SORVIK_ZIP_FUNCTIONS(
                                                        SORVIK_ZIP_RESOLVE) true;
#undef SORVIK_ZIP_RESOLVE
                                                });
    error = zip.GetError();
    return zip.Get();
}
