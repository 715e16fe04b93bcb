# The editing engine.
#   quorvel_editing_logic   Qt Core + zlib: text file encodings, style files and the styles collection,
#                           the line difference, the FreePascal tokenizer
#   quorvel_editing_engine  widgets: the QScintilla lexer, styles applied to editors, ruler, difference view
set(_ed ${CMAKE_CURRENT_LIST_DIR})

add_library(quorvel_editing_logic STATIC
  ${_ed}/orlTextFileEncoding.cpp
  ${_ed}/orlPascalTokenizer.cpp
  ${_ed}/orlDiff.cpp
  ${_ed}/orlSynCodeEditorStyle.cpp
  ${_ed}/orlCodeEditorStyles.cpp
  ${_ed}/orlSynCodeEditorStylesPas.cpp
)
target_include_directories(quorvel_editing_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quorvel_editing_logic PUBLIC quorvel_core_logic Qt6::Core ZLIB::ZLIB)

add_library(quorvel_editing_engine STATIC
  ${_ed}/orlFreePascalLexer.cpp
  ${_ed}/orlSynCodeEditorStylePas.cpp
  ${_ed}/orlRsRuler.cpp
  ${_ed}/orlSynRsRuler.cpp
  ${_ed}/orlDiffView.cpp
)
target_include_directories(quorvel_editing_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quorvel_editing_engine PUBLIC quorvel_editing_logic Qt6::Widgets QScintilla::QScintilla)
