# Writes a header that holds one window description as the EmbeddedForm <NAME>Form, its bytes
# as escapes, so that no character of the description can end the literal early.
#   cmake -DINPUT=Unit1.form -DOUTPUT=Unit1.form.h -DNAME=Unit1 -P EmbedForm.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
get_filename_component(fileName "${INPUT}" NAME)

set(body "")
set(lineLength 128) # 32 bytes a line
foreach(start RANGE 0 ${hexLength} ${lineLength})
  if(start LESS hexLength)
    string(SUBSTRING "${hex}" ${start} ${lineLength} piece)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
    string(APPEND body "    \"${piece}\"\n")
  endif()
endforeach()
if(body STREQUAL "")
  set(body "    \"\"\n")
endif()

file(WRITE "${OUTPUT}.new"
  "#pragma once\n"
  "// Made by the build from ${fileName}: change that file, not this one.\n"
  "#include \"EmbeddedForm.h\"\n\n"
  "inline constexpr EmbeddedForm ${NAME}Form{\"${fileName}\", std::string_view(\n"
  "${body}    , ${size})};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
