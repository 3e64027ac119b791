/*
 * Supplies the class factory's defaults, the server flag and the process's one factory. Ids and
 * usage that a factory doesn't override come back null or empty.
 */
#include "qaxfactory.h"

#include <atomic>

// Defined by QAXFACTORY_EXPORT, which the program has to use once.
QAxFactory* qax_instantiate();

namespace {
// Atomic, so that threads may read it while it is set.
std::atomic<bool> g_isServer{false};
}

QAxFactory::QAxFactory(const QUuid& libId, const QUuid& appId) : m_libId(libId), m_appId(appId)
{
}

QAxFactory::~QAxFactory() = default;

QUuid QAxFactory::classID(const QString&) const
{
    return QUuid();
}

QUuid QAxFactory::interfaceID(const QString&) const
{
    return QUuid();
}

QUuid QAxFactory::eventsID(const QString&) const
{
    return QUuid();
}

QString QAxFactory::usage() const
{
    return QString();
}

bool QAxFactory::isServer()
{
    return g_isServer.load();
}

void QAxFactory::setServer(bool server)
{
    g_isServer.store(server);
}

QAxFactory* qAxFactory()
{
    // Made once and kept for the life of the process, as a server's
    // factory is.
    static QAxFactory* factory = qax_instantiate();
    return factory;
}
