# The WebKitGTK engine behind BrowserEngine.h. The toolkit and the engine stay inside: the
# components know only the control's class and its ids (WebBrowserClass.h, WebBrowserIds.h),
# which name neither. Whatever includes the engine's own headers (browser/webkit) links the
# two itself.
target_sources(platform_browser PRIVATE
  webkit/EngineFiles.cpp
  webkit/Sandbox.cpp
  webkit/StreamInputStream.cpp
  webkit/WebKitEngine.cpp
  webkit/WebProcessMemory.cpp)
target_link_libraries(platform_browser PRIVATE platform_glibptr platform_gtkhandle
                      PkgConfig::GTKMM PkgConfig::WEBKIT)
