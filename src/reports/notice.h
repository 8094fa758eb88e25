// The student report windows' notice to the user: a right-to-left message
// box with the exclamation icon and OK, under the title "تنبيه", for what a
// window refuses to do or could not do (Form3, Form8, Form111, the panel's
// templates).
#pragma once

#include <QString>

namespace zan::studentreports {

QString noticeTitle();  // "تنبيه"
void notice(const QString& text);

}  // namespace zan::studentreports
