# tv_embed_files(<sources variable> <export folder> <output stem> [ACCESSOR <name>] [DEPENDS <files>...])
#
# Compresses an export folder into an embedded file table at build time and sets the sources
# variable to what a target compiles: the small table source and the assembler source that
# includes the streams' blob. The generator runs again only when a file of the folder changes,
# and writes only what changed, so the compiled table stays as it is for an unchanged export.
function(tv_embed_files sources_var folder stem)
  cmake_parse_arguments(PARSE_ARGV 3 EMBED "" "ACCESSOR" "DEPENDS")
  set(accessor)
  if(EMBED_ACCESSOR)
    set(accessor ${EMBED_ACCESSOR})
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
  add_custom_command(
    OUTPUT ${stem}.cpp ${stem}.S ${stem}.bin
    COMMAND tv_embed_files "${folder}" ${stem}.cpp ${accessor}
    DEPENDS tv_embed_files ${files} ${EMBED_DEPENDS}
    COMMENT "Compressing ${folder} into an embedded file table"
    VERBATIM)
  # The assembler knows nothing of the blob it includes; tell the build.
  set_source_files_properties(${stem}.S PROPERTIES OBJECT_DEPENDS ${stem}.bin)
  set(${sources_var} ${stem}.cpp ${stem}.S PARENT_SCOPE)
endfunction()
