// A ministry database of a model test's own: the rows `fill` adds, in a
// temporary folder, open for the test and released and removed when it goes.
#pragma once

#include "platform/db/db.h"
#include "sample.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zan::test {

class MinistryFile {
public:
    explicit MinistryFile(const std::function<void(sample::FixtureDb&)>& fill)
    {
        m_path = m_dir.filePath(QStringLiteral("ministry.mdb"));
        {
            auto fx = sample::FixtureDb::create(m_path);
            fx->begin();
            fill(*fx);
            fx->commit();
        }
        m_db = db::Database::open(m_path);
    }
    ~MinistryFile()
    {
        m_db.reset();
        db::Database::release(m_path);
        QFile::remove(m_path);
    }
    MinistryFile(const MinistryFile&) = delete;
    MinistryFile& operator=(const MinistryFile&) = delete;

    const QString& path() const { return m_path; }
    const std::shared_ptr<db::Database>& db() const { return m_db; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<db::Database> m_db;
};

}  // namespace zan::test
