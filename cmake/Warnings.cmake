# Project-wide warning flags, applied per target through wobbet_set_warnings().
function(wobbet_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(WOBBET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
