# Fails naming every line of a source file in DIR that includes a Qt header or a part of the
# toolkit's Qt layer, or asks for Qt's meta-object compiler: the windows and the toolkit's
# shared code speak only standard C++. Folders below DIR are read too unless TOP_ONLY is set.
#   cmake -DDIR=app -P CheckNoQtInclude.cmake
#   cmake -DDIR=toolkit -DTOP_ONLY=ON -P CheckNoQtInclude.cmake
if(TOP_ONLY)
  file(GLOB sources "${DIR}/*.h" "${DIR}/*.cpp")
else()
  file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q|qt/)|Q_OBJECT|[ \t]slots[ \t]*:")
  foreach(line IN LISTS lines)
    string(APPEND found "${source}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Qt in platform-free code:\n${found}")
endif()
message(STATUS "no Qt in ${DIR}")
