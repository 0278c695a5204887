# Turns a file into a C++ byte array: cmake -DIN=file -DOUT=file.cpp -DNAME=tir -P embed.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " body "${body}")
file(WRITE ${OUT} "// Made from ${IN} by embed.cmake.\n#include <cstddef>\n#include <cstdint>\n\n"
  "namespace tirlo {\n\nextern const uint8_t ${NAME}[${bytes}];\nextern const size_t ${NAME}Size;\n"
  "const uint8_t ${NAME}[${bytes}] = {\n    ${body}\n};\nconst size_t ${NAME}Size = ${bytes};\n\n}  // namespace tirlo\n")
