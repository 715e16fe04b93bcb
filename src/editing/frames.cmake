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
