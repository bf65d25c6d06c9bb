# The layers' include rules, checked on every build: a library includes headers of its own layer
# and of the layers below it, never of one above, and the window libraries only in the desktop.
#
#   renderer/              the C++ standard library alone
#   emulator/*.h           the app's interface: the renderer
#   emulator/core/         the interface; no pictures, no desktop, no SFML, X11 or file formats
#   emulator/pictures/     the interface, libspng and zlib; no core, no desktop, no SFML or X11
#   emulator/desktop/      everything below it; SFML, X11 and giflib live here; no app, no tool
#   web/                   the core, never the pictures or the desktop
#   tools/                 the pictures; never the core, the desktop or a window
#
# cmake -DROOT=<source tree> -P LayerCheck.cmake fails, naming every include that breaks a rule.
if(NOT ROOT)
    message(FATAL_ERROR "LayerCheck.cmake needs -DROOT=<source tree>")
endif()

set(window_libraries "^SFML/Window|^SFML/Graphics\\.hpp|^SFML/Graphics/Render|^X11/|^GL/")
set(any_sfml "^SFML/|^X11/|^GL/")
# folder (relative to ROOT), glob, and the includes it must not have
set(rules
    "renderer|*|^emulator/|^tools/|^web/|^apps/|${any_sfml}"
    "emulator|*.h|^emulator/core/|^emulator/pictures/|^emulator/desktop/|${any_sfml}"
    "emulator/core|*|^emulator/pictures/|^emulator/desktop/|^tools/|^web/|^apps/|${any_sfml}|^gif_lib\\.h|^spng\\.h|^zlib\\.h"
    "emulator/pictures|*|^emulator/core/|^emulator/desktop/|^tools/|^web/|^apps/|${any_sfml}|^gif_lib\\.h"
    "emulator/desktop|*|^tools/|^web/|^apps/|^host/"
    "web|*|^emulator/pictures/|^emulator/desktop/|^tools/|${any_sfml}"
    "tools|*|^emulator/core/|^emulator/desktop/|${window_libraries}")

set(broken "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 pattern)
    list(REMOVE_AT parts 0 1)
    string(REPLACE ";" "|" forbidden "${parts}")
    if(pattern STREQUAL "*")
        file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    else()
        file(GLOB sources "${ROOT}/${folder}/${pattern}")
    endif()
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header
                "${line}")
            if(header MATCHES "${forbidden}")
                file(RELATIVE_PATH shown "${ROOT}" "${source}")
                string(APPEND broken "\n  ${shown} includes ${header} (${folder}/ must not)")
            endif()
        endforeach()
    endforeach()
endforeach()
if(broken)
    message(FATAL_ERROR "a layer includes a header above it:${broken}")
endif()
