htmled_add_unit_test(button_core_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ButtonModelTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonPainterTest.cpp
    LIBS controls_core)

htmled_add_gui_test(button_gui_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ButtonGuiTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonScreen.cpp
    LIBS controls PkgConfig::GTK3)
