// The About box: the product title, the edition text, the authors' greeting,
// a mail link and a web link (URLLink1).
//
// Its labels also serve the main window: the main window's load writes the
// edition text of the school's kind into Label1, which loads the box without
// showing it.  The box unloads when closed; its next use loads it again.
#pragma once

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace zan {

class ImageBox;
class Label;
class URLLink;

class About : public QWidget {
    Q_OBJECT
public:
    // Design texts of the two labels.
    static QString productTitle();   // "diverovo2011"
    static QString designEdition();  // "الاصدار  الخامس والخمسون"
    static QString mailAddress();
    static QString forumAddress();   // the URL of URLLink1

    About();

    void Form_Load();
    void cmdOK_Click();
    void Label3_Click();
    void Label3_MouseMove();
    void Form_MouseMove();

    ImageBox* Image1;
    Label* Label2;
    Label* Label1;
    QPlainTextEdit* Text2;
    Label* Label3;
    URLLink* URLLink1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    Label* lblTitle;
    QFrame* Line1;
    QFrame* Line2;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace zan
