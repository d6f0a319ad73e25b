# Fails when BINARY holds the updater's test overrides (their environment names).
file(STRINGS ${BINARY} hits REGEX "TV_UPDATER_TEST_")
if(hits)
  message(FATAL_ERROR "${BINARY}: the updater test seam is linked into the application")
endif()
