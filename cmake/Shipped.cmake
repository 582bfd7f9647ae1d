# The three programs a first setup copies onto a drive's 20 MiB reserved area are built as
# they ship: their debug information moves to NAME.debug beside them (found again through
# the debug link), so bin/, the install and the package all hold the small files.
# The symbol tables stay: they are small, and the 32-bit interface is read from them.
function(tavik_shipped target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE_NAME:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -P
            ${PROJECT_SOURCE_DIR}/cmake/ShippedSize.cmake
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
