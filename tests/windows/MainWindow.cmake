# The main window: anchoring logic without a display, the window itself under Xvfb, once in
# the light appearance and once forced dark through the GTK theme.
htmled_add_unit_test(anchor_layout_tests SOURCES AnchorLayoutTest.cpp LIBS windows)

add_library(window_grab STATIC WindowGrab.cpp)
target_include_directories(window_grab PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(window_grab PUBLIC ${wxWidgets_LIBRARIES} PkgConfig::GTK3)

htmled_add_gui_test(main_window_gui_tests SOURCES MainWindowGuiTest.cpp
    LIBS windows window_grab TIMEOUT 180)
add_dependencies(main_window_gui_tests toolbar_icons)
add_test(NAME main_window_gui_tests_dark COMMAND main_window_gui_tests)
set_tests_properties(main_window_gui_tests_dark PROPERTIES LABELS gui RUN_SERIAL TRUE
    TIMEOUT 180 ENVIRONMENT GTK_THEME=Adwaita:dark)
