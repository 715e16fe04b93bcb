# Sanitized builds, chosen at configure time; each needs a build folder of its own.
#   QUORVEL_SANITIZE  every target with AddressSanitizer and UndefinedBehaviorSanitizer, so the whole
#                     test suite runs under them (any compiler that has them: g++ or clang)
#   QUORVEL_FUZZ      the fuzz harnesses in fuzz/ as libFuzzer programs (clang only); everything
#                     they link is compiled with coverage for the fuzzer and with both sanitizers
option(QUORVEL_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVEL_FUZZ "Build the fuzz harnesses with clang's libFuzzer and both sanitizers" OFF)

if(QUORVEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUORVEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(_quorvel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(QUORVEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link ${_quorvel_sanitizers})
  add_link_options(-fsanitize=address,undefined)
elseif(QUORVEL_SANITIZE)
  add_compile_options(${_quorvel_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()
