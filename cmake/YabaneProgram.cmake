# yabane_program(<target> [SUMMARY <text>] [MANUAL <page.1.in>])
#
# Makes <target> one of the programs that yabane installs: links it to
# yabane_version, installs it in bin/ and installs its manual page in
# section 1, compressed. The page is made at build time by help2man from the
# built program's --help and --version, with SUMMARY as its one-line name;
# a program without those options (the window) gives a hand-written page
# instead as MANUAL, configured with @PROJECT_VERSION@ and
# @YABANE_SOURCE_DATE@.
include(GNUInstallDirs)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

function(yabane_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY;MANUAL" "")
  target_link_libraries(${target} PRIVATE yabane_version)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  if(arg_MANUAL)
    configure_file(${arg_MANUAL} ${page} @ONLY)
  else()
    if(NOT arg_SUMMARY)
      set(arg_SUMMARY "${target}")
    endif()
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
              SOURCE_DATE_EPOCH=${YABANE_SOURCE_DATE_EPOCH}
              ${HELP2MAN} --no-info --section=1 --name=${arg_SUMMARY}
              --output=${page} $<TARGET_FILE:${target}>
      DEPENDS ${target}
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
