// zan_mkdb: makes a database file from a schema file at build time.
//
//   zan_mkdb <output> <schema.sql>
//
// The schema text is run in one transaction on a new file written under a
// temporary name and renamed into place, so a failed build step never leaves
// a half-made template behind.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zan_mkdb <output> <schema.sql>\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string tmp = out + ".tmp";
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zan_mkdb: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "zan_mkdb: cannot create %s\n", tmp.c_str());
        return 1;
    }
    const std::string sql = "BEGIN;\n" + text.str() + "\nCOMMIT;";
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "zan_mkdb: %s: %s\n", argv[2], err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "zan_mkdb: cannot rename to %s\n", out.c_str());
        return 1;
    }
    return 0;
}
