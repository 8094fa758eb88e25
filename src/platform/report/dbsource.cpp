// Data files read through the database layer: a table is walked once in
// table order and kept as text.
#include "platform/db/db.h"
#include "platform/report/data.h"
#include "platform/report/error.h"

#include <QFileInfo>

namespace zan::report {

namespace {

// Each readTable call walks the table again; keeping the result is left to DataSet.
class DatabaseSource : public DataSource {
public:
    DatabaseSource(QString path, std::shared_ptr<db::Database> database)
        : m_path(std::move(path)), m_db(std::move(database))
    {
    }

    QString label() const override { return m_path; }

    std::optional<TableData> readTable(const QString& name) override
    {
        try {
            QString stored;
            // The first name that matches without regard to case gives the stored spelling. That
            // spelling becomes table.name and is the name openRecordset is given.
            for (const QString& t : m_db->tableNames())
                if (t.compare(name, Qt::CaseInsensitive) == 0) {
                    stored = t;
                    break;
                }
            // No matching table is a plain miss, not an error.
            if (stored.isEmpty())
                return std::nullopt;
            TableData table;
            table.name = stored;
            const std::unique_ptr<db::Recordset> rs = m_db->openRecordset(stored);
            for (int f = 0; f < rs->fieldCount(); ++f)
                table.fields.append(rs->fieldName(f));
            for (; !rs->eof(); rs->moveNext()) {
                QStringList values;
                QList<bool> nulls;
                bool anyNull = false;
                for (int f = 0; f < table.fields.size(); ++f) {
                    const db::Value v = rs->field(f);
                    values.append(v.toText());
                    nulls.append(v.isNull());
                    anyNull = anyNull || v.isNull();
                }
                // Rows with no Null pass an empty list, so the table's nulls stays empty until its
                // first Null row.
                table.addRow(values, anyNull ? nulls : QList<bool>());
            }
            return table;
        } catch (const db::Error& e) {
            throw ReportError(ErrorKind::DataFileUnreadable, m_path, e.arabicText());
        }
    }

private:
    QString m_path;
    std::shared_ptr<db::Database> m_db;
};

}  // namespace

std::shared_ptr<DataSource> openDataFile(const QString& nativePath)
{
    // A missing path, or one that names a directory, is reported as DataFileNotFound before the
    // database is tried.
    if (!QFileInfo(nativePath).isFile())
        throw ReportError(ErrorKind::DataFileNotFound, nativePath);
    try {
        return std::make_shared<DatabaseSource>(nativePath, db::Database::open(nativePath, db::Database::Mode::ReadOnly));
    } catch (const db::Error& e) {
        // A not-found error from the database layer itself also maps to DataFileNotFound; every
        // other error becomes DataFileUnreadable.
        if (e.kind() == db::ErrorKind::FileNotFound)
            throw ReportError(ErrorKind::DataFileNotFound, nativePath);
        throw ReportError(ErrorKind::DataFileUnreadable, nativePath, e.arabicText());
    }
}

}  // namespace zan::report
