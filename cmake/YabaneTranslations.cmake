# yabane_translations(<target> MODULE <name> [FOLDER <folder>] LANGUAGES <language>...)
#
# The translations of a module's texts. Source texts are English, written in
# tr() or QCoreApplication::translate() calls, or, where Qt is not at hand (the
# cores, the terminal's messages), in YABANE_TEXT(context, text) (message.h),
# which lupdate reads as QT_TRANSLATE_NOOP (YABANE_LUPDATE_OPTIONS). The module
# keeps one .ts file per other language in its folder (FOLDER, by default the
# current source folder), translations/<name>_<language>.ts (for instance
# session/translations/session_ja.ts), in the repository. A module without Qt
# (study/) has its translations embedded in the Qt library that translates
# them (widgets/: yabane_translation). The build compiles each with lrelease
# and embeds the .qm in <target> as the resource
# :/yabane/i18n/<name>_<language>.qm, which yabane::useLanguage() and
# useTerminalLanguage() (widgets/translation.h) load with those of every
# other module linked into the program: an installed program needs no file
# of its own.
#
# The global property YABANE_TRANSLATIONS lists each module as
# <name>|<source folder>|<.ts file>, for the test that runs lupdate over the
# folder and fails on any text without a finished translation
# (tests/translations/).
#
# A new text: write it in English in a tr() or translate() call or a
# YABANE_TEXT(), then
#   lupdate -locations none -no-obsolete -tr-function-alias QT_TRANSLATE_NOOP+=YABANE_TEXT \
#     <folder> -ts <folder>/translations/<name>_ja.ts
# and write its translation in the .ts (by hand or with Qt Linguist),
# removing type="unfinished".
find_package(Qt6 REQUIRED COMPONENTS Core)

# lrelease and lupdate (Debian: qt6-l10n-tools) lie among Qt's own programs.
find_program(YABANE_LRELEASE lrelease HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
find_program(YABANE_LUPDATE lupdate HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
# What lupdate needs besides Qt's own markers: our YABANE_TEXT().
set(YABANE_LUPDATE_OPTIONS -tr-function-alias QT_TRANSLATE_NOOP+=YABANE_TEXT)

function(yabane_translations target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MODULE;FOLDER" "LANGUAGES")
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(qm_files "")
  foreach(language IN LISTS arg_LANGUAGES)
    set(ts ${arg_FOLDER}/translations/${arg_MODULE}_${language}.ts)
    set(qm ${qm_dir}/${arg_MODULE}_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
      COMMAND ${YABANE_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "lrelease ${arg_MODULE}_${language}.ts"
      VERBATIM)
    list(APPEND qm_files ${qm})
    set_property(GLOBAL APPEND PROPERTY YABANE_TRANSLATIONS "${arg_MODULE}|${arg_FOLDER}|${ts}")
  endforeach()
  set_source_files_properties(${qm_files} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} ${arg_MODULE}_translations PREFIX /yabane/i18n BASE ${qm_dir} FILES ${qm_files})
endfunction()
