# The source formatter.
#   orl_formatter_logic  Qt Core only: the exact Object Pascal lexer, the formatting engine and the
#                        editor's formatter adapter
#   quorvel-format       the command-line formatter beside quorvel
set(_fmt ${CMAKE_CURRENT_LIST_DIR})

add_library(orl_formatter_logic STATIC
  ${_fmt}/orlPascalFormatLexer.cpp
  ${_fmt}/orlPascalFormatter.cpp
  ${_fmt}/orlDelforObjectPascalFormatter.cpp
)
target_include_directories(orl_formatter_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_formatter_logic PUBLIC Qt6::Core)

add_executable(quorvel-format ${CMAKE_SOURCE_DIR}/src/quorvel_format.cpp)
target_link_libraries(quorvel-format PRIVATE orl_formatter_logic quorvel_core_logic)
set_target_properties(quorvel-format PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
