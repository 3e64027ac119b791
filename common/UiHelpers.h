#ifndef UIHELPERS_H
#define UIHELPERS_H

#include <QSize>
#include <QString>

class QColor;
class QPushButton;
class QWidget;

// Dresses an image button: normal, pressed and hover images from the
// application's image folder; the button takes no keyboard focus.
void setButtonImages(QPushButton* button, const QString& normal, const QString& pressed,
                     const QString& hover);

// The close button of a dialog's title band: no text, the tooltip, the
// close images, 25 x 25 at the top, 36 pixels left of the dialog's right
// edge.
void dressCloseButton(QPushButton* button, const QString& tooltip);

// Fills the widget's background with one colour (the window brush of every
// colour group, filled automatically).
void setBackgroundColour(QWidget* widget, const QColor& colour);

// Moves a window so that it is centred on the screen: the primary screen when
// the desktop has two or more screens, else the whole desktop.
void centreOnScreen(QWidget* window);
// The rectangle size used for centring (see centreOnScreen).
QSize screenSizeForCentring();

#endif // UIHELPERS_H
