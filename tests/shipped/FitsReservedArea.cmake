# The programs a first setup copies fit the drive's reserved area (AREA_SECTORS of 512
# bytes) with room left for its file system: each file takes whole 4 KiB clusters, and the
# tables and folders of a FAT volume take FS_BYTES.
set(area_bytes 0)
math(EXPR area_bytes "${AREA_SECTORS} * 512")
set(used ${FS_BYTES})
foreach(file ${FILES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "missing: ${file}")
  endif()
  file(SIZE ${file} bytes)
  math(EXPR clusters "(${bytes} + 4095) / 4096")
  math(EXPR used "${used} + ${clusters} * 4096")
  message(STATUS "${file}: ${bytes} bytes")
endforeach()
message(STATUS "with the file system: ${used} of ${area_bytes} bytes")
if(used GREATER area_bytes)
  message(FATAL_ERROR "the tool does not fit the reserved area: ${used} > ${area_bytes} bytes")
endif()
