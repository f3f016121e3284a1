# The main window's toolbar commands, their platform services and the About window.
list(APPEND windows_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/MainCommands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WxWindowServices.cpp)
