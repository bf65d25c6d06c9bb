# The sources of the weather station's screen, the one list every build of it reads: this
# example's CMakeLists.txt, and in the renderer's tree its tests, the browser build and the
# firmware image. An icon added to the screen is a line here. The screen also draws in fonts
# that come with the renderer (imported from Debian's font packages during its build), named
# in weather_screen_fonts: each build adds their generated sources.
set(weather_screen_sources
    ${CMAKE_CURRENT_LIST_DIR}/weather_screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icons/sun_icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icons/cloud_icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icons/rain_icon.cpp)
set(weather_screen_fonts font_sans_14 font_sans_bold_56)
