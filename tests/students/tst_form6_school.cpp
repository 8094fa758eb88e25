// The groups window in the whole program on the sample school: the sample
// writes the school's groups into its school folder, the rebuild carries
// them over, and the main window's groups icon opens the window on them.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/db/db.h"
#include "program_main.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "students/form6.h"
#include "students/windows.h"
#include "widget_rows.h"

#include <QSet>
#include <QtTest>

using namespace zan;
using namespace zan::test;
using zan::students::Form6;
using zan::students::GroupKind;

namespace {

sample::SampleOptions withGroups()
{
    sample::SampleOptions o = ProgramFolder::oneSchool(8);
    o.schools[0].groups = true;
    o.schools[0].staff = 12;
    return o;
}

struct Rows {
    QStringList bean, gma;
};

Rows read(const QString& path)
{
    Rows r;
    auto d = db::Database::open(path, db::Database::Mode::ReadOnly);
    for (const QString& table : {QStringLiteral("bean"), QStringLiteral("gma")}) {
        auto rs = d->openRecordset(table);
        for (; !rs->eof(); rs->moveNext())
            (table == u"bean" ? r.bean : r.gma)
                << rs->field(0).toText() + u'|' + rs->field(1).toText() + u'|' + rs->field(2).toText();
    }
    d.reset();
    db::Database::release(path);
    return r;
}

}  // namespace

class TestForm6School : public QObject {
    Q_OBJECT

private slots:
    // The same seed gives the same groups; the two rules hold in them.
    void sampleGroups()
    {
        QTemporaryDir one, two;
        const auto o = withGroups();
        sample::writeMinistrySystem(one.path(), o);
        sample::writeMinistrySystem(two.path(), o);
        for (const char* file : {"gma1.mdb", "gma2.mdb", "gma3.mdb"}) {
            const Rows a = read(one.path() + QStringLiteral("/a/") + QString::fromLatin1(file));
            const Rows b = read(two.path() + QStringLiteral("/a/") + QString::fromLatin1(file));
            QCOMPARE(a.bean, b.bean);
            QCOMPARE(a.gma, b.gma);
            QVERIFY(a.bean.size() >= 2);
            QVERIFY(!a.gma.isEmpty());

            QSet<QString> withMembers, names;
            int twice = 0;
            for (const QString& m : a.gma) {
                withMembers.insert(m.section(u'|', 2));
                if (names.contains(m.section(u'|', 0, 0)))
                    ++twice;
                names.insert(m.section(u'|', 0, 0));
            }
            QVERIFY2(withMembers.size() < a.bean.size(), "every kind has a group without members");
            if (QString::fromLatin1(file) == u"gma2.mdb")
                QVERIFY2(twice > 0, "some guidance students are in two groups");
            else
                QCOMPARE(twice, 0);
        }
    }

    // The groups icon of the main window opens the window on the groups the
    // rebuild carried over; every member is a student of the class named.
    void openedFromTheToolbarOnTheSample()
    {
        ScriptedDialogs dialogs;
        SampleSchool school(withGroups());
        QVERIFY(copyShippedFolders(school.folder.path()));
        students::registerWindows(app());
        QVERIFY(school.open());
        const Rows committees = read(school.school(QStringLiteral("gma1.mdb")));
        QVERIFY(!committees.gma.isEmpty());

        QTest::mouseClick(school.main->Image33, Qt::LeftButton);
        auto* w = qobject_cast<Form6*>(app().loadedWindow(Form6::windowName()));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->kind(), GroupKind::ExamCommittees);
        QCOMPARE(w->List3->count(), int(committees.bean.size()));

        // Every member stands in the class list its membership names.
        for (const QString& m : committees.gma) {
            const QString file = m.section(u'|', 1, 1) + QStringLiteral(".mdb");
            auto d = db::Database::open(school.school(file), db::Database::Mode::ReadOnly);
            QVERIFY2(d->scalar(QStringLiteral("SELECT count(*) FROM \"NAME\" WHERE \"اسم الطالب\" = ?"),
                               {m.section(u'|', 0, 0)})
                             .toInt() == 1,
                     qPrintable(m));
        }

        // The roster of the first class: its students in no committee.
        const QString cls = w->Combo1->currentText() + u'-' + w->Combo2->currentText();
        QSet<QString> taken;
        for (const QString& m : committees.gma)
            taken.insert(m.section(u'|', 0, 0));
        QStringList expected;
        auto d = db::Database::open(school.school(cls + QStringLiteral(".mdb")), db::Database::Mode::ReadOnly);
        auto rs = d->openRecordset(QStringLiteral("NAME"));
        for (; !rs->eof(); rs->moveNext())
            if (!taken.contains(rs->field(3).toText()))
                expected << rs->field(3).toText();
        std::stable_sort(expected.begin(), expected.end(), ListBox::lessThan);
        QCOMPARE(items(w->List1), expected);
        QVERIFY(dialogs.calls().isEmpty());
    }
};

ZAN_TEST_MAIN(TestForm6School)
#include "tst_form6_school.moc"
