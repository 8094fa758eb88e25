// zanlaunch's entry point: one window that starts the installers lying beside
// the executable; the launcher ends when that window closes.
#include "Form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    zanlaunch::Form1 form(QCoreApplication::applicationDirPath());
    form.show();
    return app.exec();
}
