// The weekly absence register: one student's absences over the five school
// days of one week, written straight into the ministry table st_gheyab.
// Each day offers "no absence", "excused" and "unexcused" with the reason
// of an unexcused absence, and every choice is written at once (a new
// record takes the date of its weekday, worked out from the week's dates).
// The daily register opens it.
//
// Promises beyond what a person sees:
//  - The day panels are offered only while a dated week is chosen; a day
//    whose worked-out date is no date (a day past 30) cannot be chosen.
//  - Each list row keeps the number of its student; a row never leads to
//    another student's week.
//  - Showing a student's week writes nothing; a day whose record has a kind
//    the registers do not write shows no option chosen.
#pragma once

#include "students/absencewindow.h"

#include <array>

class QGroupBox;
class QRadioButton;

namespace zan {
class ComboBox;
class ImageBox;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::students {

class geab2 : public AbsenceWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("الغياب الاسبوعي");
    static constexpr int Days = 5;

    geab2();
    ~geab2() override;

    // False (the user told what failed) when the ministry database cannot be
    // read: the window does not open.
    bool Form_Load();

    // ---- procedures
    void ST() override;
    void day();

    // ---- state others read
    // The number of the student whose week is shown ("" when none).
    const QString& shownStudent() const { return m_student; }

    // ---- controls, besides those of AbsenceWindow (element k of an array:
    // object name "Name_k")
    QWidget* Frame1 = nullptr;
    ImageBox* Image1 = nullptr;
    std::array<QGroupBox*, Days> Fr1{};
    std::array<QRadioButton*, Days> Op1{};
    std::array<QRadioButton*, Days> Op2{};
    std::array<QRadioButton*, Days> op3{};
    std::array<ComboBox*, Days> Co1{};
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    TextBox* Text3 = nullptr;

    // ---- events
    void ComboR1_Click();
    void ComboR2_Click();
    void List1_Click();
    void Op1_Click(int k);
    void Op2_Click(int k);
    void op3_Click(int k);
    void Co1_Click(int k);

private:
    void buildControls();
    void showPicture(bool picture);
    // The date of day k into the hidden boxes; false when it is no date.
    bool computeDate(int k);
    HijriDate boxDate() const;
    DayKey keyOf(int k) const;
    bool canWrite() const;
    void showDay(int k, const std::optional<AbsenceRecord>& record);

    QString m_student;
};

}  // namespace zan::students
