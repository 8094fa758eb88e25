// zan_mkdb: makes a database file from a schema file at build time.
//
//   zan_mkdb <output> <schema.sql>
//
// The schema file's tables, indexes and relations are made through the
// database layer (STRICT tables that carry their Jet types) and its rows go
// in through the layer's type checks, so a row a field cannot hold fails the
// build.  The file is written under a temporary name and renamed into place:
// a failed build step never leaves a half-made template behind.
#include "platform/db/db.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zan_mkdb <output> <schema.sql>\n");
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    const QString in = QFile::decodeName(argv[2]);
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zan_mkdb: cannot read %s\n", argv[2]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    try {
        zan::db::Database::buildFromSchema(text, out);
    } catch (const zan::db::Error& e) {
        std::fprintf(stderr, "zan_mkdb: %s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
