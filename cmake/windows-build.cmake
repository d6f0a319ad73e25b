# What the Windows cross build brings in place of Debian's Linux packages. Included from the
# top-level CMakeLists.txt when building for Windows.

# nlohmann/json is headers only: the Linux copy serves, reached through a folder that holds
# nothing else, so no other Linux header can stand in for a Windows one.
find_path(TV_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TV_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TV_HOST_HEADERS})
file(CREATE_LINK ${TV_NLOHMANN_INCLUDE}/nlohmann ${TV_HOST_HEADERS}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${TV_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# GoogleTest from Debian's source package, built with this toolchain. Tests are listed when
# CTest runs them, under Wine, not while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
if(TV_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its own CMakeLists.txt names the targets GTest::gtest and GTest::gtest_main as well.
endif()
