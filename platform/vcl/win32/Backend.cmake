# The Win32 backend: the system's own windows, controls, message boxes and resources.
target_sources(platform_vcl PRIVATE
  win32/ApplicationWindow.cpp
  win32/ButtonWindow.cpp
  win32/Dialogs.cpp
  win32/FormWindow.cpp
  win32/MemoWindow.cpp
  win32/OleSiteWindow.cpp
  win32/Process.cpp
  win32/Resources.cpp
  win32/Screen.cpp
  win32/ScrollingClient.cpp
  win32/Toolkit.cpp
  win32/Win32Control.cpp)
target_link_libraries(platform_vcl PRIVATE user32 gdi32 comctl32)

# A program that links the process entry is a windowed program: no console comes up with it.
target_link_options(platform_vcl_main INTERFACE -mwindows)

# The program declares itself aware of the desktop's pixels per inch, and asks for the common
# controls of version 6, in its manifest.
target_sources(platform_vcl_main PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Program.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/Program.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/Program.manifest)

# platform_add_resources(target NAME=file ...)
# Compiles the files into the target as named resources: an .ico as an icon, anything else as
# RCDATA, which Platform::FindResourceData finds by NAME.
function(platform_add_resources target)
  platform_resource_pairs(names files ${ARGN})
  set(lines "")
  foreach(name file IN ZIP_LISTS names files)
    if(file MATCHES "\\.ico$")
      string(APPEND lines "${name} ICON \"${file}\"\n")
    else()
      string(APPEND lines "${name} RCDATA \"${file}\"\n")
    endif()
  endforeach()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/resources.rc)
  file(GENERATE OUTPUT ${rc} CONTENT "${lines}")
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${files})
  target_sources(${target} PRIVATE ${rc})
endfunction()
