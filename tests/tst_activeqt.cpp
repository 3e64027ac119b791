// The class factory and the object-safety aggregate, as a host sees them.
#include "app/Coravel.h"
#include "app/ObjectSafetyImpl.h"
#include "app/QAxDefaultFactory.h"

#include "coravel_defaults.h"
#include "qaxbindable.h"
#include "qaxfactory.h"

#include <QtTest>

#include <memory>

namespace {
// COM's standard identifier for IDispatch. The aggregate must refuse it as an interface, yet still
// answer for it when asked about its safety options.
const QUuid kIDispatch(QStringLiteral("{00020400-0000-0000-C000-000000000046}"));
// Stands for an interface that neither the control nor its aggregate offers.
const QUuid kSomeOther(QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"));
} // namespace

// The factory tests all share the one object that qAxFactory() returns, whereas each aggregate
// test makes a Coravel of its own, so reference counts do not carry over from one test or row to
// the next.
class TestActiveQt : public QObject {
    Q_OBJECT
private slots:
    void factoryIsMadeOnceByTheHook();
    void factoryServesOnlyCoravel_data();
    void factoryServesOnlyCoravel();
    void identifiersAreFixedAndDistinct();
    void createAggregateGivesObjectSafety();
    void queryInterface_data();
    void queryInterface();
    void safetyPartForwardsToControllingUnknown();
    void safetyOptions_data();
    void safetyOptions();
    void notAServerByDefault();
};

void TestActiveQt::factoryIsMadeOnceByTheHook()
{
    QAxFactory* factory = qAxFactory();
    QVERIFY(qobject_cast<QAxDefaultFactory*>(factory));
    // A second call must return the same pointer; a factory made anew for each call would fail
    // here.
    QCOMPARE(qAxFactory(), factory);
    QCOMPARE(factory->featureList(), QStringList{QStringLiteral("Coravel")});
}

void TestActiveQt::factoryServesOnlyCoravel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("served");
    // The key has to match exactly: the rows below differ from it by case, by a trailing blank or
    // by one letter in front, and each is refused.
    QTest::newRow("Coravel") << QStringLiteral("Coravel") << true;
    QTest::newRow("lower case") << QStringLiteral("coravel") << false;
    QTest::newRow("trailing blank") << QStringLiteral("Coravel ") << false;
    QTest::newRow("interface name") << QStringLiteral("ICoravel") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestActiveQt::factoryServesOnlyCoravel()
{
    QFETCH(QString, key);
    QFETCH(bool, served);
    QAxFactory* factory = qAxFactory();

    // The test owns what the factory makes and deletes it at the end of the row. For a refused key
    // the pointer is simply null.
    std::unique_ptr<QObject> object(factory->createObject(key));
    if (served) {
        QVERIFY(qobject_cast<Coravel*>(object.get()));
        // Without a parent nothing else deletes the object, which the unique_ptr above depends on.
        QVERIFY(!object->parent());
        QCOMPARE(factory->metaObject(key), &Coravel::staticMetaObject);
        QCOMPARE(factory->classID(key), QUuid(QStringLiteral(CORAVEL_CLSID)));
        QCOMPARE(factory->interfaceID(key), QUuid(QStringLiteral(CORAVEL_IID)));
        QCOMPARE(factory->eventsID(key), QUuid(QStringLiteral(CORAVEL_EVENTSID)));
    } else {
        // A refused key gets an empty answer from every lookup: a null pointer for the object and
        // its meta object, a null identifier for the three others.
        QVERIFY(!object);
        QVERIFY(!factory->metaObject(key));
        QVERIFY(factory->classID(key).isNull());
        QVERIFY(factory->interfaceID(key).isNull());
        QVERIFY(factory->eventsID(key).isNull());
    }
}

void TestActiveQt::identifiersAreFixedAndDistinct()
{
    QAxFactory* factory = qAxFactory();
    const QString key = QStringLiteral("Coravel");
    QCOMPARE(factory->typeLibID(), QUuid(QStringLiteral(CORAVEL_TYPELIBID)));
    QCOMPARE(factory->appID(), QUuid(QStringLiteral(CORAVEL_APPID)));
    const QList<QUuid> ids{factory->classID(key), factory->interfaceID(key), factory->eventsID(key),
                           factory->typeLibID(), factory->appID()};
    // Starting j at i + 1 compares each pair once and never an identifier with itself: five
    // identifiers make 4 + 3 + 2 + 1 = 10 comparisons.
    for (int i = 0; i < ids.size(); ++i) {
        QVERIFY(!ids.at(i).isNull());
        for (int j = i + 1; j < ids.size(); ++j)
            QVERIFY(ids.at(i) != ids.at(j));
    }
}

void TestActiveQt::createAggregateGivesObjectSafety()
{
    Coravel control;
    // An aggregate made by a direct call belongs to the caller, so the test deletes it. The one
    // fetched through aggregate() below is kept by the control and must not be deleted here.
    std::unique_ptr<QAxAggregated> aggregate(control.createAggregate());
    QVERIFY(dynamic_cast<ObjectSafetyImpl*>(aggregate.get()));
    // The module asks once and keeps what it got.
    QAxAggregated* bound = control.aggregate(&control);
    QVERIFY(dynamic_cast<ObjectSafetyImpl*>(bound));
    QCOMPARE(control.aggregate(&control), bound);
}

void TestActiveQt::queryInterface_data()
{
    QTest::addColumn<QUuid>("iid");
    QTest::addColumn<bool>("found");
    QTest::newRow("IObjectSafety") << IID_IObjectSafety << true;
    QTest::newRow("IDispatch") << kIDispatch << false;
    QTest::newRow("another") << kSomeOther << false;
    QTest::newRow("null") << QUuid() << false;
}

void TestActiveQt::queryInterface()
{
    QFETCH(QUuid, iid);
    QFETCH(bool, found);
    Coravel control;

    // As the host asks: through the control's controlling unknown.
    void* out = reinterpret_cast<void*>(0x1);
    // The output starts as a non-null dummy, so the null check for a refused interface can only
    // pass if the call itself cleared it.
    const HRESULT viaOuter = control.controllingUnknown()->QueryInterface(iid, &out);
    // And as the module asks the aggregate itself.
    void* direct = reinterpret_cast<void*>(0x1);
    const long viaAggregate = control.aggregate(&control)->queryInterface(iid, &direct);

    if (found) {
        QCOMPARE(viaOuter, S_OK);
        QCOMPARE(viaAggregate, S_OK);
        // The cast from void* is right only if the call stored a pointer to the IObjectSafety
        // part, which the comparison with the aggregate below confirms.
        IObjectSafety* safety = static_cast<IObjectSafety*>(out);
        QVERIFY(safety);
        QCOMPARE(direct, out);
        // ObjectSafetyImpl has both QAxAggregated and IObjectSafety as bases, and these can lie at
        // different addresses. The dynamic_cast finds the whole object and the static_cast then
        // moves to the interface part, so that like is compared with like.
        QCOMPARE(static_cast<IObjectSafety*>(
                     dynamic_cast<ObjectSafetyImpl*>(control.aggregate(&control))),
                 safety);
    } else {
        QCOMPARE(viaOuter, E_NOINTERFACE);
        QCOMPARE(viaAggregate, E_NOINTERFACE);
        QVERIFY(!out);
        QVERIFY(!direct);
    }
}

void TestActiveQt::safetyPartForwardsToControllingUnknown()
{
    Coravel control;
    IUnknown* outer = control.controllingUnknown();
    void* out = nullptr;
    QCOMPARE(outer->QueryInterface(IID_IObjectSafety, &out), S_OK);
    IObjectSafety* safety = static_cast<IObjectSafety*>(out);

    // Its IUnknown is the outer one: the same identity, the same count.
    void* unknown = nullptr;
    // COM takes two pointers for the same object when both give the same IUnknown, so the part has
    // to hand out the outer one and not itself.
    QCOMPARE(safety->QueryInterface(IID_IUnknown, &unknown), S_OK);
    QCOMPARE(unknown, static_cast<void*>(outer));
    // The calls alternate between part and outer to show a single count. If the first AddRef
    // returns 3, the outer's returns 4, the part's Release 3 and the outer's Release 2. Two of
    // each leave the count where it started.
    const ULONG afterPart = safety->AddRef();
    QCOMPARE(outer->AddRef(), afterPart + 1);
    QCOMPARE(safety->Release(), afterPart);
    QCOMPARE(outer->Release(), afterPart - 1);

    // Asking the part for another interface gets the outer's answer.
    void* other = reinterpret_cast<void*>(0x1);
    QCOMPARE(safety->QueryInterface(kSomeOther, &other), E_NOINTERFACE);
    QVERIFY(!other);
}

void TestActiveQt::safetyOptions_data()
{
    QTest::addColumn<QUuid>("iid");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<quint32>("options");
    // Bit 1 stands for untrusted callers and bit 2 for untrusted data, so 3 means both. The rows
    // vary the interface as well as the bits, because neither may affect the answer.
    QTest::newRow("IDispatch, both") << kIDispatch << 3u << 3u;
    QTest::newRow("IObjectSafety, none") << IID_IObjectSafety << 3u << 0u;
    QTest::newRow("another, caller only") << kSomeOther << 1u << 1u;
    // The option 0x80 lies outside the two known bits, and the call is still expected to succeed.
    QTest::newRow("null, unknown bits") << QUuid() << 0xffffffffu << 0x80u;
}

void TestActiveQt::safetyOptions()
{
    QFETCH(QUuid, iid);
    QFETCH(quint32, mask);
    QFETCH(quint32, options);
    Coravel control;
    void* out = nullptr;
    QCOMPARE(control.controllingUnknown()->QueryInterface(IID_IObjectSafety, &out), S_OK);
    IObjectSafety* safety = static_cast<IObjectSafety*>(out);

    DWORD supported = 0, enabled = 0;
    // The same answer is expected for every identifier in the table, even the null one and one the
    // control does not offer.
    QCOMPARE(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    QCOMPARE(supported, DWORD(3));
    QCOMPARE(enabled, DWORD(3));

    // Setting succeeds and changes nothing.
    QCOMPARE(safety->SetInterfaceSafetyOptions(iid, mask, options), S_OK);
    // Clearing both first matters: the 3 left over from the first query would otherwise hide a
    // second query that writes nothing.
    supported = enabled = 0;
    QCOMPARE(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    QCOMPARE(supported, DWORD(INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA));
    QCOMPARE(enabled, DWORD(3));
}

void TestActiveQt::notAServerByDefault()
{
    // Holds for a test program started in the ordinary way, not launched to serve its controls to
    // other processes.
    QVERIFY(!QAxFactory::isServer());
}

QTEST_MAIN(TestActiveQt)
#include "tst_activeqt.moc"
