// What a report reads: the tables of its data files, each read whole into a
// snapshot when the run first names it.  A run holds its snapshots and never
// goes back to the file, so a file staged for the next run cannot change a
// report that is already on the screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace zan::report {

// One table as it stood when read: field names in position order, rows in
// table order, every value as its text (Null as an empty text, kept apart
// in `nulls` so that a section over a Null field is false).
struct TableData {
    QString name;
    QStringList fields;
    QList<QStringList> rows;
    QList<QList<bool>> nulls;  // nulls[r][f]; may be empty when nothing is Null

    int fieldIndex(const QString& field) const;  // case-insensitive, -1 when absent
    bool isNull(int row, int field) const;
    void addRow(const QStringList& values, const QList<bool>& nullFlags = {});
};

// A data file handed to a run by index.
class DataSource {
public:
    virtual ~DataSource();
    // The file as the messages name it.
    virtual QString label() const = 0;
    // The table named (case-insensitive), read whole; nullopt when the file
    // has no such table.  Throws ReportError when the file cannot be read.
    virtual std::optional<TableData> readTable(const QString& name) = 0;
};

// A data file held in memory: for tests and for data a window builds itself.
class MemoryDataSource : public DataSource {
public:
    explicit MemoryDataSource(QString label = QStringLiteral("memory"));
    void addTable(TableData table);
    QString label() const override;
    std::optional<TableData> readTable(const QString& name) override;

private:
    QString m_label;
    QList<TableData> m_tables;
};

// Opens a data file (a database) by its native path for reading; its tables
// are read through the database layer.  Throws ReportError
// (DataFileNotFound, DataFileUnreadable).
std::shared_ptr<DataSource> openDataFile(const QString& nativePath);

// The data files of one run by index (gaps allowed: a control may set only
// index 1), with the tables read so far.  Unqualified table names are looked
// up in index order and the first file that has the table serves.
class DataSet {
public:
    void setFile(int index, std::shared_ptr<DataSource> source);
    bool hasFile(int index) const;
    QList<int> indexes() const;

    // The table, read on first use and kept; nullptr when no file (or not
    // file `index`, when index >= 0) has it.  Throws NoDataFile when index
    // names a file that was not given.
    const TableData* table(const QString& name, int index = -1);

private:
    std::map<int, std::shared_ptr<DataSource>> m_files;
    std::map<QString, std::unique_ptr<std::optional<TableData>>> m_cache;  // key: "<index>/<lower name>"
};

}  // namespace zan::report
