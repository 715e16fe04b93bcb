# The option dialogs the main window opens.
#   orl_mainwindow_logic  Qt Core: delimited rows, the process environment and reference expansion
#   orl_mainwindow        the name/value rows dialogs (search path, environment variables)
#   qv_build_dialogs      Set Compiler Path and Set Run Parameters
set(_dlg ${CMAKE_CURRENT_LIST_DIR})

add_library(orl_mainwindow_logic STATIC
  ${_dlg}/orlDelimitedText.cpp
  ${_dlg}/orlEnvironment.cpp
)
target_include_directories(orl_mainwindow_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_mainwindow_logic PUBLIC Qt6::Core)

add_library(orl_mainwindow STATIC
  ${_dlg}/orlCSVEditDialog.cpp
  ${_dlg}/orlEnvironmentVariablesDialog.cpp
)
target_link_libraries(orl_mainwindow PUBLIC orl_mainwindow_logic zph_ui)

add_library(qv_build_dialogs STATIC
  ${_dlg}/qvCompilerPathDialog.cpp
  ${_dlg}/qvRunParametersDialog.cpp
)
target_link_libraries(qv_build_dialogs PUBLIC quorvel_freepascal zph_ui)

# The program links every dialog library (mainwindow is the last folder added).
set(QUORVEL_APP_LIBS ${QUORVEL_APP_LIBS} orl_mainwindow qv_build_dialogs qv_freepascal qv_editing_styles PARENT_SCOPE)
