# Compiles a page script into a function `std::string_view <function>()` in namespace tv::sets
# (or the namespace given after the function's name). The script stays a plain .js file so that
# browser tests can load the very same text.
function(tv_embed_script target script function)
  set(namespace tv::sets)
  if(ARGC GREATER 3)
    set(namespace ${ARGV3})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(READ ${script} content)
  get_filename_component(name ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_script.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT
"#include <string_view>\nnamespace ${namespace} {\nstd::string_view ${function}() {\n  static constexpr std::string_view text = R\"tvjs(@content@)tvjs\";\n  return text;\n}\n}  // namespace ${namespace}\n"
    @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
