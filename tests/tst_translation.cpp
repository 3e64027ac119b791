// The Chinese translation: every text has its Chinese, and the compiled file
// beside the program gives it back.
#include <QtTest>
#include <QDomDocument>
#include <QTranslator>

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void everyMessageIsTranslated();
};

void TestTranslation::everyMessageIsTranslated()
{
    // The macro comes from the build and must be a string literal, the path of the translation
    // source.
    QFile ts(QStringLiteral(CORAVEL_TS_FILE));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&ts));

    QTranslator translator;
    // The translator is loaded but not installed: the test asks it directly, so a missing entry
    // comes back empty instead of falling back to the source text.
    QVERIFY(translator.load(QStringLiteral("coravel_zh.qm"), QCoreApplication::applicationDirPath()));
    QVERIFY(!translator.isEmpty());

    int messages = 0;
    const QDomNodeList contexts = doc.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        const QByteArray name = context.firstChildElement(QStringLiteral("name")).text().toUtf8();
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("message"))) {
            const QByteArray source = m.firstChildElement(QStringLiteral("source")).text().toUtf8();
            const QDomElement translation = m.firstChildElement(QStringLiteral("translation"));
            const QString where = QString::fromUtf8(name + ": " + source);
            // Finished messages carry no type; unfinished, vanished or obsolete ones do, and fail
            // here.
            QVERIFY2(translation.attribute(QStringLiteral("type")).isEmpty(), qPrintable(where));
            // Plural messages keep their text in numerusform children. Only the first form is
            // checked for text, and the compiled file is not asked for it.
            if (m.attribute(QStringLiteral("numerus")) == QLatin1String("yes")) {
                QVERIFY2(!translation.firstChildElement(QStringLiteral("numerusform")).text().isEmpty(),
                         qPrintable(where));
                continue;
            }
            QVERIFY2(!translation.text().isEmpty(), qPrintable(where));
            const QByteArray comment = m.firstChildElement(QStringLiteral("comment")).text().toUtf8();
            // The comment is part of the lookup key, telling equal source texts apart; null means
            // there is none.
            QCOMPARE(translator.translate(name.constData(), source.constData(),
                                          comment.isEmpty() ? nullptr : comment.constData()),
                     translation.text());
            ++messages;
        }
    }
    // A source file without plain messages would otherwise pass with nothing compared.
    QVERIFY(messages > 0);
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
