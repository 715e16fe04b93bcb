# Running the built program (Qt Core only): run parameters split into words, the terminal emulator
# for console programs, the detached start.
set(_run ${CMAKE_CURRENT_LIST_DIR})
add_library(orl_run_logic STATIC
  ${_run}/orlShellWords.cpp
  ${_run}/orlProgramRunner.cpp
)
target_include_directories(orl_run_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_run_logic PUBLIC quorvel_core_logic Qt6::Core)
