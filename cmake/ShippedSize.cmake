# Says how large a shipped program is, after it has been linked and stripped.
file(SIZE ${FILE} bytes)
math(EXPR kib "(${bytes} + 1023) / 1024")
get_filename_component(name ${FILE} NAME)
message(STATUS "${name}: ${bytes} bytes (${kib} KiB) as shipped")
