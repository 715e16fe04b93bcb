# The update check and the about window.
#   orl_webupdate_logic  Qt Core only: the release feed's parser and RFC 822 dates
#   orl_webupdate        the feed's download (Qt Network) and the "Available Updates" dialog
#   qv_desktop           the program's update check and its about window
add_library(orl_webupdate_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/orlRfc822Date.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orlSFFeed.cpp
)
target_include_directories(orl_webupdate_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_webupdate_logic PUBLIC Qt6::Core)

add_library(orl_webupdate STATIC
  ${CMAKE_CURRENT_LIST_DIR}/orlWebUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orlSFWebUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orlWebUpdateVstDialog.cpp
)
target_include_directories(orl_webupdate PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orl_webupdate PUBLIC orl_webupdate_logic zph_ui Qt6::Network Qt6::Widgets)

add_library(qv_desktop STATIC
  ${CMAKE_CURRENT_LIST_DIR}/qvWebUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qvAbout.cpp
)
target_include_directories(qv_desktop PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(qv_desktop PUBLIC orl_webupdate qv_commandline_logic quorvel_core_logic zph_ui Qt6::Svg
  Qt6::Widgets)
# The program's own artwork, drawn for it as SVG.
qt_add_resources(qv_desktop "qv_desktop_pictures"
  PREFIX "/app"
  BASE ${CMAKE_SOURCE_DIR}/resources/app
  FILES
    ${CMAKE_SOURCE_DIR}/resources/app/quorvel.svg
    ${CMAKE_SOURCE_DIR}/resources/app/splash.svg
)

set(QUORVEL_APP_LIBS ${QUORVEL_APP_LIBS} qv_desktop PARENT_SCOPE)
