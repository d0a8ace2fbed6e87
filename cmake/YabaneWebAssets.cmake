# The web study's assets: what `yabane-study web` copies into a study folder
# (web/dist as `./dev web` builds it: the WebAssembly core yabane-core.mjs,
# the jsPsych plugins yabane-plugins.mjs and .js, jsPsych's files in
# jspsych/, the page in study/). The package installs them in
# <datadir>/yabane/web.
#
# yabane_web_assets(SOURCES <file>...) gives the sources that look for the
# assets YABANE_WEB_ASSETS_BUILD (this tree's web/dist, or "" for none) and
# YABANE_WEB_ASSETS_INSTALLED (where the package puts them), and installs
# them: only the files a study folder serves (pages, modules, scripts, style
# sheets; no source maps, no tests).
#
# YABANE_PACKAGE=ON, a build of the Debian package (./dev package): web/dist
# must be built before configuring, else configuring fails, so no package is
# made without the web study; and the programs look for the assets only where
# the package installs them (/usr/share/yabane/web, whatever the build's
# CMAKE_INSTALL_PREFIX), never in this source tree (which a lab's computer
# has not, and whose path would make the package's bytes depend on where it
# was built). Otherwise a build looks in this tree's web/dist first,
# and a `cmake --install` of a build configured without web/dist skips the
# assets with a message saying so.
option(YABANE_PACKAGE "A build of the Debian package: web/dist required, assets looked for only where installed" OFF)

function(yabane_web_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES")
  set(dist ${PROJECT_SOURCE_DIR}/web/dist)
  set(destination ${CMAKE_INSTALL_DATADIR}/yabane/web)
  set(build_assets ${dist})
  set(installed ${CMAKE_INSTALL_FULL_DATADIR}/yabane/web)
  if(YABANE_PACKAGE)
    set(build_assets "")
    # The package installs under /usr (CPack's DEB prefix), whatever
    # CMAKE_INSTALL_PREFIX (/usr/local by default) the build has.
    set(installed /usr/${CMAKE_INSTALL_DATADIR}/yabane/web)
  endif()
  # On the sources that look, not the whole program: a package build and a
  # developer's build of the same folder recompile that file only.
  set_property(SOURCE ${arg_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS
               YABANE_WEB_ASSETS_BUILD="${build_assets}"
               YABANE_WEB_ASSETS_INSTALLED="${installed}")

  # What the three builds of web/dist make: the core (emscripten), the
  # plugins (esbuild) and the page.
  set(missing "")
  foreach(file yabane-core.mjs yabane-plugins.mjs study/index.html)
    if(NOT EXISTS ${dist}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(NOT missing)
    install(DIRECTORY ${dist}/ DESTINATION ${destination}
            FILES_MATCHING PATTERN "*.html" PATTERN "*.mjs" PATTERN "*.js" PATTERN "*.css"
            PATTERN "*.test.*" EXCLUDE PATTERN "test" EXCLUDE PATTERN "tests" EXCLUDE)
  elseif(YABANE_PACKAGE)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "The package needs the web study's files, and ${dist} lacks ${missing}: "
                        "build them first (./dev web), then configure again")
  else()
    list(JOIN missing ", " missing)
    install(CODE "message(STATUS \"Not installing the web study's files (${destination}): \
${dist} lacked ${missing} when this build was configured; build them (./dev web) and configure again\")")
  endif()
endfunction()
