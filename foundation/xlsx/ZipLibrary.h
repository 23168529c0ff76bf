// libzip's functions, from the library opened the first time a zip archive is read or
// written: workbooks and support packages are rare work, and a linked library costs every
// start of the program.
#pragma once

#include <zip.h>

#include <string>

// The functions of libzip the program calls; each member is named as its function, without
// the zip_ prefix.
#define SORVIK_ZIP_FUNCTIONS(X)                                                                    \
    X(close, zip_close)                                                                            \
    X(discard, zip_discard)                                                                        \
    X(error_fini, zip_error_fini)                                                                  \
    X(error_init, zip_error_init)                                                                  \
    X(error_init_with_code, zip_error_init_with_code)                                              \
    X(error_strerror, zip_error_strerror)                                                          \
    X(fclose, zip_fclose)                                                                          \
    X(file_add, zip_file_add)                                                                      \
    X(file_strerror, zip_file_strerror)                                                            \
    X(fopen_index, zip_fopen_index)                                                                \
    X(fread, zip_fread)                                                                            \
    X(get_name, zip_get_name)                                                                      \
    X(get_num_entries, zip_get_num_entries)                                                        \
    X(name_locate, zip_name_locate)                                                                \
    X(open, zip_open)                                                                              \
    X(open_from_source, zip_open_from_source)                                                      \
    X(source_buffer, zip_source_buffer)                                                            \
    X(source_buffer_create, zip_source_buffer_create)                                              \
    X(source_close, zip_source_close)                                                              \
    X(source_file, zip_source_file)                                                                \
    X(source_free, zip_source_free)                                                                \
    X(source_keep, zip_source_keep)                                                                \
    X(source_open, zip_source_open)                                                                \
    X(source_read, zip_source_read)                                                                \
    X(source_seek, zip_source_seek)                                                                \
    X(source_tell, zip_source_tell)                                                                \
    X(stat_index, zip_stat_index)                                                                  \
    X(stat_init, zip_stat_init)                                                                    \
    X(strerror, zip_strerror)

struct TZipApi
{
#define SORVIK_ZIP_MEMBER(member, symbol) decltype(&::symbol) member;
    SORVIK_ZIP_FUNCTIONS(SORVIK_ZIP_MEMBER)
#undef SORVIK_ZIP_MEMBER
};

/// libzip's functions, or nullptr, with `error` telling why, when the library or one of its
/// functions is missing. Loaded once; later calls answer at once.
[[nodiscard]] const TZipApi* FindZipApi(std::string& error);
