#include "common/ProgramFont.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QScreen>
#include <QStringList>

namespace {
const char kDpiVariable[] = "QT_FONT_DPI";
}

const char* ProgramFont::family()
{
    return "Liberation Sans";
}

const char* ProgramFont::cjkFamily()
{
    return "WenQuanYi Micro Hei";
}

const char* ProgramFont::formFamily()
{
    return "Timers";
}

bool ProgramFont::fixDotsPerInch()
{
    // A resolution the user set on purpose stands.
    if (qEnvironmentVariableIsSet(kDpiVariable))
        return false;
    qputenv(kDpiVariable, QByteArray::number(kDotsPerInch));
    return true;
}

void ProgramFont::apply(bool dpiFixedHere)
{
    if (dpiFixedHere) {
        // Qt reads the resolution once, as the screens are made; programs
        // this one starts (a browser) keep their own.
        for (QScreen* screen : QGuiApplication::screens())
            screen->logicalDotsPerInchY();
        qunsetenv(kDpiVariable);
    }
    const QString latin = QLatin1String(family());
    const QString cjk = QLatin1String(cjkFamily());
    QFont::insertSubstitutions(QLatin1String(formFamily()), {latin, cjk});
    // Substitutes of a family that exists are its glyph fallbacks.
    QFont::insertSubstitution(latin, cjk);
    QApplication::setFont(QFont(latin, kPointSize));
}
