// The printing help: a picture (nortron.jpg of the program folder) that
// shows how to pause the antivirus shield while reports print, under a
// framed note.  Laid out left to right, as the picture reads.  It unloads
// when closed, and its next showing loads the picture again.
#pragma once

#include <QWidget>

namespace zan {

class ImageBox;
class Label;

class Form5 : public QWidget {
    Q_OBJECT
public:
    static QString pictureFile();  // "nortron.jpg"

    Form5();

    // Loads the picture; a picture that cannot be read is said in a message
    // and the window shows the note alone.
    void Form_Load();

    ImageBox* im;
    Label* Label1;
};

}  // namespace zan
