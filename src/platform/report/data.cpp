/*
 * Keeps tables as text snapshots and flags Null values only for rows that need them. An in-memory
 * source looks up its tables by name without regard to case. DataSet::table asks a source for a
 * given index and lowercased name only once. A miss is cached as an empty optional, so that file
 * is not asked again for that name.
 */
#include "platform/report/data.h"

#include "platform/report/error.h"

namespace zan::report {

int TableData::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TableData::isNull(int row, int field) const
{
    // Rows past the end of nulls were added before any Null appeared, so they hold no Null.
    if (row < 0 || row >= nulls.size())
        return false;
    const QList<bool>& flags = nulls.at(row);
    return field >= 0 && field < flags.size() && flags.at(field);
}

void TableData::addRow(const QStringList& values, const QList<bool>& nullFlags)
{
    rows.append(values);
    if (!nullFlags.isEmpty()) {
        // Pads nulls with empty lists so nulls[r] stays aligned with rows[r]. For example, if the
        // third row is the first with a Null, two empty lists go in before its flags.
        while (nulls.size() < rows.size() - 1)
            nulls.append(QList<bool>());
        nulls.append(nullFlags);
    } else if (!nulls.isEmpty()) {
        // Once nulls exists, every later row needs an entry, even an empty one, to keep that
        // alignment.
        nulls.append(QList<bool>());
    }
}

DataSource::~DataSource() = default;

MemoryDataSource::MemoryDataSource(QString label) : m_label(std::move(label)) {}

void MemoryDataSource::addTable(TableData table)
{
    m_tables.append(std::move(table));
}

QString MemoryDataSource::label() const
{
    return m_label;
}

std::optional<TableData> MemoryDataSource::readTable(const QString& name)
{
    for (const TableData& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

void DataSet::setFile(int index, std::shared_ptr<DataSource> source)
{
    m_files[index] = std::move(source);
}

bool DataSet::hasFile(int index) const
{
    const auto it = m_files.find(index);
    // An index given a null pointer counts as absent.
    return it != m_files.end() && it->second;
}

QList<int> DataSet::indexes() const
{
    QList<int> out;
    for (const auto& [index, source] : m_files)
        if (source)
            out.append(index);
    return out;
}

const TableData* DataSet::table(const QString& name, int index)
{
    if (index >= 0 && !hasFile(index))
        throw ReportError(ErrorKind::NoDataFile, QString::number(index));
    // With no index, files are tried in ascending index order, which is std::map's order.
    const QList<int> order = index >= 0 ? QList<int>{index} : indexes();
    for (int i : order) {
        // For example, index 1 and "Names" give the key "1/names".
        const QString key = QString::number(i) + u'/' + name.toLower();
        auto it = m_cache.find(key);
        if (it == m_cache.end())
            it = m_cache.emplace(key, std::make_unique<std::optional<TableData>>(m_files[i]->readTable(name))).first;
        if (it->second->has_value())
            return &**it->second;
    }
    return nullptr;
}

}  // namespace zan::report
