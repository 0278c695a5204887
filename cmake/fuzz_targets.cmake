# What a fuzz target links, for its libFuzzer build and for the test that
# replays its corpus: the library and the machine behind it, pcxtool's
# commands and PCX writer, the front ends' recorders and settings, libpng
# and giflib, which the targets check those with.
function(fuzz_target_libraries target)
  target_link_libraries(${target} PRIVATE grlibpcx dosruntime bios machine pcxtool_commands
                        pcx_encoder frontends hostfiles PNG::PNG GIF::GIF)
endfunction()
