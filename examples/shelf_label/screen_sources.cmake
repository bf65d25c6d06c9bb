# The sources of the shelf label's screen, the one list every build of it reads: this
# example's CMakeLists.txt, and in the renderer's tree its tests, the browser build and the
# firmware image. The screen draws in fonts that come with the renderer (imported from Debian's
# font packages during its build), named in shelf_label_fonts: each build adds their generated
# sources.
set(shelf_label_sources ${CMAKE_CURRENT_LIST_DIR}/shelf_label_screen.cpp)
set(shelf_label_fonts font_sans_14 font_bold_24 font_sans_bold_56)
