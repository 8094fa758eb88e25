# Writes a C++ source that holds the text of the ministry schema files and of
# the group databases' schema files, so that the sample library works from
# any folder.
#   cmake -DOUT=<file.cpp> -DMINISTRY=<ministry.sql> -DREP3=<rep3.sql> -DSCHEMA=<data/schema> -P embed.cmake
file(READ ${MINISTRY} ministry_text)
file(READ ${REP3} rep3_text)
file(READ ${SCHEMA}/gma1.mdd.sql gma1_text)
file(READ ${SCHEMA}/gma2.mdd.sql gma2_text)
file(READ ${SCHEMA}/gma3.mdd.sql gma3_text)
file(WRITE ${OUT}.tmp
"// Generated from data/ministry/*.sql and data/schema/gma?.mdd.sql by tools/sample/embed.cmake.\n"
"namespace zan::sample::detail {\n"
"extern const char* const kMinistrySql;\n"
"extern const char* const kRep3Sql;\n"
"extern const char* const kGma1Sql;\n"
"extern const char* const kGma2Sql;\n"
"extern const char* const kGma3Sql;\n"
"const char* const kMinistrySql = R\"zansql(${ministry_text})zansql\";\n"
"const char* const kRep3Sql = R\"zansql(${rep3_text})zansql\";\n"
"const char* const kGma1Sql = R\"zansql(${gma1_text})zansql\";\n"
"const char* const kGma2Sql = R\"zansql(${gma2_text})zansql\";\n"
"const char* const kGma3Sql = R\"zansql(${gma3_text})zansql\";\n"
"}  // namespace zan::sample::detail\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
