#ifndef QAXDEFAULTFACTORY_H
#define QAXDEFAULTFACTORY_H

#include "qaxfactory.h"

// The program's class factory: it serves the one class "Coravel".
class QAxDefaultFactory : public QAxFactory {
    Q_OBJECT
public:
    QAxDefaultFactory(const QUuid& libId, const QUuid& appId);

    QStringList featureList() const override;
    QObject* createObject(const QString& key) override;
    const QMetaObject* metaObject(const QString& key) const override;
    QUuid classID(const QString& key) const override;
    QUuid interfaceID(const QString& key) const override;
    QUuid eventsID(const QString& key) const override;
    // As --help prints it.
    QString usage() const override;

private:
    const QString m_className;
};

#endif // QAXDEFAULTFACTORY_H
