htmled_add_unit_test(commands_core_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/TextFileDecodingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AtomicSaveTest.cpp
    LIBS commands_core)

htmled_add_unit_test(about_texts_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AboutTextsTest.cpp
    LIBS windows)

htmled_add_gui_test(about_window_gui_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AboutWindowGuiTest.cpp
    LIBS windows window_grab PkgConfig::GTK3)

htmled_add_gui_test(main_commands_gui_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainCommandsGuiTest.cpp
    LIBS windows PkgConfig::GTK3 TIMEOUT 180)
add_dependencies(main_commands_gui_tests toolbar_icons)
