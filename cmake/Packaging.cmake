# The Debian package: `cpack -G DEB` in the build folder. Its Depends come from the
# libraries the programs link (dpkg-shlibdeps), so a fresh Debian 12 needs nothing more
# than `apt-get install ./tavikapp_*.deb`.
set(CPACK_PACKAGE_NAME tavikapp)
set(CPACK_PACKAGE_VENDOR "TavikApp")
set(CPACK_PACKAGE_CONTACT "TavikApp developers <tavikapp@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Utility for Tavik USB secure drives")
set(CPACK_PACKAGE_DESCRIPTION
    "TavikApp finds Tavik USB secure drives, unlocks them, sets up new ones, changes \
their settings, clears them and sets their clock. With it come TavikRestart, the \
device-control library libTAVIKctrl.so and tavik-bay, which manages emulated drives.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Install scripts see the real prefix (/usr) and stage under DESTDIR, so the paths they
# write into files (the menu entry's Exec) are those of the installed system.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps follows the programs' RUNPATH to libTAVIKctrl.so in the package itself,
# so only the system's libraries become dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# TavikRestart asks for administrator rights through pkexec; Japanese needs a CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pkexec")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-vlgothic")

include(CPack)
