# Fails when BINARY holds the scripted dialog answers and EXPECTED is OFF, or lacks them when
# EXPECTED is ON.
file(STRINGS ${BINARY} hits REGEX "TV_TEST_DIALOG_DIR")
if(hits)
  set(found ON)
else()
  set(found OFF)
endif()
if(NOT found STREQUAL EXPECTED)
  message(FATAL_ERROR "${BINARY}: scripted dialog seam present: ${found}, expected: ${EXPECTED}")
endif()
