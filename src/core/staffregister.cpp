// The staff pass of the rebuild and the salary lookup; see staffregister.h.
#include "core/staffregister.h"

namespace zan::core {

using db::Value;
using rebuildvalues::codeOf;
using rebuildvalues::hijriDate;

namespace {

const QString kStaffProgress = QStringLiteral("يقوم البرنامج بنقل بيانات المعلم");
// kRegister is the table name, and kNumber, kCourses and kPerformance are its column names. They
// are used both in registerFields and in reading the old notes, so the two must stay identical.
const QString kRegister = QStringLiteral("سجل الموظفين");
const QString kNumber = QStringLiteral("رقم السجل المدني");
const QString kCourses = QStringLiteral("الدورات");
const QString kPerformance = QStringLiteral("الاداء الوظيفي");

// The order here is the column order of the rows readTable returns for em_empolyee. numberh is
// first because firstRows and the note lookup key on column 0.
const QStringList kEmployeeFields = {
    QStringLiteral("numberh"), QStringLiteral("name1"), QStringLiteral("name2"), QStringLiteral("name3"),
    QStringLiteral("name4"), QStringLiteral("malak"), QStringLiteral("sefah"), QStringLiteral("miladh_y"),
    QStringLiteral("mbadatehok_y"), QStringLiteral("mbadatehok_m"), QStringLiteral("mbadatehok_d"),
    QStringLiteral("mbadatewaz_y"), QStringLiteral("mbadatewaz_m"), QStringLiteral("mbadatewaz_d"),
    QStringLiteral("mbadatemnt_y"), QStringLiteral("mbadatemnt_m"), QStringLiteral("mbadatemnt_d"),
    QStringLiteral("mbadatescl_y"), QStringLiteral("mbadatescl_m"), QStringLiteral("mbadatescl_d"),
    QStringLiteral("jawal"), QStringLiteral("HOME_TEL"), QStringLiteral("gnsiyah"), QStringLiteral("makan"),
    QStringLiteral("igtema"), QStringLiteral("hay1"), QStringLiteral("streetm1"), QStringLiteral("streetf1"),
    QStringLiteral("homenum"), QStringLiteral("city1"), QStringLiteral("po_rmz"), QStringLiteral("po_box"),
};
// Each enumerator's value is the position of its field in kEmployeeFields. A field added to the
// list must be added at the same place here, or every later index reads the wrong column.
enum EmployeeColumn {
    E_numberh, E_name1, E_name2, E_name3, E_name4, E_malak, E_sefah, E_miladh_y, E_hok_y, E_hok_m, E_hok_d,
    E_waz_y, E_waz_m, E_waz_d, E_mnt_y, E_mnt_m, E_mnt_d, E_scl_y, E_scl_m, E_scl_d, E_jawal, E_HOME_TEL,
    E_gnsiyah, E_makan, E_igtema, E_hay1, E_streetm1, E_streetf1, E_homenum, E_city1, E_po_rmz, E_po_box,
};

const QStringList kEducationFields = {
    QStringLiteral("numberh"), QStringLiteral("moahel"), QStringLiteral("takasos"), QStringLiteral("moahlmasdar"),
    QStringLiteral("aamderasy"), QStringLiteral("TAKHASOS1"), QStringLiteral("tarbawy"), QStringLiteral("dawla"),
};
// These index the kEducationFields rows, one for one in list order.
enum EducationColumn { T_numberh, T_moahel, T_takasos, T_moahlmasdar, T_aamderasy, T_takhasos1, T_tarbawy, T_dawla };

const QStringList kJobFields = {
    QStringLiteral("numberh"), QStringLiteral("WAZEFANO"), QStringLiteral("taeenno"), QStringLiteral("taeendate_y"),
    QStringLiteral("taeendate_m"), QStringLiteral("taeendate_d"), QStringLiteral("guidance_no"),
    QStringLiteral("guidance_date_y"), QStringLiteral("guidance_date_m"), QStringLiteral("guidance_date_d"),
    QStringLiteral("mostwa"), QStringLiteral("daraja"),
};
// These index the kJobFields rows; W_daraja = 11 is the last of the 12 columns.
enum JobColumn { W_numberh, W_WAZEFANO, W_taeenno, W_taeen_y, W_taeen_m, W_taeen_d, W_guid_no, W_guid_y, W_guid_m, W_guid_d, W_mostwa, W_daraja };

// A code through its lookup; Null for a Null code, a code outside the
// lookup or one without an entry.
Value lookup(const CodeLookup& table, const Value& code)
{
    // codeOf failing gives Null, and so does an entry whose text is empty. A code that names a
    // non-empty entry gives that text.
    qint64 n = 0;
    if (!codeOf(code, &n))
        return Value();
    const QString text = table.get(n);
    return text.isEmpty() ? Value() : Value(text);
}


// A kept note as it is; " " when there is none.
Value keptNote(const Value& note)
{
    // A present note is returned unchanged, blanks included. Only Null or empty becomes a single
    // blank.
    return note.isNull() || note.toText().isEmpty() ? Value(QStringLiteral(" ")) : note;
}

// The first row of each civil record number.
QHash<QString, int> firstRows(const TableRows& table)
{
    // Rows with a Null number are skipped, and the first row of a number wins. For example, rows 2
    // and 5 with the same number map it to 2, so later education or job rows of a member are
    // ignored.
    QHash<QString, int> index;
    for (int i = 0; i < table.rows.size(); ++i) {
        const Value& n = table.rows[i][0];
        if (!n.isNull() && !index.contains(n.toText()))
            index.insert(n.toText(), i);
    }
    return index;
}

}  // namespace

// These are the 44 column names of the register. Their order matches the 44 values built in pass
// one for one, so a name added here needs its value at the same place there.
const QStringList& StaffRegister::registerFields()
{
    static const QStringList fields = {
        QStringLiteral("تسلسل"), kNumber, QStringLiteral("اسم الموظف"), QStringLiteral("تاريخ الميلاد"),
        QStringLiteral("الوظيفة"), QStringLiteral("رقم الوظيفة"), QStringLiteral("تاريخ المباشرة في الحكومة"),
        QStringLiteral("تاريخ المباشرة في الوزارة"), QStringLiteral("تاريخ المباشرة في ادارة التعليم"),
        QStringLiteral("تاريخ المباشرة في المدرسة"), QStringLiteral("رقم قرار التعين"), QStringLiteral("تاريخ قرار التعين"),
        QStringLiteral("المؤاهل"), QStringLiteral("التخصص"), QStringLiteral("مصدر المؤاهل"), QStringLiteral("تاريخ التخرج"),
        QStringLiteral("رقم الجوال"), QStringLiteral("رقم المنزل"), QStringLiteral("الجنسية"), QStringLiteral("مكان الميلاد"),
        QStringLiteral("الحالة الاجتماعية"), QStringLiteral("التخصص الفرعي"), QStringLiteral("تربوي ام لا"),
        QStringLiteral("دولة المؤاهل"), QStringLiteral("هاتف العمل المباشر"), QStringLiteral("فاكس العمل"),
        QStringLiteral("الحي"), QStringLiteral("الشارع الرئيسي"), QStringLiteral("الشارع الفرعي"), QStringLiteral("رقم المبني"),
        QStringLiteral("المدينة"), QStringLiteral("الرمز البريدي"), QStringLiteral("صندوق البريد"), QStringLiteral("رقم التكليف"),
        QStringLiteral("تاريخ التكليف"), QStringLiteral("المستوي"), QStringLiteral("الدرجة"), QStringLiteral("الراتب الاساسي"),
        QStringLiteral("العلاوة"), QStringLiteral("بدل النقل"), QStringLiteral("التقاعد"), QStringLiteral("الصافي"),
        kCourses, kPerformance,
    };
    return fields;
}

const QList<QPair<QString, QStringList>>& StaffRegister::ministryFields()
{
    // The tables and field lists here are the same ones pass reads, and must follow any change to
    // the readTable calls.
    static const QList<QPair<QString, QStringList>> fields = {
        {QStringLiteral("em_empolyee"), kEmployeeFields},
        {QStringLiteral("em_taalemia"), kEducationFields},
        {QStringLiteral("em_wazefiah"), kJobFields},
        {QStringLiteral("sch_school1"), {QStringLiteral("telephoon"), QStringLiteral("fax1")}},
    };
    return fields;
}

StaffRegister::StaffRegister(db::Database& ministry, db::Database& school, const CodeLookups& lookups, RebuildHost& host)
    : m_ministry(ministry), m_school(school), m_lookups(lookups), m_host(host), m_progress(host, 0)
{
}

int StaffRegister::pass(int* duplicates)
{
    // All ministry tables are read before the school transaction starts.
    const TableRows staff = readTable(m_ministry, QStringLiteral("em_empolyee"), kEmployeeFields);
    const TableRows education = readTable(m_ministry, QStringLiteral("em_taalemia"), kEducationFields);
    const TableRows jobs = readTable(m_ministry, QStringLiteral("em_wazefiah"), kJobFields);
    const TableRows school = readTable(m_ministry, QStringLiteral("sch_school1"),
                                       {QStringLiteral("telephoon"), QStringLiteral("fax1")});
    const QHash<QString, int> educationOf = firstRows(education);
    const QHash<QString, int> jobOf = firstRows(jobs);
    // Only the first row of sch_school1 is used. An empty table puts Null phone and fax on every
    // register row.
    const Value phone = school.rows.isEmpty() ? Value() : school.rows[0][0];
    const Value fax = school.rows.isEmpty() ? Value() : school.rows[0][1];

    // The total counts every ministry row, including those skipped below, which is why skipped
    // rows also step.
    m_progress.start(int(staff.rows.size()));

    db::Transaction t(m_school);

    // The school's notes, by civil record number; a later row wins.
    QHash<QString, QPair<Value, Value>> notes;
    {
        // The old notes must be read inside the transaction and before the DELETE, or the notes
        // would be lost.
        const TableRows old = readTable(m_school, kRegister, {kNumber, kCourses, kPerformance});
        for (const QVector<Value>& r : old.rows)
            if (!r[0].isNull())
                notes.insert(r[0].toText(), {r[1], r[2]});
        m_school.execute(QStringLiteral("DELETE FROM ") + db::Database::quoteId(kRegister));
    }

    const QStringList& fields = registerFields();
    const QString sql = insertSql(kRegister, fields);

    const StaffCodeNames& codes = m_lookups.staff;
    // sequence counts the counted members and becomes the تسلسل column; written counts only the
    // rows actually inserted.
    int written = 0, sequence = 0;
    for (const QVector<Value>& e : staff.rows) {
        qint64 malak = 0;
        // A member whose malak is not a code, or is a code other than 1 or 2, gets no row and no
        // sequence number, but still advances the progress.
        if (!codeOf(e[E_malak], &malak) || (malak != 1 && malak != 2)) {
            m_progress.step();
            continue;
        }
        // For example, the prefix + "/" + "n1 n2 n3 n4". The same text is reused in the duplicate
        // message.
        const QString progressText = kStaffProgress + QLatin1Char('/')
            + QStringList{e[E_name1].toText(), e[E_name2].toText(), e[E_name3].toText(), e[E_name4].toText()}.join(QLatin1Char(' '));
        m_progress.setText(progressText);
        m_progress.tick();

        const QString key = e[E_numberh].toText();
        // A Null civil number matches no education or job row and no kept note. Otherwise -1 means
        // no row was found.
        const int ti = e[E_numberh].isNull() ? -1 : educationOf.value(key, -1);
        const int wi = e[E_numberh].isNull() ? -1 : jobOf.value(key, -1);
        // The 16 Null values are more than the 12 job and 8 education columns, so a missing row
        // still indexes in range and gives Null for every field.
        static const QVector<Value> none(16);
        const QVector<Value>& ed = ti >= 0 ? education.rows[ti] : none;
        const QVector<Value>& job = wi >= 0 ? jobs.rows[wi] : none;
        ++sequence;

        // hasJob is false when the member has no job row; mostwa and daraja then read Null from
        // none.
        const SalaryFields pay = ratepchek(e[E_sefah], wi >= 0, job[W_mostwa], job[W_daraja]);
        Value courses(QStringLiteral(" ")), performance(QStringLiteral(" "));
        const auto kept = notes.constFind(key);
        if (!e[E_numberh].isNull() && kept != notes.constEnd()) {
            courses = keptNote(kept->first);
            performance = keptNote(kept->second);
        }

        // The order must match registerFields position by position.
        QList<Value> values = {
            Value(sequence),
            e[E_numberh],
            rebuildvalues::fullName(e[E_name1], e[E_name2], e[E_name3], e[E_name4]),
            e[E_miladh_y],
            lookup(codes.job, e[E_sefah]),
            job[W_WAZEFANO],
            hijriDate(e[E_hok_y], e[E_hok_m], e[E_hok_d]),
            hijriDate(e[E_waz_y], e[E_waz_m], e[E_waz_d]),
            hijriDate(e[E_mnt_y], e[E_mnt_m], e[E_mnt_d]),
            hijriDate(e[E_scl_y], e[E_scl_m], e[E_scl_d]),
            job[W_taeenno],
            hijriDate(job[W_taeen_y], job[W_taeen_m], job[W_taeen_d]),
            lookup(codes.qualification, ed[T_moahel]),
            lookup(codes.specialisation, ed[T_takasos]),
            ed[T_moahlmasdar],
            ed[T_aamderasy],
            e[E_jawal],
            e[E_HOME_TEL],
            lookup(codes.nationality, e[E_gnsiyah]),
            e[E_makan],
            lookup(codes.maritalStatus, e[E_igtema]),
            lookup(codes.minorSpecialisation, ed[T_takhasos1]),
            lookup(codes.educational, ed[T_tarbawy]),
            lookup(codes.countryOfQualification, ed[T_dawla]),
            phone,
            fax,
            lookup(codes.district, e[E_hay1]),
            e[E_streetm1],
            e[E_streetf1],
            e[E_homenum],
            lookup(codes.city, e[E_city1]),
            e[E_po_rmz],
            e[E_po_box],
            job[W_guid_no],
            hijriDate(job[W_guid_y], job[W_guid_m], job[W_guid_d]),
            pay.level,
            pay.grade,
            pay.basic,
            pay.allowance,
            pay.transport,
            pay.pension,
            pay.net,
            courses,
            performance,
        };
        // A failed insert is treated as a duplicate. It is counted when duplicates is given,
        // reported to the host, and the loop goes on with the next member.
        if (insertRow(m_school, sql, values, fields))
            ++written;
        else {
            // duplicates is only incremented here and never reset, so the caller sets its starting
            // value.
            if (duplicates)
                ++*duplicates;
            m_host.message(rebuildtexts::duplicateText(progressText), rebuildtexts::attentionTitle());
        }
        m_progress.step();
    }
    // The commit happens only after every member has been written; the progress is flushed
    // afterwards.
    t.commit();
    m_progress.flush();
    return written;
}

}  // namespace zan::core
