/*
 * Describes the served classes as IDL text, built from their Qt meta-objects. qAxIdlText() writes
 * the library's head and has writeClass() add each key of the factory: properties first, then
 * slots and signals through writeMethods(). A member whose types have no IDL form is left out.
 * qAxDumpIdl() puts the text into a file and reports success only after it was flushed, synced and
 * closed.
 */
#include "qaxidl.h"

#include "qaxfactory.h"

#include <QFile>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSet>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty result means that the type can't be described, while "void" is a proper answer, though
// one that methodLine() accepts only as a return type.
QString idlType(const QByteArray& type)
{
    if (type.isEmpty() || type == "void")
        return QStringLiteral("void");
    if (type == "int" || type == "uint")
        return QStringLiteral("int");
    if (type == "bool")
        return QStringLiteral("VARIANT_BOOL");
    if (type == "double" || type == "qreal")
        return QStringLiteral("double");
    if (type == "QString")
        return QStringLiteral("BSTR");
    if (type == "QColor")
        return QStringLiteral("OLE_COLOR");
    if (type == "QFont")
        return QStringLiteral("IFontDisp*");
    if (type == "QDateTime")
        return QStringLiteral("DATE");
    return QString(); // no automation type: left out of the description
}

// QUuid's text has braces, which IDL doesn't want: of 38 characters the middle 36 are kept.
QString uuidText(const QUuid& id)
{
    QString s = id.toString();
    return s.mid(1, s.size() - 2).toUpper();
}

// "returnType name(type a, type b)" or empty when a type has no IDL form.
QString methodLine(const QMetaMethod& m, int dispId)
{
    const QString ret = idlType(m.typeName());
    if (ret.isEmpty())
        return QString();
    QStringList params;
    const QList<QByteArray> types = m.parameterTypes();
    const QList<QByteArray> names = m.parameterNames();
    for (int i = 0; i < types.size(); ++i) {
        const QString t = idlType(types.at(i));
        // One parameter that can't be described drops the whole method, since a shorter list would
        // describe a different call.
        if (t.isEmpty() || t == QLatin1String("void"))
            return QString();
        // A parameter declared without a name is called after its position: p0, p1 and so on.
        const QString n = names.value(i).isEmpty() ? QStringLiteral("p%1").arg(i)
                                                   : QString::fromLatin1(names.at(i));
        params << QStringLiteral("[in] %1 %2").arg(t, n);
    }
    // The number fills %1 first; the three texts then go in together, so that a percent sign in
    // one isn't taken for a place marker.
    return QStringLiteral("\t\t[id(%1)] %2 %3(%4);\n")
        .arg(dispId)
        .arg(ret, QString::fromLatin1(m.name()), params.join(QStringLiteral(", ")));
}

// The methods of one kind, each name once: overloads and the copies moc
// makes for default arguments have no place in a dispatch interface.
// Dispatch ids follow the properties, so that no two members share one.
void writeMethods(QTextStream& out, const QMetaObject* mo, QMetaMethod::MethodType type)
{
    QSet<QByteArray> written;
    // Counting from 0 takes in the inherited methods too, so public slots and signals of the base
    // classes are described as well.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != type || m.access() != QMetaMethod::Public
            || (m.attributes() & QMetaMethod::Cloned) || written.contains(m.name()))
            continue;
        // With 3 properties, ids 0 to 2 are theirs and the method at index 4 gets 7. Slots and
        // signals share one index, so their ids differ as well.
        const QString line = methodLine(m, mo->propertyCount() + i);
        if (line.isEmpty())
            continue;
        // Noted only once a line was made: an overload that can't be described leaves the name
        // free for a later one that can.
        written.insert(m.name());
        out << line;
    }
}

void writeClass(QTextStream& out, QAxFactory* factory, const QString& key)
{
    const QMetaObject* mo = factory->metaObject(key);
    // A key without a meta-object is left out, and the rest of the library is still written.
    if (!mo)
        return;
    out << "\t[\n\t\tuuid(" << uuidText(factory->interfaceID(key)) << "),\n"
        << "\t\thelpstring(\"" << key << " Interface\")\n\t]\n"
        << "\tdispinterface I" << key << "\n\t{\n\tproperties:\n";
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QString t = idlType(p.typeName());
        // A skipped property leaves its id unused; the others keep theirs, as the id is the
        // property's index.
        if (t.isEmpty() || !p.isScriptable())
            continue;
        out << "\t\t[id(" << i << ")" << (p.isWritable() ? "" : ", readonly") << "] " << t << ' '
            << p.name() << ";\n";
    }
    out << "\tmethods:\n";
    writeMethods(out, mo, QMetaMethod::Slot);
    out << "\t};\n\n";

    out << "\t[\n\t\tuuid(" << uuidText(factory->eventsID(key)) << "),\n"
        << "\t\thelpstring(\"" << key << " Events Interface\")\n\t]\n"
        << "\tdispinterface I" << key << "Events\n\t{\n\tproperties:\n\tmethods:\n";
    writeMethods(out, mo, QMetaMethod::Signal);
    out << "\t};\n\n";

    // The coclass refers to both dispinterfaces by name and therefore follows them. The one marked
    // source is the one whose events the control fires.
    out << "\t[\n\t\taggregatable,\n\t\thelpstring(\"" << key << " Class\"),\n"
        << "\t\tuuid(" << uuidText(factory->classID(key)) << ")\n\t]\n"
        << "\tcoclass " << key << "\n\t{\n"
        << "\t\t[default] dispinterface I" << key << ";\n"
        << "\t\t[default, source] dispinterface I" << key << "Events;\n\t};\n";
}

} // namespace

QString qAxIdlText(QAxFactory* factory, const QString& version)
{
    QString text;
    if (!factory)
        return text;
    const QStringList keys = factory->featureList();
    // The library is named after the first key: "Player" would give "PlayerLib", and an empty list
    // gives "ServerLib".
    const QString lib = (keys.isEmpty() ? QStringLiteral("Server") : keys.first())
        + QStringLiteral("Lib");
    QTextStream out(&text);
    out << "/****************************************************************************\n"
        << "** Interface definition of the " << lib << " server module\n"
        << "****************************************************************************/\n\n"
        << "import \"ocidl.idl\";\n#include <olectl.h>\n\n"
        << "[\n\tuuid(" << uuidText(factory->typeLibID()) << "),\n"
        << "\tversion(" << version << "),\n"
        << "\thelpstring(\"" << lib << ' ' << version << " Type Library\")\n]\n"
        << "library " << lib << "\n{\n"
        << "\timportlib(\"stdole32.tlb\");\n\timportlib(\"stdole2.tlb\");\n\n";
    for (const QString& key : keys)
        writeClass(out, factory, key);
    out << "};\n";
    return text;
}

bool qAxDumpIdl(QAxFactory* factory, const QString& fileName, const QString& version,
                QString* error)
{
    // Lets each failing path store its reason and return false in one statement; callers who don't
    // want the reason may pass null.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!factory)
        return fail(QStringLiteral("no class factory"));
    QFile file(fileName);
    // Opening empties an existing file at once, so an earlier description is lost even if the
    // writing then fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return fail(file.errorString());
    // A write is only done once it reached the file: the buffer is flushed
    // and the file closed before success is said (a full disk, /dev/full).
    const QByteArray bytes = qAxIdlText(factory, version).toUtf8();
    bool done = file.write(bytes) == bytes.size() && file.flush();
    // Taken before close(), which can change the file's error state.
    QString reason = done ? QString() : file.errorString();
    // fsync() reports EINVAL for things that can't be synced, such as a pipe; that doesn't mean
    // the data was lost, so it isn't counted as a failure.
    if (done && ::fsync(file.handle()) != 0 && errno != EINVAL) {
        done = false;
        reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    file.close();
    // Closing can fail too, and is the last chance to hear of it.
    if (done && file.error() != QFileDevice::NoError) {
        done = false;
        reason = file.errorString();
    }
    if (done)
        return true;
    // Half a description is none: a regular file goes, anything else (a
    // device, a pipe) is left alone.
    struct stat st;
    // lstat() looks at the name itself: a symbolic link is not a regular file, so neither the link
    // nor its target is removed.
    if (::lstat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode))
        QFile::remove(fileName);
    return fail(reason.isEmpty() ? QStringLiteral("the file could not be written") : reason);
}
