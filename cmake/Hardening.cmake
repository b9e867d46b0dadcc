# The distribution's hardening flags, as dpkg-buildflags gives them to a package with every
# hardening feature on: fortified C library functions, the stack protector, format checks, relro
# with immediate binding; PIE for every program. The build type keeps its own optimisation and
# debugging flags. The sanitizers bring checks of their own, and fortified functions need an
# optimising build, so those builds go without.
if(XQ_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
find_program(XQ_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT XQ_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags (package dpkg-dev) is missing: the programs are not hardened")
  return()
endif()

function(xq_build_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${XQ_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

xq_build_flags(CPPFLAGS xq_cppflags)
xq_build_flags(CXXFLAGS xq_cxxflags)
xq_build_flags(LDFLAGS xq_ldflags)
add_compile_options(${xq_cppflags} ${xq_cxxflags})
add_link_options(${xq_ldflags})
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
