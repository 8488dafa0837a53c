# Qt 6.8 and later no longer bring in their plugins' targets with the module
# (QT_SKIP_AUTO_PLUGIN_INCLUSION defaults to ON): asks for a platform
# plugin's target, Qt6::<name>, where the module has not brought it.
function(renvik_find_qt_plugin name)
  if(NOT TARGET Qt6::${name})
    find_package(Qt6${name} CONFIG REQUIRED PATHS ${Qt6Gui_DIR} NO_DEFAULT_PATH)
  endif()
endfunction()
