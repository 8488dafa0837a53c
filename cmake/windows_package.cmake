# The Windows packages: a per-user NSIS installer and a portable zip, both
# holding the install folder as it is (renvik.exe, its DLLs, plugin, fonts
# and notices). `cpack` in the build directory makes both.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME renvik-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Renvik)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Renvik)
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)  # the zip unpacks into one folder
set(CPACK_RESOURCE_FILE_LICENSE ${renvik_notices_dir}/licence-page.txt)

# Our own template (cmake/nsis/NSIS.template.in): per user, one Start-menu
# entry, and an installed copy replaced rather than joined.
list(PREPEND CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
# A 64-bit installer (the default 32-bit one does nothing under a
# 64-bit-only Wine), run without administrator rights.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nRequestExecutionLevel user")
set(CPACK_NSIS_PACKAGE_NAME "Renvik ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME Renvik)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/windows/renvik.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/windows/renvik.ico)
# Read by our template; CPack passes on only CPACK_ names.
set(CPACK_RENVIK_EXE renvik.exe)
set(CPACK_RENVIK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
