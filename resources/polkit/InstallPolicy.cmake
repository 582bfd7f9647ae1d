# Runs at install time: writes TavikRestart's polkit action with exec.path naming the
# installed program, the one path for which pkexec asks with this action's message and
# lets the display through.
#   TAVIK_POLICY_SOURCE  the action as it stands in the source tree
#   TAVIK_POLICY_DIR     where it goes (DESTDIR and prefix included)
#   TAVIK_RESTART        the installed TavikRestart's absolute path (without DESTDIR)
set(escaped "${TAVIK_RESTART}")
string(REPLACE "&" "&amp;" escaped "${escaped}")
string(REPLACE "<" "&lt;" escaped "${escaped}")
string(REPLACE ">" "&gt;" escaped "${escaped}")

get_filename_component(name "${TAVIK_POLICY_SOURCE}" NAME)
file(READ "${TAVIK_POLICY_SOURCE}" policy)
string(REPLACE "\"org.freedesktop.policykit.exec.path\">TavikRestart<"
               "\"org.freedesktop.policykit.exec.path\">${escaped}<" policy "${policy}")
message(STATUS "Installing: ${TAVIK_POLICY_DIR}/${name}")
file(MAKE_DIRECTORY "${TAVIK_POLICY_DIR}")
file(WRITE "${TAVIK_POLICY_DIR}/${name}" "${policy}")
