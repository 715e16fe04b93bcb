# The program's catalogues: resources/translations/quorvel_<lang>.ts, compiled to .qm by the build
# and carried in the program as resources under ":/i18n". Update them with
# scripts/update-translations.py.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
add_library(qv_translations STATIC ${CMAKE_CURRENT_LIST_DIR}/qvTranslations.cpp)
target_include_directories(qv_translations PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(qv_translations PUBLIC Qt6::Core)
file(GLOB QUORVEL_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/quorvel_*.ts)
qt_add_lrelease(qv_translations TS_FILES ${QUORVEL_TS_FILES} QM_FILES_OUTPUT_VARIABLE QUORVEL_QM_FILES)
qt_add_resources(qv_translations "qv_translations_catalogues"
  PREFIX "/i18n"
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${QUORVEL_QM_FILES})
