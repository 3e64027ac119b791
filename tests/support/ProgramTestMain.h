#ifndef PROGRAMTESTMAIN_H
#define PROGRAMTESTMAIN_H

#include <QApplication>
#include <QtTest>

// The application's attributes as the program's own start sets them (shared
// GL contexts for the tiles and full screen), before the QApplication.
inline void setProgramAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

// A test main that sets the application up as the program's own start does.
#define CORAVEL_PROGRAM_TEST_MAIN(TestClass)                                      \
    int main(int argc, char* argv[])                                              \
    {                                                                             \
        setProgramAttributes();                                                   \
        QApplication app(argc, argv);                                             \
        TestClass test;                                                           \
        return QTest::qExec(&test, argc, argv);                                   \
    }

#endif // PROGRAMTESTMAIN_H
