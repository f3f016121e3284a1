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

# Not a test: draws every state of the button into a PNG for a person to look at.
add_executable(button_gallery
    ${CMAKE_CURRENT_LIST_DIR}/ButtonGallery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonScreen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EventWait.cpp)
target_include_directories(button_gallery PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(button_gallery PRIVATE controls PkgConfig::GTK3)
