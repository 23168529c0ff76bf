// The stored pictures of the package pages: each package type drawn with its width and length.
#pragma once

inline constexpr unsigned int kBgaPackagePicture = 4953;
inline constexpr unsigned int kDipPackagePicture = 4957;
inline constexpr unsigned int kQfpPackagePicture = 5033;
inline constexpr unsigned int kTO220PackagePicture = 5051;
