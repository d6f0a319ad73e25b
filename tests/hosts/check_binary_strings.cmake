# Fails when BINARY holds a text of the list ABSENT or lacks one of the list PRESENT, naming each.
# A test seam is recognised by a text only it holds (a command name, an environment name).
#   cmake -DBINARY=<file> [-DABSENT=<text>;...] [-DPRESENT=<text>;...] -P check_binary_strings.cmake
set(problems "")
foreach(text IN LISTS ABSENT)
  file(STRINGS ${BINARY} hits REGEX "${text}" LIMIT_COUNT 1)
  if(hits)
    string(APPEND problems "\n  holds \"${text}\"")
  endif()
endforeach()
foreach(text IN LISTS PRESENT)
  file(STRINGS ${BINARY} hits REGEX "${text}" LIMIT_COUNT 1)
  if(NOT hits)
    string(APPEND problems "\n  lacks \"${text}\"")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${BINARY}:${problems}")
endif()
