#ifndef QAXIDL_H
#define QAXIDL_H

#include <QString>

class QAxFactory;

// Writes the interface description of every class the factory serves, made
// from their meta-objects. False with a reason when it cannot.
bool qAxDumpIdl(QAxFactory* factory, const QString& fileName, const QString& version,
                QString* error);
QString qAxIdlText(QAxFactory* factory, const QString& version);

#endif // QAXIDL_H
