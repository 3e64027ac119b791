#ifndef QAXFACTORY_H
#define QAXFACTORY_H

#include <QObject>
#include <QStringList>
#include <QUuid>

class QMetaObject;

// The class factory of a COM server module: it names the classes it serves
// and makes their instances.
class QAxFactory : public QObject {
    Q_OBJECT
public:
    QAxFactory(const QUuid& libId, const QUuid& appId);
    ~QAxFactory() override;

    virtual QStringList featureList() const = 0;
    virtual QObject* createObject(const QString& key) = 0;
    virtual const QMetaObject* metaObject(const QString& key) const = 0;
    virtual QUuid classID(const QString& key) const;
    virtual QUuid interfaceID(const QString& key) const;
    virtual QUuid eventsID(const QString& key) const;

    virtual QUuid typeLibID() const { return m_libId; }
    virtual QUuid appID() const { return m_appId; }

    // The program's usage, which the start routine prints after a switch
    // it refuses; empty for none.
    virtual QString usage() const;

    // True when the process was started to serve instances (-activex,
    // -embedding).
    static bool isServer();
    static void setServer(bool server);

private:
    QUuid m_libId;
    QUuid m_appId;
};

// The process's factory, made once through the factory hook below.
QAxFactory* qAxFactory();

// Defines the factory hook: the module calls it once to make its factory.
#define QAXFACTORY_EXPORT(IMPL, TYPELIB, APPID)                          \
    QAxFactory* qax_instantiate()                                        \
    {                                                                    \
        return new IMPL(QUuid(QStringLiteral(TYPELIB)), QUuid(QStringLiteral(APPID))); \
    }

#endif // QAXFACTORY_H
