# Fails when BINARY holds a test-only command (their names begin with "__tv_test_").
file(STRINGS ${BINARY} hits REGEX "__tv_test_")
if(hits)
  message(FATAL_ERROR "${BINARY}: a test-only command is linked into the application")
endif()
