# The hyperlink label.
list(APPEND controls_sources ${CMAKE_CURRENT_LIST_DIR}/LinkLabel.cpp)
