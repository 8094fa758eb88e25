#include "core/form123.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/pictures.h"
#include "core/rebuild.h"
#include "core/schoolfiles.h"
#include "core/settings.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

namespace zan {

using win::RtlMsgBox;

QString Form123::adultQuestion()
{
    return QStringLiteral("هل المدرسة تعليم كبار");
}

QString Form123::counsellorPrompt()
{
    return QStringLiteral("اكتب اسم المرشد الطلابي");
}

QString Form123::doubleClickHint()
{
    return QStringLiteral("انقر نقرا مزدوجا على اسم المدرسة لاختيارها");
}

Form123::Form123()
{
    setObjectName(QStringLiteral("Form123"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    const int W = 6300, H = 5700;
    FormBuilder f(this);
    f.form(QStringLiteral("dovoreva 2011  الاصدار الخامس والخمسون"), W, H);
    const QColor darkGreen(0x1b, 0x5e, 0x20);

    Frame1 = f.panel(QStringLiteral("Frame1"), 120, 60, W - 240, H - 180);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    win::setBackColor(Frame1, formGreen());
    const FormBuilder in = f.in(Frame1);

    Image1 = in.image(QStringLiteral("Image1"), W - 240 - 1440, 180, 1260, 1260);
    Image1->setPicture(pictures::logo(120));

    Label2 = in.label(QStringLiteral("Label2"), QStringLiteral("برنامج dovoreva 2011"), 120, 360, W - 240 - 1680, 840);
    Label2->setFont(arabicFont(18, true));
    setForeColor(Label2, darkGreen);
    Label2->setAlignment(Qt::AlignCenter);

    Label3 = in.label(QStringLiteral("Label3"), QStringLiteral("الرجاء اختيار اسم المدرسة من القائمة"), 240, 1560, W - 720,
                      420);
    Label3->setFont(arabicFont(12, true));

    List1 = in.list(QStringLiteral("List1"), 240, 2040, W - 720, H - 2040 - 860);
    List1->setFont(arabicFont(12, true));
    {
        QPalette pal = List1->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, darkGreen);
        List1->setPalette(pal);
    }
    List1->viewport()->installEventFilter(this);
    connect(List1, &ListBox::Click, this, &Form123::List1_Click);

    // How a school is chosen, which the list alone does not tell.
    Label5 = in.label(QStringLiteral("Label5"), doubleClickHint(), 240, H - 780, W - 720, 420);
    setForeColor(Label5, darkGreen);

    // Working labels, outside the visible area.
    Label4 = f.label(QStringLiteral("Label4"), QString(), -6000, 0, 3000, 300);
    Label1 = f.label(QStringLiteral("Label1"), QString(), -6000, 360, 3000, 300);
    Label4->hide();
    Label1->hide();
    centreOnScreen(this);
}

void Form123::fail(const QString& text)
{
    win::showFailure(text, userTitle());
    app().endProgram();
}

QString Form123::databaseFileFor(const QString& key)
{
    return QStringLiteral("m") + key.toLower() + QStringLiteral("aref.mdb");
}

bool Form123::usableKey(const QString& key)
{
    return key.size() == 1 && key.at(0).isLetterOrNumber();
}

QString Form123::unusableKeyText(const QString& key)
{
    return QStringLiteral("رمز المدرسة %1 في قائمة المدارس %2 لا يصلح اسما لمجلد المدرسة: "
                          "يجب ان يكون حرفا واحدا. اصلح قائمة المدارس في معارف")
        .arg(win::quotedPath(key), win::quotedPath(QStringLiteral("rep3.mdb")));
}

void Form123::Form_Load()
{
    // Nothing is written before this copy knows it is the only one.
    if (!app().singleInstanceCheck()) {
        app().endProgram();
        return;
    }
    const QString folder = win::programFolder();

    // 1. The ministry data folder.
    try {
        Label4->setText(readMinistryFolder(folder));
    } catch (const SettingsError& e) {
        fail(e.arabicText());
        return;
    }

    // 2. The list of schools.
    Data1.databaseName = Label4->text() + QStringLiteral("rep3.mdb");
    Data1.recordSource = QStringLiteral("MAR1");

    // 3. Paths chosen earlier are carried over.
    if (appSettingsExist(folder)) {
        try {
            const AppSettings kept = readAppSettings(folder);
            keptPicturePath = kept.picturePath;
            keptTimetableDbPath = kept.timetableDbPath;
            keptSettings = true;
        } catch (const SettingsError& e) {
            fail(e.arabicText());
            return;
        }
    }

    // 4.-7. None, one or several schools.
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        if (!rs.eof())
            rs.moveLast();
        const int count = rs.eof() && rs.bof() ? 0 : rs.recordCount();
        if (count == 0) {
            Label1->setText(QStringLiteral("maaref.mdb"));
            if (!settingsWrite(QStringLiteral("A")))
                return;
            schoolKey = QStringLiteral("a");
            mdr();
            return;
        }
        rs.moveFirst();
        if (count == 1) {
            const QString key = rs.field(1).toText();
            schoolKeys = {key};
            if (!usableKey(key)) {
                fail(unusableKeyText(key));
                return;
            }
            choose(key);
            return;
        }
        // Every school is listed, however many there are.
        while (!rs.eof()) {
            List1->AddItem(rs.field(0).toText());
            schoolKeys << rs.field(1).toText();
            rs.moveNext();
        }
    } catch (const db::Error& e) {
        fail(QStringLiteral("تعذر قراءة قائمة المدارس من ملف معارف rep3.mdb") + QLatin1Char('\n') + e.arabicText());
        return;
    }
}

void Form123::List1_Click()
{
    const int row = List1->currentRow();
    if (row >= 0 && row < schoolKeys.size())
        Label1->setText(databaseFileFor(schoolKeys.at(row)));
}

void Form123::List1_DblClick()
{
    const int row = List1->currentRow();
    // A double click beside the rows, with none chosen, chooses nothing.
    if (m_handedOver || row < 0 || row >= schoolKeys.size() || !List1->item(row)->isSelected())
        return;
    const QString key = schoolKeys.at(row);
    if (!usableKey(key)) {
        RtlMsgBox(unusableKeyText(key), win::vbOKOnly + win::vbExclamation, userTitle());
        return;
    }
    choose(key);
}

void Form123::choose(const QString& key)
{
    Label1->setText(databaseFileFor(key));
    if (!settingsWrite(key.toLower()))
        return;
    schoolKey = key.toLower();
    mdr();
}

bool Form123::settingsWrite(const QString& key)
{
    const QString folder = win::programFolder();
    AppSettings s;
    if (!keptSettings) {
        s.picturePath = AppSettings::defaultPicturePath(folder);
        s.timetableDbPath = AppSettings::defaultTimetableDbPath();
    } else {
        s.picturePath = keptPicturePath;
        s.timetableDbPath = keptTimetableDbPath;
    }
    // The record holds 49 characters of the path; a longer one is cut, and
    // the main window then names the cut path when it cannot open it.
    s.ministryDbPath = win::trimBlanks(Label4->text() + Label1->text()).left(AppSettings::MinistryDbPathWidth);
    s.schoolLetter = key;
    try {
        writeAppSettings(folder, s);
        app().appSettings = readAppSettings(folder);
    } catch (const SettingsError& e) {
        fail(e.arabicText());
        return false;
    }
    return true;
}

void Form123::mdr()
{
    const QString folder = win::programFolder();
    if (!schoolSettingsExist(folder, schoolKey)) {
        SchoolSettings s;
        s.adultFlag = RtlMsgBox(adultQuestion(), win::vbYesNo, QStringLiteral("الرجاء الاختيار")) == win::vbYes
                          ? QStringLiteral("yes")
                          : QStringLiteral("no");
        for (;;) {
            QString name = win::InputBox(counsellorPrompt(), QStringLiteral("الرجاء اكمال المعلومات"));
            s.counsellorName = name.isEmpty() ? counsellorPrompt() : name;
            try {
                writeSchoolSettings(folder, schoolKey, s);
                break;
            } catch (const SettingsError& e) {
                // A name with a character the record cannot hold is asked
                // again; anything else ends the start-up.
                if (e.kind() != win::RecordErrorKind::Unencodable) {
                    fail(e.arabicText());
                    return;
                }
                RtlMsgBox(e.arabicText(), win::vbOKOnly + win::vbExclamation, userTitle());
            }
        }
    }
    try {
        app().schoolSettings = readSchoolSettings(folder, schoolKey);
    } catch (const SettingsError& e) {
        fail(e.arabicText());
        return;
    }
    // A rebuild stopped during its swap left the school's set beside its
    // folder, a floppy copy or a ranks pass stopped by a kill left files
    // half moved: both are put right before anything looks at the folder.
    // The folder may exist already; that is fine.
    const core::FolderRecovery recovered = core::openSchoolFolder(folder, schoolKey);
    if (!recovered.ok())
        RtlMsgBox(recovered.failure, win::vbOKOnly + win::vbExclamation, userTitle());

    m_handedOver = true;
    hide();
    app().showWindow(QStringLiteral("mune"));
}

void Form123::closeEvent(QCloseEvent* event)
{
    // Closing the list before a choice ends the program: nothing else is open.
    event->accept();
    if (!m_handedOver)
        app().endProgram();
}

bool Form123::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        List1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zan
