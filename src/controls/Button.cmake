# The toolbar button: a wx-free core (properties, state machine, painting geometry) that unit
# tests link without a display, and the wx control around it.
add_library(controls_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ButtonModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonPainter.cpp)
target_include_directories(controls_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(controls_core PUBLIC app_support)

list(APPEND controls_sources
    ${CMAKE_CURRENT_LIST_DIR}/tsButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphicsContextSurface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BundlePicture.cpp)
list(APPEND controls_libs controls_core)
