# The wxWidgets toolkit of the real windows. Without it the programs still build and run
# with the script backend, so a machine without a display stack can build and test.
# The sanitizer presets keep it on: the real windows pass ASan, UBSan and TSan once the
# reports from inside GLib, GTK and fontconfig are suppressed (tests/wx/*.supp).
find_package(wxWidgets 3.2 QUIET COMPONENTS core base)
option(TAVIK_WX "Build the wxWidgets backend (real windows)" ${wxWidgets_FOUND})
if(TAVIK_WX AND NOT wxWidgets_FOUND)
  message(FATAL_ERROR "TAVIK_WX is on but wxWidgets 3.2 was not found (apt-get install libwxgtk3.2-dev)")
endif()

if(TAVIK_WX)
  # The toolkit's headers are not ours to fix: SYSTEM keeps their warnings out of -Werror.
  add_library(tavik_wx_toolkit INTERFACE)
  target_include_directories(tavik_wx_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(tavik_wx_toolkit INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(tavik_wx_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(tavik_wx_toolkit INTERFACE ${wxWidgets_LIBRARIES})
endif()
