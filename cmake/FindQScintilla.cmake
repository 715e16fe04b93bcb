# QScintilla for Qt 6 ships no CMake package on Debian; find its header and library next to Qt's.
include(FindPackageHandleStandardArgs)
find_path(QScintilla_INCLUDE_DIR Qsci/qsciscintilla.h
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}")
find_library(QScintilla_LIBRARY NAMES qscintilla2_qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS}")
find_package_handle_standard_args(QScintilla REQUIRED_VARS QScintilla_LIBRARY QScintilla_INCLUDE_DIR)
if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QScintilla_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QScintilla_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL
    INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
endif()
