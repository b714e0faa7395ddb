# The GTK backend: the toolkit stays behind the component headers; only the backend's own
# (vcl/gtk) name it, and whatever includes those links the toolkit itself.
target_sources(platform_vcl PRIVATE
  gtk/ButtonWindow.cpp
  gtk/Dialogs.cpp
  gtk/FormWindow.cpp
  gtk/GtkControl.cpp
  gtk/MemoWindow.cpp
  gtk/OleSiteWindow.cpp
  gtk/Process.cpp
  gtk/Resources.cpp
  gtk/Screen.cpp
  gtk/ScrollingClient.cpp
  gtk/TextBuffer.cpp
  gtk/Toolkit.cpp)
target_link_libraries(platform_vcl PRIVATE platform_glibptr platform_gtkhandle PkgConfig::GTKMM
                      PkgConfig::FONTCONFIG PkgConfig::PANGOFC)

# platform_add_resources(target NAME=file ...)
# Compiles the files into the target as named resources, which Platform::FindResourceData
# finds by NAME (a GResource under /resources, each file under its NAME as alias).
function(platform_add_resources target)
  platform_resource_pairs(names files ${ARGN})
  set(entries "")
  foreach(name file IN ZIP_LISTS names files)
    string(APPEND entries "    <file alias=\"${name}\">${file}</file>\n")
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(xml ${dir}/resources.gresource.xml)
  set(source ${dir}/resources.c)
  file(MAKE_DIRECTORY ${dir})
  file(GENERATE OUTPUT ${xml} CONTENT
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<gresources>
  <gresource prefix=\"/resources\">
${entries}  </gresource>
</gresources>
")
  string(MAKE_C_IDENTIFIER "${target}_resources" cname)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${GLIB_COMPILE_RESOURCES} --generate-source --c-name ${cname} --target=${source}
            --sourcedir=/ ${xml}
    DEPENDS ${xml} ${files}
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  # The generated data is one long string literal, which pedantic C compilers flag.
  # Only the generated file sees GLib's headers; the target's own sources stay as they were.
  set_source_files_properties(${source} PROPERTIES
    COMPILE_OPTIONS "-Wno-pedantic;-Wno-overlength-strings"
    INCLUDE_DIRECTORIES "${GIO_INCLUDE_DIRS}")
  target_sources(${target} PRIVATE ${source})
endfunction()
