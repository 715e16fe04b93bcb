# The widget dialogs of the project model.
#   orl_freepascal  the general items management dialog (list with Add, Edit, Delete)
#   qv_freepascal   the compile modes management dialog on it
set(_fpd ${CMAKE_CURRENT_LIST_DIR})

add_library(orl_freepascal STATIC ${_fpd}/orlBaseItemsManagementDialog.cpp)
target_include_directories(orl_freepascal PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_freepascal PUBLIC zph_ui)

add_library(qv_freepascal STATIC ${_fpd}/qvCompileModesManagementDialog.cpp)
target_link_libraries(qv_freepascal PUBLIC orl_freepascal quorvel_freepascal)
