// A small school for the groups window: a program folder of its own with
// the school folder "b" holding the class lists of three classes, school.mdb
// with the school's name and the group databases made from the shipped
// templates, seeded with a few groups of each kind; the shared names set as
// the main window would set them.  The window itself is opened by open().
//
//   grade الاول, class أ: احمد علي, بدر سالم, خالد سعد
//   grade الاول, class ب: سعد ناصر, فهد عمر
//   grade الثاني, class أ: فهد عمر (a namesake), ماجد حسن
//   grade الثاني, class ب: named, but without a class list
//
//   exam committees: لجنة 1 (سعد ناصر), لجنة 2 (none)
//   guidance: التأخر الدراسي (سعد ناصر), الموهوبين (none)
//   societies: الكشافة (ماجد حسن), المكتبة (none)
#pragma once

#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "students/form6.h"
#include "students/windows.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

#include "program_folder.h"
#include "widget_rows.h"

namespace zan::test {

inline const QString Grade1 = QStringLiteral("الاول");
inline const QString Grade2 = QStringLiteral("الثاني");
inline const QString ClassA = QStringLiteral("أ");
inline const QString ClassB = QStringLiteral("ب");
inline const QString Ahmad = QStringLiteral("احمد علي");
inline const QString Badr = QStringLiteral("بدر سالم");
inline const QString Khalid = QStringLiteral("خالد سعد");
inline const QString Saad = QStringLiteral("سعد ناصر");
inline const QString Fahd = QStringLiteral("فهد عمر");
inline const QString Majid = QStringLiteral("ماجد حسن");
inline const QString SchoolName = QStringLiteral("مدرسة النموذج الابتدائية");

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// An option is chosen by a click on its circle or its caption: at the
// right-hand end of a right-to-left option.
inline void clickOption(QRadioButton* option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->width() - 8, option->height() / 2));
    QVERIFY(option->isChecked());
}

// Chooses an item of a combo box as a person does: opens its list and
// clicks the item.
inline void choose(ComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setFocus();
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QRect rect = view->visualRect(view->model()->index(index, 0)).intersected(view->viewport()->rect());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentText(), text);
}

// The window's button of a kind.
inline QPushButton* kindButton(students::Form6* w, students::GroupKind k)
{
    using students::GroupKind;
    return k == GroupKind::ExamCommittees ? w->Command14 : k == GroupKind::Guidance ? w->Command15 : w->Command13;
}

class GroupsSchool {
public:
    ProgramFolder folder;
    students::Form6* w = nullptr;

    QString school(const QString& file = {}) const
    {
        return folder.path() + QStringLiteral("/b") + (file.isEmpty() ? QString() : QLatin1Char('/') + file);
    }

    // Makes the files; false (with a warning) when one cannot be made.
    bool make()
    {
        if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("b")) ||
            !copyShippedFolders(folder.path()))
            return false;
        for (const char* base : {"gma", "gma1", "gma2", "gma3", "school"})
            if (!copyTemplate(QString::fromLatin1(base) + QStringLiteral(".mdd"),
                              QString::fromLatin1(base) + QStringLiteral(".mdb")))
                return false;
        if (!classList(Grade1, ClassA, {Ahmad, Badr, Khalid}) || !classList(Grade1, ClassB, {Saad, Fahd}) ||
            !classList(Grade2, ClassA, {Fahd, Majid}))
            return false;
        try {
            auto s = db::Database::open(school(QStringLiteral("school.mdb")));
            s->execute(QStringLiteral("INSERT INTO \"تنسيق\" (\"اسم المدرسة\", \"المدير\", \"ألمرشد\") VALUES (?, ?, ?)"),
                       {SchoolName, QStringLiteral("عبدالله المدير"), QStringLiteral("سالم المرشد")});
            group(QStringLiteral("gma1.mdb"), QStringLiteral("لجنة 1"), QStringLiteral("فصل الاول / أ"),
                  QStringLiteral("ناصر محمد"));
            group(QStringLiteral("gma1.mdb"), QStringLiteral("لجنة 2"), QStringLiteral("فصل الاول / ب"),
                  QStringLiteral("علي حسن"));
            member(QStringLiteral("gma1.mdb"), Saad, Grade1 + QStringLiteral("-") + ClassB, QStringLiteral("لجنة 1"));
            group(QStringLiteral("gma2.mdb"), QStringLiteral("التأخر الدراسي"), QStringLiteral("غرفة الارشاد"),
                  QStringLiteral("سالم المرشد"));
            group(QStringLiteral("gma2.mdb"), QStringLiteral("الموهوبين"), QString(), QString());
            member(QStringLiteral("gma2.mdb"), Saad, Grade1 + QStringLiteral("-") + ClassB,
                   QStringLiteral("التأخر الدراسي"));
            group(QStringLiteral("gma3.mdb"), QStringLiteral("الكشافة"), QStringLiteral("ساحة النشاط"),
                  QStringLiteral("فيصل خالد"));
            group(QStringLiteral("gma3.mdb"), QStringLiteral("المكتبة"), QStringLiteral("مكتبة المدرسة"),
                  QStringLiteral("احمد يوسف"));
            member(QStringLiteral("gma3.mdb"), Majid, Grade2 + QStringLiteral("-") + ClassA, QStringLiteral("الكشافة"));
        } catch (const db::Error& e) {
            qWarning("%s", e.what());
            return false;
        }
        release();

        AppSettings& settings = app().appSettings;
        settings.schoolLetter = QStringLiteral("b");
        GradeClassNames& names = app().gradeClassNames;
        names.set(1, 0, Grade1);
        names.set(1, 1, ClassA);
        names.set(1, 2, ClassB);
        names.set(2, 0, Grade2);
        names.set(2, 1, ClassA);
        names.set(2, 2, ClassB);
        students::registerWindows(app());
        return true;
    }

    // The files made, `seed` run on them (rows added to the school folder's
    // databases) and the window opened; nullptr when something failed.
    students::Form6* open(const std::function<void(GroupsSchool&)>& seed)
    {
        if (!make())
            return nullptr;
        if (seed)
            seed(*this);
        release();
        return open();
    }

    students::Form6* open()
    {
        w = qobject_cast<students::Form6*>(app().showWindow(students::Form6::windowName()));
        if (w && !QTest::qWaitForWindowExposed(w))
            qWarning("the groups window was not shown");
        return w;
    }

    // Closes every connection to the school folder's files.
    void release() const
    {
        for (const QString& f : QDir(school()).entryList(QDir::Files))
            db::Database::release(school(f));
    }

    void group(const QString& file, const QString& name, const QString& location, const QString& supervisor) const
    {
        auto d = db::Database::open(school(file));
        d->execute(QStringLiteral("INSERT INTO bean VALUES (?, ?, ?)"),
                   {name, location.isNull() ? db::Value() : db::Value(location),
                    supervisor.isNull() ? db::Value() : db::Value(supervisor)});
    }

    void member(const QString& file, const QString& name, const QString& cls, const QString& group) const
    {
        auto d = db::Database::open(school(file));
        d->execute(QStringLiteral("INSERT INTO gma VALUES (?, ?, ?)"), {name, cls, group});
    }

    // Every row of a table as its fields joined by "|", in table order.
    QStringList rows(const QString& file, const QString& table) const
    {
        QStringList out;
        auto d = db::Database::open(school(file));
        auto rs = d->openRecordset(table);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fields << rs->field(i).toText();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

private:
    bool copyTemplate(const QString& from, const QString& to) const
    {
        const QString path = school(to);
        if (!QFile::copy(folder.file(from), path)) {
            qWarning("cannot copy %s", qPrintable(from));
            return false;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }

    bool classList(const QString& grade, const QString& cls, const QStringList& names) const
    {
        const QString file = grade + QLatin1Char('-') + cls + QStringLiteral(".mdb");
        if (!copyTemplate(QStringLiteral("master.mdd"), file))
            return false;
        try {
            auto d = db::Database::open(school(file));
            int n = 1000;
            for (const QString& name : names)
                d->execute(QStringLiteral("INSERT INTO \"NAME\" (\"اسم الفصل\", \"رقم الطالب\", \"اسم الطالب\") VALUES (?, ?, ?)"),
                           {grade + QStringLiteral(" / ") + cls, QString::number(++n), name});
        } catch (const db::Error& e) {
            qWarning("%s", e.what());
            return false;
        }
        return true;
    }
};

}  // namespace zan::test
