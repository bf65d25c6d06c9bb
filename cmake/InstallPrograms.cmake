# The workbench, installed in the component "tools": display-emulator and the programs that write
# sources for the renderer. Their target file of its own lets a project outside the tree run them
# from its build (LowLevelRenderer::font-import and so on, with COMPONENTS tools).
#
# Relocatable: the programs read no file by a path fixed at build time, and their run path is
# relative to the program ($ORIGIN), so the prefix may be moved anywhere.
include(GNUInstallDirs)
set(installed_programs display-emulator font-import font-export image-import)
file(RELATIVE_PATH programs_to_libraries /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(${installed_programs} PROPERTIES
    INSTALL_RPATH "$ORIGIN/${programs_to_libraries}")
install(TARGETS ${installed_programs} EXPORT LowLevelRendererToolsTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(EXPORT LowLevelRendererToolsTargets NAMESPACE LowLevelRenderer::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/LowLevelRenderer COMPONENT tools)
