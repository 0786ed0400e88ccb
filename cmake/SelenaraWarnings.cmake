# Our own targets build warning-free; third-party headers come in as system includes.
# Warnings stop the build in the dev, asan and CI builds; a release or distribution build
# made with a newer compiler only reports them.
option(SELENARA_WERROR "Treat warnings in our own targets as errors" OFF)

function(selenara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SELENARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
