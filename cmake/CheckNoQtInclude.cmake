# Fails naming every line of a source file in DIR that includes a Qt header or a part of the
# toolkit's Qt layer, or asks for Qt's meta-object compiler: the windows and the toolkit's
# shared code speak only standard C++. Folders below DIR are read too unless TOP_ONLY is set.
# With TOOLKIT_ONLY set, an include of the layers below the toolkit (text/, edit/) fails too:
# the windows speak to the components alone. With NO_WINDOWS_H set, so does an include of
# windows.h, but in the files named in SYSTEM_FILES (names apart by commas), which hold a layer's
# system calls.
#   cmake -DDIR=app -DTOOLKIT_ONLY=ON -P CheckNoQtInclude.cmake
#   cmake -DDIR=toolkit -DTOP_ONLY=ON -P CheckNoQtInclude.cmake
#   cmake -DDIR=edit -DNO_WINDOWS_H=ON -P CheckNoQtInclude.cmake
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
if(TOP_ONLY)
  file(GLOB sources "${DIR}/*.h" "${DIR}/*.cpp")
else()
  file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
endif()
set(refused "^[ \t]*#[ \t]*include[ \t]*[<\"](Q|qt/)|Q_OBJECT|[ \t]slots[ \t]*:")
if(TOOLKIT_ONLY)
  string(APPEND refused "|^[ \t]*#[ \t]*include[ \t]*[<\"](text|edit)/")
endif()
string(REPLACE "," ";" SYSTEM_FILES "${SYSTEM_FILES}")
set(windows_h "^[ \t]*#[ \t]*include[ \t]*[<\"][Ww]indows\\.h")
set(found "")
foreach(source IN LISTS sources)
  set(refused_here "${refused}")
  get_filename_component(name "${source}" NAME)
  if(NO_WINDOWS_H AND NOT name IN_LIST SYSTEM_FILES)
    string(APPEND refused_here "|${windows_h}")
  endif()
  file(STRINGS "${source}" lines REGEX "${refused_here}")
  foreach(line IN LISTS lines)
    string(APPEND found "${source}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Qt, windows.h or a layer below the toolkit, in code that may not reach it:\n${found}")
endif()
message(STATUS "no Qt in ${DIR}")
