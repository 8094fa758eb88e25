# Writes a C++ source that holds the text of the ministry schema files, so
# that the sample library works from any folder.
#   cmake -DOUT=<file.cpp> -DMINISTRY=<ministry.sql> -DREP3=<rep3.sql> -P embed.cmake
file(READ ${MINISTRY} ministry_text)
file(READ ${REP3} rep3_text)
file(WRITE ${OUT}.tmp
"// Generated from data/ministry/*.sql by tools/sample/embed.cmake.\n"
"namespace zan::sample::detail {\n"
"extern const char* const kMinistrySql;\n"
"extern const char* const kRep3Sql;\n"
"const char* const kMinistrySql = R\"zansql(${ministry_text})zansql\";\n"
"const char* const kRep3Sql = R\"zansql(${rep3_text})zansql\";\n"
"}  // namespace zan::sample::detail\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
