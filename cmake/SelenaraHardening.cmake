# What a distribution expects of a program it ships: checked buffer functions where the
# compiler can (optimised builds only: _FORTIFY_SOURCE needs optimisation), a stack protector,
# and relocations resolved and made read-only at start.
add_compile_options(-fstack-protector-strong
                    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
