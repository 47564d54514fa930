# Every program built the way Debian builds its packages: position
# independent (so that the loader can place it at a random address), stack
# protector and stack clash protection, control-flow protection, fortified
# C library calls where the compiler optimises, and the whole relocation
# work done at start-up with the tables made read-only afterwards (full
# RELRO with BIND_NOW). scripts/check-hardening.sh checks the result with
# hardening-check.
#
# Windows programs get address space randomisation (dynamic base, high
# entropy) and data execution prevention from the mingw-w64 linker's
# defaults; scripts/check-pe-hardening.sh checks their headers.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

include(CheckCCompilerFlag)
include(CheckCXXCompilerFlag)
# vellarin_hardening_flag(<flag>): compiles C and C++ with <flag> when both
# compilers take it (-fcf-protection is for x86 alone, say).
function(vellarin_hardening_flag flag)
  string(MAKE_C_IDENTIFIER "VELLARIN_HAS${flag}" result)
  check_c_compiler_flag(${flag} ${result}_C)
  check_cxx_compiler_flag(${flag} ${result}_CXX)
  if(${result}_C AND ${result}_CXX)
    add_compile_options(${flag})
  endif()
endfunction()

vellarin_hardening_flag(-fstack-protector-strong)
vellarin_hardening_flag(-fstack-clash-protection)
vellarin_hardening_flag(-fcf-protection)

# _FORTIFY_SOURCE works from what the optimiser knows about object sizes:
# without optimisation it does nothing but warn. A sanitizer build leaves it
# out: the sanitizers check every access themselves, and the fortified calls
# would go around their interceptors. Flags that set it already (a
# packager's) are left to decide it.
set(flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
if(NOT VELLARIN_BUILD_FUZZERS AND NOT flags MATCHES "-fsanitize=" AND NOT flags MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

add_link_options(LINKER:-z,relro,-z,now)
