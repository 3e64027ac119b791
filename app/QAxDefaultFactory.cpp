/*
 * Answers ActiveQt's questions about the single class it serves, by comparing each key with the
 * name set in the constructor. A key that differs gets a null pointer or a null QUuid.
 */
#include "app/QAxDefaultFactory.h"

#include "app/CommandLine.h"
#include "app/Coravel.h"

#include "coravel_defaults.h"

QAxDefaultFactory::QAxDefaultFactory(const QUuid& libId, const QUuid& appId)
    : QAxFactory(libId, appId), m_className(QStringLiteral("Coravel"))
{
}

QStringList QAxDefaultFactory::featureList() const
{
    return QStringList{m_className};
}

QObject* QAxDefaultFactory::createObject(const QString& key)
{
    if (key != m_className)
        return nullptr;
    // Without a QObject parent nothing deletes the control by itself; that falls to the caller.
    return new Coravel(nullptr);
}

const QMetaObject* QAxDefaultFactory::metaObject(const QString& key) const
{
    if (key != m_className)
        return nullptr;
    return &Coravel::staticMetaObject;
}

QUuid QAxDefaultFactory::classID(const QString& key) const
{
    // The comparison is case-sensitive: "coravel" gets the null id.
    return key == m_className ? QUuid(QStringLiteral(CORAVEL_CLSID)) : QUuid();
}

QUuid QAxDefaultFactory::interfaceID(const QString& key) const
{
    return key == m_className ? QUuid(QStringLiteral(CORAVEL_IID)) : QUuid();
}

QUuid QAxDefaultFactory::eventsID(const QString& key) const
{
    return key == m_className ? QUuid(QStringLiteral(CORAVEL_EVENTSID)) : QUuid();
}

QString QAxDefaultFactory::usage() const
{
    return CommandLine::usage();
}

// The two ids reach the constructor as libId and appId.
QAXFACTORY_EXPORT(QAxDefaultFactory, CORAVEL_TYPELIBID, CORAVEL_APPID)
