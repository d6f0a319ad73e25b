# The shell in the Windows cross build: the platform-free core and the access rules, and the
# updater's portable rules. Left out: the embedded file table (brotli), the URL parser (libcurl),
# the call decoder with its compiled-in page script, the GTK backend and the command sets that need it or
# libcurl, libsodium or libzip.
file(GLOB TV_SHELL_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/acl/*.cpp)
list(REMOVE_ITEM TV_SHELL_CORE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/core/embedded_file_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/ipc.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/url.cpp)
add_library(tv_shell_core STATIC ${TV_SHELL_CORE_SOURCES})
target_include_directories(tv_shell_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_shell_core PUBLIC nlohmann_json::nlohmann_json)
tv_strict(tv_shell_core)

add_subdirectory(sets/updater)
