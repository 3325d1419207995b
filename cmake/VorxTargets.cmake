# Compile settings shared by every target of the project.
add_library(vorx_options INTERFACE)
target_compile_options(vorx_options INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
# GCC 12 reports false positives for std::variant copies and std::string concatenation at -O2 and
# above (its own known faults); they would make -Werror builds depend on the optimiser's mood.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vorx_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
endif()
target_include_directories(vorx_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(vorx_options INTERFACE
  VORX_VERSION="${PROJECT_VERSION}")
if(VORX_WERROR)
  target_compile_options(vorx_options INTERFACE -Werror)
endif()
if(VORX_FUZZ)
  # An undefined-behaviour report stops the run as a crash does, instead of scrolling past.
  target_compile_options(vorx_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vorx_options INTERFACE -fsanitize=address,undefined)
endif()
if(VORX_SANITIZE)
  target_compile_options(vorx_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vorx_options INTERFACE -fsanitize=address,undefined)
endif()

# A library made of every source file under the calling folder. Shared in builds that carry large
# instrumentation (the sanitizer preset), so that the ninety test programs do not each hold their
# own copy of the whole game.
function(vorx_folder_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(VORX_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_link_libraries(${name} PUBLIC vorx_options ${ARGN})
endfunction()
