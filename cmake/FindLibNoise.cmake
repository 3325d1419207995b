# libnoise ships neither a CMake config nor a pkg-config file.
find_path(LibNoise_INCLUDE_DIR libnoise/noise.h)
find_library(LibNoise_LIBRARY NAMES noise)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibNoise REQUIRED_VARS LibNoise_LIBRARY LibNoise_INCLUDE_DIR)
if(LibNoise_FOUND AND NOT TARGET LibNoise::LibNoise)
  add_library(LibNoise::LibNoise UNKNOWN IMPORTED)
  set_target_properties(LibNoise::LibNoise PROPERTIES
    IMPORTED_LOCATION "${LibNoise_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LibNoise_INCLUDE_DIR}")
endif()
