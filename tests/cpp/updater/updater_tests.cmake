# Included from shell/sets/updater/CMakeLists.txt. The tests use real peers: an HTTPS server
# on 127.0.0.1 (python3), key pairs and signatures of the minisign tool, certificates of openssl.
find_package(GTest REQUIRED)
include(GoogleTest)

set(TV_UPDATER_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/cpp/updater)

add_library(tv_updater_test_peers STATIC ${TV_UPDATER_TEST_DIR}/test_peers.cpp)
target_include_directories(tv_updater_test_peers PUBLIC ${TV_UPDATER_TEST_DIR})
target_link_libraries(tv_updater_test_peers PUBLIC tv_updater_core PRIVATE PkgConfig::UPDATER_DEPS)
target_compile_definitions(tv_updater_test_peers PRIVATE
  TV_UPDATER_TEST_SERVER="${TV_UPDATER_TEST_DIR}/https_test_server.py")
target_compile_options(tv_updater_test_peers PRIVATE ${TV_WARNINGS})

add_executable(updater_tests
  ${TV_UPDATER_TEST_DIR}/semver_test.cpp
  ${TV_UPDATER_TEST_DIR}/rfc3339_test.cpp
  ${TV_UPDATER_TEST_DIR}/settings_and_endpoints_test.cpp
  ${TV_UPDATER_TEST_DIR}/release_manifest_test.cpp
  ${TV_UPDATER_TEST_DIR}/installer_command_test.cpp
  ${TV_UPDATER_TEST_DIR}/package_kind_and_zip_test.cpp
  ${TV_UPDATER_TEST_DIR}/minisign_test.cpp
  ${TV_UPDATER_TEST_DIR}/update_check_test.cpp
  ${TV_UPDATER_TEST_DIR}/package_download_test.cpp)
target_link_libraries(updater_tests PRIVATE tv_updater_core tv_updater_test_peers GTest::gtest_main)
target_compile_options(updater_tests PRIVATE ${TV_WARNINGS})
gtest_discover_tests(updater_tests PROPERTIES LABELS updater)

if(TARGET tv_shell_core)
  # The set as a test build sees it: it may trust the test server's certificate.
  add_library(tv_set_updater_test_trust STATIC ${CMAKE_CURRENT_SOURCE_DIR}/updater_set.cpp)
  target_link_libraries(tv_set_updater_test_trust PUBLIC tv_shell_core PRIVATE tv_updater_core)
  target_compile_definitions(tv_set_updater_test_trust PRIVATE TV_UPDATER_TEST_TRUST=1)
  target_compile_options(tv_set_updater_test_trust PRIVATE ${TV_WARNINGS})

  add_executable(updater_road_probe ${TV_UPDATER_TEST_DIR}/updater_road_probe.cpp)
  target_link_libraries(updater_road_probe PRIVATE tv_set_updater_test_trust tv_updater_test_peers)
  target_compile_options(updater_road_probe PRIVATE ${TV_WARNINGS})

  add_executable(updater_set_tests ${TV_UPDATER_TEST_DIR}/updater_set_test.cpp)
  target_link_libraries(updater_set_tests PRIVATE tv_set_updater_test_trust tv_updater_core tv_updater_test_peers
                                                  GTest::gtest_main)
  target_compile_definitions(updater_set_tests PRIVATE TV_UPDATER_ROAD_PROBE="$<TARGET_FILE:updater_road_probe>")
  add_dependencies(updater_set_tests updater_road_probe)
  target_compile_options(updater_set_tests PRIVATE ${TV_WARNINGS})
  gtest_discover_tests(updater_set_tests PROPERTIES LABELS updater)
endif()
