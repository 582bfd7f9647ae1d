# Runs at install time: writes the menu entry with Exec naming the installed TavikApp, so
# that it starts from any prefix, also one that is not on PATH.
#   TAVIK_DESKTOP_SOURCE  the entry as it stands in the source tree
#   TAVIK_DESKTOP_DIR     where it goes (DESTDIR and prefix included)
#   TAVIK_PROGRAM         the installed program's absolute path (without DESTDIR)

# Inside the entry's double quotes the shell's special characters take a backslash, and
# the entry's own string escapes then double every backslash; % stands for a field code.
set(quoted "${TAVIK_PROGRAM}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
if(NOT quoted STREQUAL TAVIK_PROGRAM OR TAVIK_PROGRAM MATCHES "[ \t\n'<>~|&;*?#()]")
  set(quoted "\"${quoted}\"")
endif()

file(READ "${TAVIK_DESKTOP_SOURCE}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${quoted}" entry "${entry}")
message(STATUS "Installing: ${TAVIK_DESKTOP_DIR}/TavikApp.desktop")
file(MAKE_DIRECTORY "${TAVIK_DESKTOP_DIR}")
file(WRITE "${TAVIK_DESKTOP_DIR}/TavikApp.desktop" "${entry}")
