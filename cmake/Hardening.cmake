# The hardening Debian builds its own packages with: a stack protector, checked string and
# memory functions where the optimiser can see sizes (only then: glibc warns at -O0), and a
# relocation table made read-only before the program runs.
if(UNIX AND NOT APPLE)
  add_compile_options(-fstack-protector-strong)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
