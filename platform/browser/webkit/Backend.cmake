# The WebKitGTK engine behind BrowserEngine.h. The toolkit and the engine stay inside: the
# components know only the control's class and its ids (WebBrowserClass.h, WebBrowserIds.h),
# which name neither. Whatever includes the engine's own headers (browser/webkit) links the
# two itself.
target_sources(platform_browser PRIVATE
  webkit/Downloads.cpp
  webkit/EngineFiles.cpp
  webkit/PageMessageParameters.cpp
  webkit/PageWindows.cpp
  webkit/PaneTools.cpp
  webkit/PermissionRequests.cpp
  webkit/Sandbox.cpp
  webkit/ScriptDialogs.cpp
  webkit/StandardError.cpp
  webkit/StreamInputStream.cpp
  webkit/ViewWindow.cpp
  webkit/WebExtensions.cpp
  webkit/WebKitEngine.cpp
  webkit/WebProcessMemory.cpp)
target_link_libraries(platform_browser PRIVATE platform_glibptr platform_gtkhandle
                      PkgConfig::GTKMM PkgConfig::WEBKIT)

# The program's extension of the engine's web process (webkit/extension/), a module that the
# engine loads into each web process from the folder the program names. WebKit loads every
# module in that folder, so the folder holds this one alone: platform/browser/web-extensions/
# in the build tree, <libdir>/htmlmemo/web-extensions/ installed.
pkg_check_modules(WEBKIT_EXTENSION REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1)
set(extension_folder ${CMAKE_INSTALL_LIBDIR}/htmlmemo/web-extensions)
set(built_extensions ${CMAKE_CURRENT_BINARY_DIR}/web-extensions)

add_library(platform_page_messages MODULE webkit/extension/PageMessagesExtension.cpp
                                          webkit/extension/ConsoleHook.cpp
                                          webkit/PageMessageParameters.cpp MessageRelay.cpp)
set_target_properties(platform_page_messages PROPERTIES
  OUTPUT_NAME page-messages PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${built_extensions}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(platform_page_messages PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/include)
target_link_libraries(platform_page_messages PRIVATE platform_glibptr PkgConfig::WEBKIT_EXTENSION)
# The engine's web process is no sanitized program: a sanitized module can't be loaded into it.
target_compile_options(platform_page_messages PRIVATE -fno-sanitize=all)
target_link_options(platform_page_messages PRIVATE -fno-sanitize=all)
install(TARGETS platform_page_messages LIBRARY DESTINATION ${extension_folder})

# What the engine needs to find the module (ExtensionFolder.h): the build folder and the
# module's folder in it, and the installed folder as seen from the installed program's.
file(RELATIVE_PATH extension_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/htmlmemo/web-extensions)
set_source_files_properties(webkit/WebExtensions.cpp PROPERTIES COMPILE_DEFINITIONS
  "EXTENSION_BUILD_FOLDER=\"${PROJECT_BINARY_DIR}\";EXTENSION_BUILT_FOLDER=\"${built_extensions}\";EXTENSION_FROM_PROGRAM=\"${extension_from_program}\";EXTENSION_FILE=\"$<TARGET_FILE_NAME:platform_page_messages>\"")
add_dependencies(platform_browser platform_page_messages)
