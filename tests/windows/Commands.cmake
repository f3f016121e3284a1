htmled_add_unit_test(commands_core_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/TextFileDecodingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AtomicSaveTest.cpp
    LIBS commands_core)
