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
  add_executable(updater_road_probe ${TV_UPDATER_TEST_DIR}/updater_road_probe.cpp)
  target_link_libraries(updater_road_probe PRIVATE tv_set_updater tv_updater_test_seam tv_updater_test_peers)
  target_compile_options(updater_road_probe PRIVATE ${TV_WARNINGS})

  add_executable(updater_set_tests ${TV_UPDATER_TEST_DIR}/updater_set_test.cpp)
  target_link_libraries(updater_set_tests PRIVATE tv_set_updater tv_updater_test_seam tv_updater_core
                                                  tv_updater_test_peers GTest::gtest_main)
  target_compile_definitions(updater_set_tests PRIVATE TV_UPDATER_ROAD_PROBE="$<TARGET_FILE:updater_road_probe>")
  add_dependencies(updater_set_tests updater_road_probe)
  target_compile_options(updater_set_tests PRIVATE ${TV_WARNINGS})
  gtest_discover_tests(updater_set_tests PROPERTIES LABELS updater)

  # A host like the application whose updater a local test server feeds and whose dialogs a
  # script answers, for the whole road in the real application (tests/app/updater-road.test.ts).
  # It sits beside the real host; src/ comes later in the tree, so its targets are named here.
  if(TV_DIALOG_TEST_SEAM)
    add_executable(tolvane-ventrel-update-test ${CMAKE_SOURCE_DIR}/src/main.cpp)
    target_link_libraries(tolvane-ventrel-update-test PRIVATE tv_updater_test_seam tv_dialog_test_seam
                                                              tv_host_startup tv_context)
    target_compile_options(tolvane-ventrel-update-test PRIVATE ${TV_WARNINGS})
    set_target_properties(tolvane-ventrel-update-test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()

  # The application's own executable must not let its release settings be changed from outside.
  add_test(NAME updater_host_has_no_test_seam
           COMMAND ${CMAKE_COMMAND} -DBINARY=${CMAKE_BINARY_DIR}/tolvane-ventrel
                   -P ${TV_UPDATER_TEST_DIR}/check_no_test_seam.cmake)
  set_tests_properties(updater_host_has_no_test_seam PROPERTIES LABELS updater)
endif()
