// Fuzz target for the keyed unarchiver and the property-list reader: any input must
// give a value or an error, never a crash, a hang or runaway memory. What decodes is
// written again and must read back.

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/registry.h>

#include <QVariant>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

const QStringList kFuzzKeys = {"root", "a", "b", "child", "title", "foo", "value", "NS.objects", "$class"};

} // namespace

// Reads every kind of key through the typed coder forms and writes back what it kept.
class FuzzObject : public foundation::Object {
    Q_OBJECT
public:
    QVariantMap values;
    // Objects only weakly, so object cycles in the input cannot leak.
    QList<foundation::WeakObjectRef> objects;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        for (auto it = values.begin(); it != values.end(); ++it) coder.encodeObject(it.value(), it.key());
        for (qsizetype i = 0; i < objects.size(); ++i)
            coder.encodeObject(objects[i].lock(), QStringLiteral("object%1").arg(i));
    }

    bool initWithCoder(foundation::KeyedUnarchiver& coder) override {
        for (const QString& key : kFuzzKeys) {
            if (!coder.containsValueForKey(key)) continue;
            const QVariant v = coder.decodeObjectForKey(key);
            if (foundation::isBoxedObject(v))
                objects.append(foundation::unboxObject(v));
            else if (v.isValid() && !containsObjects(v))
                values.insert(key, v);
            coder.decodeBoolForKey(key);
            coder.decodeInt32ForKey(key);
            coder.decodeIntegerForKey(key);
            coder.decodeDoubleForKey(key);
            coder.decodeFloatForKey(key);
            coder.decodeCGPointForKey(key);
            coder.decodeBytesForKey(key);
            coder.decodeStringForKey(key);
            coder.decodeArrayForKey(key);
            coder.decodeDictionaryForKey(key);
            coder.decodeVector3ForKey(key, {});
            coder.decodeVector4ForKey(key);
            coder.decodeObjectOfClass<FuzzObject>(key);
        }
        return true;
    }

    static bool containsObjects(const QVariant& v) {
        if (foundation::isBoxedObject(v) || v.metaType() == QMetaType::fromType<foundation::ObjectSet>()) return true;
        if (v.metaType() == QMetaType::fromType<foundation::CollectionCycle>()) return true;
        if (v.metaType().id() == QMetaType::QVariantList) {
            for (const QVariant& m : v.toList())
                if (containsObjects(m)) return true;
        }
        if (v.metaType().id() == QMetaType::QVariantMap) {
            for (const QVariant& m : v.toMap())
                if (containsObjects(m)) return true;
        }
        if (v.metaType() == QMetaType::fromType<foundation::VariantSet>()) {
            for (const QVariant& m : v.value<foundation::VariantSet>().members)
                if (containsObjects(m)) return true;
        }
        return false;
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::once_flag once;
    std::call_once(once, [] {
        foundation::registerClass<FuzzObject>();
        // Archived names the seed corpus uses.
        for (const char* name : {"TestDummy", "TestDummyExtended", "Note", "TreeNode"})
            foundation::KeyedUnarchiver::setClassForClassName(&FuzzObject::staticMetaObject, QString::fromLatin1(name));
    });
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const QVariant plist = foundation::PropertyList::read(bytes);
    if (plist.isValid()) {
        foundation::PropertyList::write(plist, foundation::PropertyList::Format::Binary);
        foundation::PropertyList::write(plist, foundation::PropertyList::Format::Xml);
    }

    const QList<const QMetaObject*> allowed{&FuzzObject::staticMetaObject};
    foundation::Error error;
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(allowed, bytes, &error);
    if (error) return 0;

    foundation::Error writeError;
    const QByteArray again = foundation::KeyedArchiver::archivedDataWithRootObject(root, &writeError);
    if (writeError) return 0;
    foundation::Error readError;
    foundation::KeyedUnarchiver::unarchivedObjectOfClasses(allowed, again, &readError);
    if (readError) {
        // Our own archive of something we just read must read back.
        qFatal("re-encoded archive does not read back: %s", qPrintable(readError.toString()));
    }
    return 0;
}

#include "unarchiver_fuzz.moc"
