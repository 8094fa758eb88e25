// A small school for the absence-register tests: a program folder of its
// own with the shipped pictures, and a ministry database holding
//
//   grades  1 "الاول" (classes أ, ب), 2 "الثاني" (class أ), 3 "الثالث" (no classes)
//   grade 1 / أ: احمد (1001), بدر (1002), خالد (1003), سعد (1005) and his
//                namesake 1006; a withdrawn احمد (0999) of the same name
//                stands before them in the table
//   grade 1 / ب: ماجد (1004);   grade 2 / أ: ياسر (1007)
//   term 1 weeks: "1" 3/5-7/5/1446, "2" 28/5-2/6/1446 (across a 30-day
//                month), "3" without its end month, "4" 27/6-29/6/1446
//                (three days only); term 2 week "1" 1/7-5/7/1446
//   st_gheyab:   بدر unexcused with reason 3 on term 1, week 2, Monday,
//                dated 29/05/1446; 1001 has serials 1..6 in term 1.
//
#pragma once

#include "driving.h"

#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "program_folder.h"
#include "sample.h"
#include "wordshell.h"

#include <QtTest>

namespace zan::test {

inline const QString Ahmad = QStringLiteral("احمد علي سعد القحطاني");
inline const QString Badr = QStringLiteral("بدر علي سعد القحطاني");
inline const QString Khalid = QStringLiteral("خالد علي سعد القحطاني");
inline const QString Saad = QStringLiteral("سعد علي سعد القحطاني");
inline const QString Majed = QStringLiteral("ماجد علي سعد القحطاني");
inline const QString Yaser = QStringLiteral("ياسر علي سعد القحطاني");
inline const QString SchoolName = QStringLiteral("مدرسة النور الابتدائية");

class AbsenceFixture {
public:
    ProgramFolder folder;
    WordShell shell;
    QString ministry;

    AbsenceFixture()
    {
        ministry = folder.file(QStringLiteral("mbaref.mdb"));
        auto m = sample::FixtureDb::create(ministry);
        m->begin();
        m->addSchool(SchoolName);
        m->addGrade(1, QStringLiteral("الاول"), 2);
        m->addGrade(2, QStringLiteral("الثاني"), 1);
        m->addGrade(3, QStringLiteral("الثالث"), 0);
        m->addClass(1, 1, QStringLiteral("أ"));
        m->addClass(1, 2, QStringLiteral("ب"));
        m->addClass(2, 1, QStringLiteral("أ"));
        const QStringList family{QStringLiteral("علي"), QStringLiteral("سعد"), QStringLiteral("القحطاني")};
        auto named = [&](const QString& first) { return QStringList{first} + family; };
        m->addStudent("0999", named(QStringLiteral("احمد")), 1, 1, {{"alshobah", 2}});
        m->addStudent("1003", named(QStringLiteral("خالد")), 1, 1, {{"MobileNo", "0503"}});
        m->addStudent("1001", named(QStringLiteral("احمد")), 1, 1,
                      {{"MobileNo", "0501"}, {"tel_n1", "0111"}, {"tel_n2", "0112"}});
        m->addStudent("1002", named(QStringLiteral("بدر")), 1, 1, {{"tel_n1", "0121"}});
        m->addStudent("1005", named(QStringLiteral("سعد")), 1, 1);
        m->addStudent("1006", named(QStringLiteral("سعد")), 1, 1);
        m->addStudent("1004", named(QStringLiteral("ماجد")), 1, 2);
        m->addStudent("1007", named(QStringLiteral("ياسر")), 2, 1);
        m->addWeek(1, 1, "1", {"3", "5", "1446"}, {"7", "5", "1446"});
        m->addWeek(2, 1, "2", {"28", "5", "1446"}, {"2", "6", "1446"});
        m->addWeek(3, 1, "3", {"9", "6", "1446"}, {"13", "", "1446"});
        m->addWeek(4, 1, "4", {"27", "6", "1446"}, {"29", "6", "1446"});
        m->addWeek(5, 2, "1", {"1", "7", "1446"}, {"5", "7", "1446"});
        m->addAbsence("1002", 1, {"29", "05", "1446"}, "2", 2, 1, 3, 3);
        for (int i = 1; i <= 6; ++i)
            m->addAbsence("1001", i, {QString::number(i + 2), "5", "1446"}, "1", 1, 1, i % 5 + 1);
        m->commit();
        m->close();
        app().appSettings.ministryDbPath = ministry;
    }

    // Every row of st_gheyab in table order: "numberh|mosalsal|d/m/y|othr|week|term|isPrinting|day|reason".
    QStringList absences() const
    {
        QStringList out;
        auto d = db::Database::open(ministry);
        auto rs = d->openRecordset(QStringLiteral("SELECT * FROM st_gheyab ORDER BY rowid"));
        for (; !rs->eof(); rs->moveNext()) {
            auto f = [&](const char* n) { return rs->field(QString::fromLatin1(n)); };
            out << QStringList{f("numberh").toText(),
                               f("mosalsal").toText(),
                               f("date1_d").toText() + '/' + f("date1_m").toText() + '/' + f("date1_y").toText(),
                               f("othr").toText(),
                               f("week_no").toText(),
                               f("term").toText(),
                               f("isPrinting").toText(),
                               f("DayName").toText(),
                               f("absent_dissent").isNull() ? QStringLiteral("-") : f("absent_dissent").toText()}
                       .join('|');
        }
        return out;
    }

    void execute(const QString& sql, const QList<db::Value>& params = {}) const
    {
        db::Database::open(ministry)->execute(sql, params);
    }
};

}  // namespace zan::test
