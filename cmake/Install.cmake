# Where `cmake --install` and the Debian package put the programs.
#
# TavikApp, libTAVIKctrl.so and TavikRestart stay together in one private folder: the
# programs find the library there through RUNPATH $ORIGIN, TavikApp starts TavikRestart
# from its own folder, and a first setup copies all three from there onto the drive.
# bin/ holds only a link to TavikApp; the kernel resolves it, so the program still sees
# the private folder as its own. tavik-bay needs nothing beside it.
include(GNUInstallDirs)

set(TAVIK_INSTALL_TOOLDIR ${CMAKE_INSTALL_LIBDIR}/tavik)

install(TARGETS TavikApp TavikRestart RUNTIME DESTINATION ${TAVIK_INSTALL_TOOLDIR})
install(TARGETS TAVIKctrl LIBRARY DESTINATION ${TAVIK_INSTALL_TOOLDIR})
install(TARGETS tavik-bay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# It loads no library of ours: no search path of its own in bin/.
set_target_properties(tavik-bay PROPERTIES INSTALL_RPATH "")

# A relative link, so that the tree can be moved or staged under DESTDIR as a whole.
file(RELATIVE_PATH tavik_app_link_target ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/tavik/TavikApp)
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
  set(tavik_bindir_at_install "${CMAKE_INSTALL_BINDIR}")
else()
  set(tavik_bindir_at_install "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
install(
  CODE "set(bindir \"\$ENV{DESTDIR}${tavik_bindir_at_install}\")
        message(STATUS \"Installing: \${bindir}/TavikApp\")
        file(MAKE_DIRECTORY \"\${bindir}\")
        file(REMOVE \"\${bindir}/TavikApp\")
        file(CREATE_LINK \"${tavik_app_link_target}\" \"\${bindir}/TavikApp\" SYMBOLIC)")
