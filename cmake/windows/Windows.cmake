# The Windows build (MinGW-w64): what it takes from Debian, how its tests run under Wine,
# and which folders it has.

# The folders the Windows build has. Those left out are about Linux itself:
#   tests/wx       the wx windows
#   tests/desktop  the desktop entry and its icons
#   tests/install  cmake --install and the Debian package
#   fuzz           libFuzzer, a clang feature
#   tests/soak     writers ended by POSIX signals (tests/device's kill test runs under Wine)
#   tests/restart  TavikRestart as root and through pkexec (tests/system/windows runs the
#                  Windows restart road)
set(TAVIK_WINDOWS_FOLDERS
    device device/emulator device/library system text resources framework messages
    auth settings app restart tools bench
    tests tests/text tests/resources tests/framework tests/app tests/layers tests/device tests/support
    tests/system tests/auth tests/auth_dialogs tests/areas tests/settings tests/apply tests/matrix
    tests/secrets tests/tools tests/win32 tests/standin tests/windows)

# The architecture a manifest names, for the common controls of the program's own kind.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TAVIK_MANIFEST_ARCH x86)
else()
  set(TAVIK_MANIFEST_ARCH amd64)
endif()

# Header-only libraries from Debian, offered without the rest of /usr/include (whose C
# headers would shadow MinGW's).
function(tavik_linux_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/linux-headers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK /usr/include/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()
tavik_linux_headers(nlohmann_json::nlohmann_json nlohmann)
tavik_linux_headers(CLI11::CLI11 CLI)

if(TAVIK_TESTS)
  # GoogleTest from the sources Debian ships (package googletest).
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # Every test runs under Wine in the build's own prefix; discovery waits for ctest, so
  # building never starts Wine.
  set(TAVIK_WINE ${PROJECT_SOURCE_DIR}/cmake/windows/wine.sh)
  set(TAVIK_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_WINE} ${TAVIK_WINE_PREFIX} run)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

  # wine.sh's status for a program this machine cannot run (a 32-bit one without Wine's
  # 32-bit loader): ctest reports the test as not run. Such a machine cannot list a test
  # program's tests either, so each program then stands for its tests.
  set(TAVIK_WINE_NOT_RUN 77)
  set(TAVIK_WINE_RUNS TRUE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    execute_process(COMMAND ${TAVIK_WINE} ${TAVIK_WINE_PREFIX} x86
                    RESULT_VARIABLE status ERROR_VARIABLE reason ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
      set(TAVIK_WINE_RUNS FALSE)
      message(NOTICE "${reason}")
    endif()
  endif()
endif()

# TARGET, a DLL, exports the names DEF lists, undecorated, and nothing else; what links it
# uses the import library made from DEF. On 32-bit Windows the names in DEF carry their
# stdcall argument bytes (NAME@N): the DLL's own symbols are decorated so, the exports are
# not (--kill-at), and the import library maps each caller's NAME@N to the export NAME,
# which ld's own import library would not.
function(tavik_dll_exports target def)
  get_filename_component(name ${def} NAME)
  set(build_def ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(READ ${def} text)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
  endif()
  if(EXISTS ${build_def})
    file(READ ${build_def} previous)
  endif()
  if(NOT text STREQUAL previous)
    file(WRITE ${build_def} "${text}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})

  set_target_properties(${target} PROPERTIES PREFIX "" LINK_DEPENDS ${build_def})
  target_link_options(${target} PRIVATE ${build_def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${build_def}
            --dllname $<TARGET_FILE_NAME:${target}> --output-lib $<TARGET_LINKER_FILE:${target}>
    VERBATIM)
endfunction()
