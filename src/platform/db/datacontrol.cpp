// A window's data binding: the database named by a Windows path text and the
// record source on it, opened by refresh() as the data control's Refresh did.
#include "platform/db/internal.h"

#include "platform/win/paths.h"

namespace zan::db {

namespace {

std::shared_ptr<Database> openNamed(const QString& databaseName, bool readOnly)
{
    return Database::open(zan::win::nativePath(databaseName),
                          readOnly ? Database::Mode::ReadOnly : Database::Mode::Shared);
}

}  // namespace

DataControl::DataControl() = default;

DataControl::~DataControl() = default;

void DataControl::refresh()
{
    if (databaseName.trimmed().isEmpty()) {
        // An empty name lets go of the database (the program detaches a
        // binding this way before the file is replaced).
        close();
        return;
    }
    // The new handle is taken before the old one goes, so that a binding
    // pointed at the same file again keeps its connection.
    auto db = openNamed(databaseName, readOnly);
    std::unique_ptr<Recordset> rs;
    if (!recordSource.trimmed().isEmpty())
        rs = db->openRecordset(recordSource, params);
    m_rs = std::move(rs);
    m_db = std::move(db);
}

void DataControl::close()
{
    m_rs.reset();
    m_db.reset();
}

bool DataControl::isOpen() const
{
    return m_rs && m_rs->isOpen();
}

Recordset& DataControl::recordset()
{
    if (!isOpen())
        refresh();
    if (!m_rs)
        throw Error(ErrorKind::InvalidState, QStringLiteral("the binding has no record source"),
                    m_db ? m_db->path() : databaseName);
    return *m_rs;
}

std::shared_ptr<Database> DataControl::database()
{
    if (!m_db || !m_db->isOpen()) {
        if (databaseName.trimmed().isEmpty())
            throw Error(ErrorKind::InvalidState, QStringLiteral("the binding names no database"));
        m_db = openNamed(databaseName, readOnly);
    }
    return m_db;
}

}  // namespace zan::db
