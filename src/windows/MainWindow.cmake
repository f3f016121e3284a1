# The main window: layout, strips, toolbar pictures and anchoring.
list(APPEND windows_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/Window_Main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ToolbarIcons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AnchorLayout.cpp)
list(APPEND windows_libs editor controls app_version app_menu)
