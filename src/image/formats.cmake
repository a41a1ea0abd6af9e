# Image file formats and metadata: the codec frame, the JPEG and PNG codecs,
# image worker jobs and scaling (formats/), EXIF, XMP and the metadata record
# (metadata/), the filters (filters/) and the sampling kernels the scaler and
# the filters sum windows with (filters/sampling/). Included by this folder's CMakeLists.txt, which adds the
# folders and link needs to halvora_image.
pkg_check_modules(HALVORA_JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(HALVORA_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(HALVORA_ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(HALVORA_TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(HALVORA_EXEMPI REQUIRED IMPORTED_TARGET exempi-2.0)
find_package(OpenEXR REQUIRED)

set(HALVORA_IMAGE_EXTRA_DIRS
  ${CMAKE_CURRENT_SOURCE_DIR}/formats
  ${CMAKE_CURRENT_SOURCE_DIR}/metadata
  ${CMAKE_CURRENT_SOURCE_DIR}/filters
  ${CMAKE_CURRENT_SOURCE_DIR}/filters/sampling)
set(HALVORA_IMAGE_EXTRA_LINK
  PkgConfig::HALVORA_JPEG PkgConfig::HALVORA_PNG PkgConfig::HALVORA_ZLIB
  PkgConfig::HALVORA_TIFF PkgConfig::HALVORA_EXEMPI OpenEXR::OpenEXR)
