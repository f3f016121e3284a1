htmled_add_gui_test(link_label_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkLabelTest.cpp
    LIBS controls)
