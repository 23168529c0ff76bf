// DibFiles: device-independent bitmaps in files and among the program's resources: reading a
// bitmap file or a compiled-in bitmap into any TWinDIB through the one checked bitmap parser,
// writing a bitmap as a bitmap file, and saving it as a BMP, PNG or JPEG picture.
#pragma once

#include <string>
#include <string_view>

class CFile;
class CBitmap;
class TDIBMem;
class TWinDIB;

/// Reads the bitmap file at `path` into `dib` (ReadDibFromFile). False when the file cannot be
/// opened or read.
[[nodiscard]] bool LoadDibFile(const char* path, TWinDIB& dib);

/// Reads a bitmap file from the file's position to its end into `dib`, created with the file's
/// size, bit count (1, 4, 8, 16, 24 or 32) and colour table (3-byte entries of the core header
/// widened with a 0), rows bottom first whichever way the file stores them. False, `dib` left
/// empty, for a file that is not a bitmap file, a compressed one, a header the reader does not
/// know, more colours than the bits can index, or any part lying past the file's end: nothing
/// is allocated before the file's sizes are checked against its length.
[[nodiscard]] bool ReadDibFromFile(CFile& file, TWinDIB& dib);

/// Reads the compiled-in bitmap of that resource path (a bitmap file, of which the packed
/// bitmap after its 14-byte file header is read, as a resource compiler keeps it) into `dib`.
/// Plain rows, or 16 or 32-bit rows whose masks are the plain ones. False, `dib` left empty,
/// when there is no such resource or it is refused as a file would be.
[[nodiscard]] bool LoadDibResource(std::string_view name, TWinDIB& dib);

/// LoadDibResource into `bitmap`, made anew with the resource's size, depth and colour table
/// (rows as the resource keeps them). False as LoadDibResource, `bitmap` then left as it was
/// when the resource was refused and empty when the bitmap could not be made.
[[nodiscard]] bool LoadBitmapResource(std::string_view name, CBitmap& bitmap);

/// Decodes the compiled-in picture of that resource path (a PNG or any other format the
/// picture import reads) into `bitmap`, made anew as 32 bits a pixel. False, `bitmap` left as
/// it was, when there is no such resource or it does not decode (empty when the bitmap itself
/// could not be made).
[[nodiscard]] bool LoadPictureResource(std::string_view name, CBitmap& bitmap);

/// The bitmap file of `dib`: the file header, the info header (with the masks when its
/// compression is bit fields) and the colour table as the bitmap holds them, then its rows.
/// Empty for a bitmap that was never created.
std::string DibFileBytes(const TWinDIB& dib);

/// Writes DibFileBytes at the file's position. False when the bitmap is empty or any write
/// fails.
[[nodiscard]] bool WriteDibToFile(CFile& file, const TWinDIB& dib);

/// Saves `dib` as a picture whose format follows the path's extension, in any case: ".bmp" a
/// bitmap file, ".png" PNG, anything else JPEG. The file is written under a temporary name and
/// renamed over the path only when whole, so a failed encode or write keeps an older file of
/// that name. False on any failure.
[[nodiscard]] bool SaveDibImageFile(const char* path, const TWinDIB& dib);

/// Saves a painted bitmap as SaveDibImageFile saves CopyBitmapToDib's copy of it, the same
/// bytes, without the copy: a 32-bit bitmap's rows go to the file or the encoder as they are
/// converted. False on any failure.
[[nodiscard]] bool SaveBitmapImageFile(const char* path, const CBitmap& bitmap);

/// A 24-bit copy of the pixels of a painted bitmap in `dib` (made anew). False when the bitmap
/// is empty or the copy cannot be made.
[[nodiscard]] bool CopyBitmapToDib(const CBitmap& bitmap, TDIBMem& dib);

/// The rows of `dib` as red, green and blue bytes, top row first and unpadded (what the PNG
/// and JPEG encoders take). False for an empty bitmap or a depth other than 1, 4, 8, 16, 24
/// or 32 bits.
[[nodiscard]] bool DibToRgbRows(const TWinDIB& dib, std::string& rgb);
