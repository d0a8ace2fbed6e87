# The version and date that every program, manual page and package states.
#
# yabane_version: an INTERFACE library giving yabane_version.h, with
#   yabane::version set from project(VERSION).
# YABANE_SOURCE_DATE_EPOCH, YABANE_SOURCE_DATE (YYYY-MM-DD): the time of the
#   source being built, so that a build of the same source makes the same
#   files: SOURCE_DATE_EPOCH when the environment sets it, else the time of
#   the checkout's last commit, else now.

configure_file(${CMAKE_CURRENT_LIST_DIR}/yabane_version.h.in
               ${PROJECT_BINARY_DIR}/generated/yabane_version.h @ONLY)
add_library(yabane_version INTERFACE)
target_include_directories(yabane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(YABANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE YABANE_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT YABANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    string(TIMESTAMP YABANE_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()

# string(TIMESTAMP) reads SOURCE_DATE_EPOCH from the environment.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${YABANE_SOURCE_DATE_EPOCH}")
string(TIMESTAMP YABANE_SOURCE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
unset(saved_epoch)
