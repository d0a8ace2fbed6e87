# cmake -DPROGRAM=... -DSUBCOMMANDS=a,b -DOUTPUT=... -P subcommand_help.cmake
# Writes a help2man include file with one section per subcommand that holds
# the subcommand's --help as it stands, line for line.
set(include "")
string(REPLACE "," ";" SUBCOMMANDS "${SUBCOMMANDS}")
foreach(subcommand IN LISTS SUBCOMMANDS)
  execute_process(COMMAND ${PROGRAM} ${subcommand} --help
                  OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${subcommand} --help failed: ${status}")
  endif()
  # As roff text: a backslash printed as such, no line read as a request.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(TOUPPER "${subcommand}" name)
  string(APPEND include "[COMMAND ${name}]\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${include}")
