/*
 * Styles and places widgets; a null widget is ignored. Positions come from the sizes at the moment
 * of the call and do not follow later changes. The parent or window must therefore have its final
 * size first.
 */
#include "common/UiHelpers.h"

#include "common/AppFolder.h"

#include <QColor>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

void setButtonImages(QPushButton* button, const QString& normal, const QString& pressed,
                     const QString& hover)
{
    if (!button)
        return;
    // The two hover rules exclude each other through pressed and !pressed; the first rule's image
    // shows while the pointer is off the button.
    const QString style = QStringLiteral("QPushButton {border-image:url(") + imagePath(normal)
        + QStringLiteral("); font-size:12px;} QPushButton:hover:pressed {border-image:url(")
        + imagePath(pressed)
        + QStringLiteral(");font-size:12px;} QPushButton:hover:!pressed {border-image:url(")
        + imagePath(hover) + QStringLiteral(");font-size:12px;} ");
    button->setStyleSheet(style);
    button->setFocusPolicy(Qt::NoFocus);
}

void dressCloseButton(QPushButton* button, const QString& tooltip)
{
    if (!button)
        return;
    button->setText(QString());
    button->setToolTip(tooltip);
    setButtonImages(button, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    const int width = button->parentWidget() ? button->parentWidget()->width() : 0;
    // In a parent 400 wide the button spans x 364 to 389, which leaves 11 pixels free at its
    // right.
    button->setGeometry(width - 36, 0, 25, 25);
}

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette pal = widget->palette();
    pal.setBrush(QPalette::Window, colour);
    widget->setPalette(pal);
    // Without this a child widget would leave its window brush unpainted and show its parent's
    // background.
    widget->setAutoFillBackground(true);
}

QSize screenSizeForCentring()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QSize(0, 0);
    if (screens.size() >= 2)
        return primary->geometry().size();
    return primary->virtualGeometry().size();
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QSize screen = screenSizeForCentring();
    // A 1920 x 1080 screen and an 800 x 600 window give (560, 240).
    window->move((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
}
