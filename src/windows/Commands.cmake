# The main window's toolbar commands, their platform services and the About window.
# commands_core is the toolkit-free part: reading text files and saving files safely.
if(NOT TARGET PkgConfig::HTMLED_GLIB)
    pkg_check_modules(HTMLED_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
endif()
add_library(commands_core STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/TextFileDecoding.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AtomicSave.cpp)
target_include_directories(commands_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(commands_core PRIVATE PkgConfig::HTMLED_GLIB)

list(APPEND windows_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/MainCommands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WxWindowServices.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AboutTexts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Window_About.cpp)
list(APPEND windows_libs commands_core controls editor app_version PkgConfig::GTK3)
