// The reader of STL files, ASCII or binary, into the data of an import.
#pragma once

class CStlImportData;

/// Reads the file at `path` into `data` and returns true on success. The data is cleared once
/// the file is open (a file that cannot be opened leaves it untouched). Every coordinate is
/// rounded to the data's rounding digits and held in single precision; normals are computed
/// from the corners; triangles without area or with a coordinate that is not a finite number
/// are dropped (only finite corners widen the bounds). A binary file shorter than its header
/// and count, or than the triangles its count promises, gives false and keeps nothing; an
/// ASCII file with a syntax error gives false and keeps the triangles before it. Nothing is
/// thrown.
bool ReadStlFile(CStlImportData& data, const char* path);

/// Whether the first bytes of a file (up to 1024, taken as text up to the first zero byte)
/// make it an ASCII STL file: they hold both "facet" and "endfacet".
bool IsAsciiStlStart(const char* bytes, unsigned int size);
