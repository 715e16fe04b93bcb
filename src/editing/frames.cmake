# Frames, the editors container, the code editor frame and find/replace.
set(_frames_dir ${CMAKE_CURRENT_LIST_DIR})

# Qt Core only: search, templates, comment toggling.
add_library(quorvel_editing_text STATIC
  ${_frames_dir}/orlTextSearch.cpp
  ${_frames_dir}/orlCodeTemplates.cpp
  ${_frames_dir}/orlPascalComments.cpp
)
target_include_directories(quorvel_editing_text PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quorvel_editing_text PUBLIC Qt6::Core)

# Widgets: the frame hierarchy, the editors container, the information bars, the code editor frames
# and the find and replace dialogs. The code editor frames sit on the editing engine.
add_library(quorvel_editing STATIC
  ${_frames_dir}/zphFrame.cpp
  ${_frames_dir}/orlFrame.cpp
  ${_frames_dir}/orlEditorFrame.cpp
  ${_frames_dir}/orlEditorsFrame.cpp
  ${_frames_dir}/zphInformationBar.cpp
  ${_frames_dir}/orlInformationBar.cpp
  ${_frames_dir}/orlSynEdit.cpp
  ${_frames_dir}/orlSynCodeEditorFrame.cpp
  ${_frames_dir}/zphFindDialog.cpp
  ${_frames_dir}/zphReplaceDialog.cpp
  ${_frames_dir}/qvCodeEditorFrame.cpp
)
target_include_directories(quorvel_editing PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quorvel_editing PUBLIC quorvel_editing_text quorvel_editing_engine zph_ui Qt6::Widgets
  QScintilla::QScintilla)
