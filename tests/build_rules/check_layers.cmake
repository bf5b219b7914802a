# The editor's folders are layers: a file may include from its own folder, from the folders
# below it and from platform/'s interfaces, never from a sibling or from above.
#
#   cmake -DROOT=<tree> -P check_layers.cmake
#
# Prints every include that breaks the rule and fails when there is one.
set(LAYERS
  "core"
  "screen"
  "prompt"
  "edit|files|search|window|modes|shell|print"
  "app")

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: set ROOT to the tree to check")
endif()

set(broken 0)
set(below "platform")
foreach(layer IN LISTS LAYERS)
  string(REPLACE "|" ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
        string(REGEX REPLACE "/.*$" "" top "${header}")
        if(top STREQUAL folder OR top STREQUAL header)
          continue()  # its own folder, or a header beside the file
        endif()
        list(FIND below "${top}" found)
        if(found EQUAL -1)
          file(RELATIVE_PATH shown "${ROOT}" "${source}")
          message("${shown} includes \"${header}\": ${top}/ is not below ${folder}/")
          set(broken 1)
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(APPEND below ${folders})
endforeach()

if(broken)
  message(FATAL_ERROR "the editor's folders include only the layers below them")
endif()
