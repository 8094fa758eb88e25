// zanbrod's entry point: the program folder is the folder of the executable.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    return 0;
}
