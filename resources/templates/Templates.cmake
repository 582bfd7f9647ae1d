# The dialog templates compiled in, one file TemplateN.cpp each: read by resources/ and by
# the programs that write them as Windows resources (resources/generator/).
set(tavik_template_sources
  Template100.cpp
  Template102.cpp
  Template129.cpp
  Template131.cpp
  Template132.cpp
  Template135.cpp
  Template136.cpp
  Template137.cpp
  Template138.cpp
  Template139.cpp
  Template140.cpp)
list(TRANSFORM tavik_template_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
