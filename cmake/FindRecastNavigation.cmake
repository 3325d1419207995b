# Debian's recastnavigation installs headers under recastnavigation/ and no usable CMake config.
find_path(RecastNavigation_INCLUDE_DIR recastnavigation/Recast.h)
find_library(RecastNavigation_Recast_LIBRARY NAMES Recast)
find_library(RecastNavigation_Detour_LIBRARY NAMES Detour)
find_library(RecastNavigation_DetourTileCache_LIBRARY NAMES DetourTileCache)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation REQUIRED_VARS
  RecastNavigation_Recast_LIBRARY RecastNavigation_Detour_LIBRARY
  RecastNavigation_DetourTileCache_LIBRARY RecastNavigation_INCLUDE_DIR)
if(RecastNavigation_FOUND AND NOT TARGET RecastNavigation::All)
  add_library(RecastNavigation::All INTERFACE IMPORTED)
  set_target_properties(RecastNavigation::All PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${RecastNavigation_DetourTileCache_LIBRARY};${RecastNavigation_Detour_LIBRARY};${RecastNavigation_Recast_LIBRARY}")
endif()
