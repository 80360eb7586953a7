# Fails naming every line of a source file under DIR that includes a Qt header or a part of
# the toolkit's Qt layer, or asks for Qt's meta-object compiler: the windows speak only to the
# toolkit's platform-free interface.
#   cmake -DDIR=app -P CheckNoQtInclude.cmake
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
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
