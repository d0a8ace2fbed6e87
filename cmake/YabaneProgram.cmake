# yabane_program(<target> [SUMMARY <text>] [SUBCOMMANDS <name>...]
#                [INCLUDE <sections.h2m>] [MANUAL <page.1.in>])
#
# Makes <target> one of the programs that yabane installs: links it to
# yabane_version, installs it in bin/ and installs its manual page in
# section 1, compressed; the global property YABANE_PROGRAMS lists them all.
# The page is made at build time by help2man from the built program's
# --help and --version, with SUMMARY as its one-line name and a section for
# each of SUBCOMMANDS with `<target> <name> --help`, and the hand-written
# sections of INCLUDE (help2man's include format). A program without those
# options (the window) gives a hand-written page instead as MANUAL,
# configured with @PROJECT_VERSION@ and @YABANE_SOURCE_DATE@.
include(GNUInstallDirs)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(YABANE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(yabane_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY;MANUAL;INCLUDE" "SUBCOMMANDS")
  set_property(GLOBAL APPEND PROPERTY YABANE_PROGRAMS ${target})
  target_link_libraries(${target} PRIVATE yabane_version)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  if(arg_MANUAL)
    configure_file(${arg_MANUAL} ${page} @ONLY)
  else()
    if(NOT arg_SUMMARY)
      set(arg_SUMMARY "${target}")
    endif()
    set(sections ${CMAKE_CURRENT_BINARY_DIR}/${target}.h2m)
    set(write_sections ${CMAKE_COMMAND} -E true)
    set(include_sections "")
    if(arg_SUBCOMMANDS)
      list(JOIN arg_SUBCOMMANDS "," subcommands)
      set(write_sections ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${CMAKE_COMMAND}
          -DPROGRAM=$<TARGET_FILE:${target}> -DSUBCOMMANDS=${subcommands}
          -DOUTPUT=${sections} -P ${YABANE_CMAKE_DIR}/subcommand_help.cmake)
      set(include_sections --include=${sections})
    endif()
    set(own_sections "")
    if(arg_INCLUDE)
      set(own_sections --include=${CMAKE_CURRENT_SOURCE_DIR}/${arg_INCLUDE})
    endif()
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${write_sections}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
              SOURCE_DATE_EPOCH=${YABANE_SOURCE_DATE_EPOCH}
              ${HELP2MAN} --no-info --section=1 --name=${arg_SUMMARY} ${include_sections} ${own_sections}
              --output=${page} $<TARGET_FILE:${target}>
      DEPENDS ${target} ${YABANE_CMAKE_DIR}/subcommand_help.cmake ${arg_INCLUDE}
      COMMENT "Writing the manual page of ${target}"
      VERBATIM)
  endif()
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${GZIP} -9 -n -f -k ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${target}-manual ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
