# The style dialogs.
#   orl_editing_styles  the style edit dialog (colours of one style file, with pickers)
#   qv_editing_styles   the styles management dialog (list, add, edit, delete)
set(_sd ${CMAKE_CURRENT_LIST_DIR})

add_library(orl_editing_styles STATIC ${_sd}/orlSynCodeEditorStylesPasDialog.cpp)
target_include_directories(orl_editing_styles PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_editing_styles PUBLIC quorvel_editing_logic zph_ui)

add_library(qv_editing_styles STATIC ${_sd}/qvCodeEditorStylesDialog.cpp)
target_link_libraries(qv_editing_styles PUBLIC orl_editing_styles orl_freepascal quorvel_core_logic)
