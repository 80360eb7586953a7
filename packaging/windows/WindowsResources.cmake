# skrivia_windows_resources(target): makes the Windows program of `target` what a Windows user
# expects of one file: its icon (made from packaging/skrivia.xpm), its version on Explorer's
# Details tab and its manifest compiled in as resources; a GUI program that opens no console
# window; linked statically, so that it needs no DLL beside it. Needs the RC language enabled.
# The four numbers of the binary version: "2.00" is 2.0.0.0.
function(skrivia_version_numbers out_var)
  string(REPLACE "." ";" numbers "${PROJECT_VERSION}.0.0.0")
  list(SUBLIST numbers 0 4 numbers)
  list(TRANSFORM numbers REPLACE "^0+([0-9])" "\\1")
  set(${out_var} ${numbers} PARENT_SCOPE)
endfunction()

function(skrivia_windows_resources target)
  set(windows_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  cmake_path(GET windows_dir PARENT_PATH packaging_dir)
  cmake_path(GET packaging_dir PARENT_PATH top_dir)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  find_program(SKRIVIA_PYTHON NAMES python3 REQUIRED)

  # Made at build time, so that a changed XPM or icon writer makes a new icon and, through the
  # OBJECT_DEPENDS below, a new resource object.
  set(icon ${out}/skrivia.ico)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${SKRIVIA_PYTHON} ${windows_dir}/make-icon ${packaging_dir}/skrivia.xpm ${icon}
    DEPENDS ${windows_dir}/make-icon ${packaging_dir}/skrivia.xpm
    COMMENT "Making the Windows icon skrivia.ico from skrivia.xpm"
    VERBATIM)

  skrivia_version_numbers(numbers)
  list(JOIN numbers "," SKRIVIA_RC_VERSION_NUMBERS)
  list(JOIN numbers "." SKRIVIA_MANIFEST_VERSION)

  # The copyright line is LICENSE's own, so that the two never drift apart.
  file(STRINGS ${top_dir}/LICENSE SKRIVIA_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${top_dir}/LICENSE)

  set(manifest ${out}/skrivia.manifest)
  set(script ${out}/skrivia.rc)
  set(SKRIVIA_RC_ICON ${icon})
  set(SKRIVIA_RC_MANIFEST ${manifest})
  configure_file(${windows_dir}/skrivia.manifest.in ${manifest} @ONLY)
  configure_file(${windows_dir}/skrivia.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
  # The resource compiler's dependency scan follows #include, not the files that ICON and
  # RT_MANIFEST name.
  set_source_files_properties(${script} PROPERTIES
    INCLUDE_DIRECTORIES ${windows_dir}
    OBJECT_DEPENDS "${icon};${manifest};${windows_dir}/resource.h")

  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(MINGW)
    # libgcc, libstdc++ and winpthread inside the program, whatever the toolchain file says.
    target_link_options(${target} PRIVATE -static)
  elseif(MSVC)
    # The manifest is ours, in the resource script; the linker's own would be a second one.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()

# skrivia_windows_manifest(target): only the program's manifest, for a test program that must
# meet the same system controls as skrivia.exe (version 6 of the common controls, whose edit
# control is not the one a program without a manifest gets).
function(skrivia_windows_manifest target)
  set(windows_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  skrivia_version_numbers(numbers)
  list(JOIN numbers "." SKRIVIA_MANIFEST_VERSION)
  configure_file(${windows_dir}/skrivia.manifest.in ${out}/skrivia.manifest @ONLY)
  file(WRITE ${out}/manifest.rc.in
       "#include <windows.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${out}/skrivia.manifest\"\n")
  configure_file(${out}/manifest.rc.in ${out}/manifest.rc COPYONLY)
  target_sources(${target} PRIVATE ${out}/manifest.rc)
  set_source_files_properties(${out}/manifest.rc PROPERTIES OBJECT_DEPENDS ${out}/skrivia.manifest)
endfunction()
