# What a Windows user downloads: a zip of the programs for each bitness and, of the 32-bit
# build, the installer (an MSI made by wixl: Windows Installer itself then replaces older
# versions, repairs and removes every file it put in place). The programs in both are the
# shipped ones: copies without debug sections, and stripping a file already stripped
# leaves it as it is.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TAVIK_PACKAGE_ARCH x86)
  set(TAVIK_PACKAGE_BITS 32)
else()
  set(TAVIK_PACKAGE_ARCH x64)
  set(TAVIK_PACKAGE_BITS 64)
endif()
set(TAVIK_PACKAGE_VERSION ${PROJECT_VERSION})
set(package_name Tavik-${PROJECT_VERSION}-windows-${TAVIK_PACKAGE_ARCH})
set(package_dir ${PROJECT_BINARY_DIR}/package)
set(TAVIK_PACKAGE_STAGE ${package_dir}/${package_name})
set(TAVIK_PACKAGE_ZIP ${PROJECT_BINARY_DIR}/${package_name}.zip)

# Notepad on a Japanese Windows reads a file without a byte-order mark as Shift-JIS: the
# Japanese text carries one, and both have the system's line ends.
set(readmes "")
foreach(readme README.txt README.ja.txt)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/${readme}.in ${package_dir}/${readme}
                 @ONLY NEWLINE_STYLE CRLF)
  list(APPEND readmes ${package_dir}/${readme})
endforeach()

set(strip_commands "")
foreach(program TavikApp TavikRestart TAVIKctrl)
  list(APPEND strip_commands COMMAND ${CMAKE_STRIP} --strip-debug -o
       ${TAVIK_PACKAGE_STAGE}/$<TARGET_FILE_NAME:${program}> $<TARGET_FILE:${program}>)
endforeach()
add_custom_command(
  OUTPUT ${TAVIK_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAVIK_PACKAGE_STAGE} ${TAVIK_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIK_PACKAGE_STAGE}
  ${strip_commands}
  COMMAND ${CMAKE_COMMAND} -E copy ${readmes} ${TAVIK_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_dir}
          ${CMAKE_COMMAND} -E tar cf ${TAVIK_PACKAGE_ZIP} --format=zip ${package_name}
  DEPENDS TavikApp TavikRestart TAVIKctrl ${readmes}
  COMMENT "Packing ${package_name}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${TAVIK_PACKAGE_ZIP})

if(TAVIK_PACKAGE_BITS EQUAL 32)
  find_program(WIXL wixl REQUIRED)
  set(TAVIK_PACKAGE_WXS ${PROJECT_SOURCE_DIR}/resources/windows/Tavik.wxs)
  set(TAVIK_PACKAGE_MSI ${PROJECT_BINARY_DIR}/Tavik-${PROJECT_VERSION}.msi)
  # The first version this one does not replace: the next of the three fields Windows
  # Installer compares.
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" _ ${PROJECT_VERSION})
  math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
  set(TAVIK_PACKAGE_UPGRADE_BELOW ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch})
  add_custom_command(
    OUTPUT ${TAVIK_PACKAGE_MSI}
    # wixl takes the files from the folder it runs in.
    COMMAND ${CMAKE_COMMAND} -E chdir ${TAVIK_PACKAGE_STAGE}
            ${WIXL} -a x86 -D Version=${PROJECT_VERSION}
            -D UpgradeBelow=${TAVIK_PACKAGE_UPGRADE_BELOW} -o ${TAVIK_PACKAGE_MSI}
            ${TAVIK_PACKAGE_WXS}
    DEPENDS ${TAVIK_PACKAGE_ZIP} ${TAVIK_PACKAGE_WXS}
    COMMENT "Making the installer Tavik-${PROJECT_VERSION}.msi"
    VERBATIM)
  add_custom_target(windows_msi ALL DEPENDS ${TAVIK_PACKAGE_MSI})
  # Without the order, a parallel make runs the zip's command in both targets at once.
  add_dependencies(windows_msi windows_zip)
endif()
