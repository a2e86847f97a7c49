# Makes a manual page from a program's --help and --version with help2man, then gives the command
# list and the exit statuses sections of their own (help2man leaves them inside OPTIONS).
#   cmake -DHELP2MAN=help2man -DPROGRAM=parvell-cli -DNAME="..." -DINCLUDE=parvell-cli.h2m
#         -DEPOCH=seconds -DOUTPUT=parvell-cli.1 -P man.cmake
# EPOCH dates the page (the release date), so that the page stays the same from build to build.
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${NAME}" "--include=${INCLUDE}"
          "--output=${OUTPUT}.tmp" "${PROGRAM}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM} failed: ${status}")
endif()
file(READ "${OUTPUT}.tmp" page)
string(REPLACE "\n.SS \"Commands:\"\n" "\n.SH COMMANDS\n" page "${page}")
string(REPLACE "\n.PP\nExit status: " "\n.SH \"EXIT STATUS\"\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
file(REMOVE "${OUTPUT}.tmp")
