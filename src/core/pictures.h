// The program's small pictures, drawn in code so that no picture file has
// to ship for them: the toolbar icons of the main window (a pictogram on a
// tinted tile with its Arabic caption under it), the logo of the start-up
// window and of the About box, and the mail cursor of the About box.
//
// The large pictures (the main window's background mulan_02_800.jpg and the
// printing help nortron.jpg) are files of the program folder, since the
// user may replace them; tools/pictures draws the ones we ship.
#pragma once

#include <QPixmap>
#include <QString>

namespace zan::pictures {

enum class Pictogram {
    Rebuild,    // two arrows in a circle
    Teacher,    // a person at a board
    Report,     // a sheet with lines and a chart
    Groups,     // three persons
    Skills,     // a star
    Absence,    // a calendar leaf with a cross
    Phone,      // a handset
    Settings,   // a gear
    About,      // "i" in a circle
    FollowUp,   // a clipboard with a tick
    Exit,       // a door with an arrow
    Printer,    // a printer with a sheet coming out
};

// A toolbar icon of `size` pixels (twice the size it is shown at, for a
// sharp stretch): the pictogram on a tile of `tint` with `caption` under it.
QPixmap toolbarIcon(Pictogram pictogram, const QString& caption, const QColor& tint, QSize size = QSize(106, 106));

// A tab's picture: `text` in white on a rounded tile of `tint`, `size`
// pixels as shown (drawn at twice that for a sharp screen), the text as large
// as fits.
QPixmap captionTile(const QString& text, const QColor& tint, QSize size);

// The product's logo: an open book under a crescent, on a round green seal.
QPixmap logo(int size = 128);

// A small "save" picture for a picture button: a blue diskette.
QPixmap saveIcon(int size = 32);

// A small "print" picture for the print buttons: a grey printer with a
// printed sheet coming out of it.
QPixmap printerIcon(int size = 32);

}  // namespace zan::pictures
