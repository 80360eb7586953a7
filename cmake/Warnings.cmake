# Our own targets warn on everything; third-party headers come in as SYSTEM includes. Warnings
# stop the build only where we ask for it (scripts/test, CI and our own builds): a user's or a
# packager's newer compiler may warn where ours does not, and that must not break their build.
option(SKRIVIA_WARNINGS_AS_ERRORS "Treat compiler warnings in our own targets as errors" OFF)

function(skrivia_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${SKRIVIA_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${SKRIVIA_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()
