#ifndef PROGRAMTESTMAIN_H
#define PROGRAMTESTMAIN_H

#include <QApplication>
#include <QtTest>

// A test main that sets the application up as the program's own start does
// (shared GL contexts for the tiles and full screen).
#define CORAVEL_PROGRAM_TEST_MAIN(TestClass)                                      \
    int main(int argc, char* argv[])                                              \
    {                                                                             \
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);    \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);         \
        QApplication app(argc, argv);                                             \
        TestClass test;                                                           \
        return QTest::qExec(&test, argc, argv);                                   \
    }

#endif // PROGRAMTESTMAIN_H
