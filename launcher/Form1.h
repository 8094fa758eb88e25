// The launcher's only window: five buttons, four of which start an installer
// that lies in the launcher's folder, and one that closes the window and with
// it the launcher.  The installers are started as processes of their own; the
// launcher neither waits for them nor reads what they return, and stays open
// for the next one.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPushButton;

namespace zanlaunch {

class Form1 : public QWidget {
    Q_OBJECT
public:
    // launcherFolder: where the installers lie (the executable's own folder
    // when the launcher runs; a fixture folder in tests).
    explicit Form1(const QString& launcherFolder, QWidget* parent = nullptr);

    QPushButton* Command1;  // system files needed before a first installation
    QPushButton* Command2;  // the main program, boys' schools edition
    QPushButton* Command3;  // the main program, girls' schools edition
    QPushButton* Command5;  // the report engine's runtime files
    QPushButton* Command4;  // exit

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* makeButton(const char* name, int topTwips, const QString& caption);
    void startProgram(const QString& fileName);

    QString folder_;
    QPixmap background_;
};

}  // namespace zanlaunch
