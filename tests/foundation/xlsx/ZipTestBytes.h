// Test support: a zip archive made by hand from (name, content) pairs, for workbooks that our
// writer would never produce (damaged parts, other part names, prefixed namespaces).
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Makes and reads zip archives in memory with libzip, without touching the disk. ZipBytes writes
// the parts through an archive into a buffer source and copies the bytes out once the archive is
// closed; ZipPart opens such bytes read-only and unpacks one entry.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot make a zip archive");
    // zip_close gives up the archive's hold on the source; this extra reference keeps the buffer
    // readable afterwards.
    zip_source_keep(source);
    for (const auto& [name, content] : parts)
    {
        // The 0 leaves ownership with the caller: libzip reads the content only in zip_close, so
        // parts must stay unchanged until then.
        zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!part || zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add a zip part");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot close a zip archive");
    zip_source_open(source);
    zip_source_seek(source, 0, SEEK_END);
    // The position at the end is the archive's size.
    std::string bytes(static_cast<std::size_t>(zip_source_tell(source)), '\0');
    zip_source_seek(source, 0, SEEK_SET);
    zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return bytes;
}

/// The content of one part of an archive; throws when it is missing.
inline std::string ZipPart(const std::string& bytes, const std::string& name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive)
        throw std::runtime_error("not a zip archive");
    zip_stat_t stat;
    // zip_stat comes first because its uncompressed size sets the length of the string below.
    zip_file_t* file = zip_stat(archive, name.c_str(), 0, &stat) == 0
                           ? zip_fopen(archive, name.c_str(), 0)
                           : nullptr;
    if (!file)
    {
        zip_discard(archive);
        throw std::runtime_error("no part " + name);
    }
    std::string content(static_cast<std::size_t>(stat.size), '\0');
    zip_fread(file, content.data(), content.size());
    zip_fclose(file);
    // Closes without writing anything and frees the source too.
    zip_discard(archive);
    return content;
}
