#pragma once

// Keyed archives in the platform's "NSKeyedArchiver" format (version 100000): a
// property list with "$archiver", "$version", "$top" {"root": UID} and "$objects"
// ("$null" first, then every object once, each object a dictionary whose "$class"
// refers to a {"$classname", "$classes"} entry). Files made by the original platform
// read here and ours read there.
//
// Values in C++:
//   strings           QString               numbers, booleans   qint64 / double / bool
//   data              QByteArray            dates               QDateTime (UTC)
//   arrays            QVariantList (QStringList is written as an array too)
//   dictionaries      QVariantMap (also QVariantHash on writing). Number keys read as
//                     their decimal text; any other key that is not a string makes
//                     the archive fail to read.
//   sets              foundation::VariantSet, ordered == false
//   ordered sets      foundation::ObjectSet when every member is an object, else
//                     foundation::VariantSet with ordered == true
//   URLs              QUrl                  UUIDs               QUuid
//   boxed values      QPointF, QSizeF, QRectF, foundation::Range (QPoint, QSize,
//                     QRect are written as their floating forms)
//   regular expressions  QRegularExpression
//   objects           foundation::ObjectRef (or a declared std::shared_ptr<T>),
//                     made through the class registry, then initWithCoder
//   no object         an invalid QVariant ("$null")
// A collection that contains itself (directly or through other collections) reads
// with a foundation::CollectionCycle in place of each inner reference to it, and is
// written back as that same cycle. An object reached again from inside itself fails
// the decode (ObjectCycle) unless the object given it accepts it
// (Object::acceptsAncestorReference).
//
// Collections are written as their mutable classes (NSMutableArray, ...) unless
// setMutableCollections(false): a reader that expects an immutable collection takes
// a mutable one, not the other way round.
//
// Decoding creates only classes on the caller's allow-list (and their subclasses)
// besides the value classes above, checks the type of each value before use (a
// typed decoder given a value of another type returns nothing), and fails a
// malformed archive with a foundation::Error (ArchiveErrorDomain) instead of
// crashing, recursing without end or taking unbounded memory. An unarchiver is used
// by one thread at a time; different unarchivers may run on different threads.

#include <platform/foundation/archivekey.h>
#include <platform/foundation/error.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/values.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace foundation {

// An unordered set (NSSet), or an ordered set whose members are not all objects.
struct VariantSet {
    QVariantList members;
    bool ordered = false;
    // Unordered sets compare regardless of order.
    bool operator==(const VariantSet& other) const;
};

// Stands for the collection that encloses this place `level` collections out
// (0: the collection that directly holds this value).
struct CollectionCycle {
    int level = 0;
    bool operator==(const CollectionCycle&) const = default;
};

namespace detail {
struct Writer;
struct Reader;
} // namespace detail

class KeyedArchiver {
public:
    enum ErrorCode { UnsupportedValue = 1, WriteFailed = 2 };

    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // The archive of root under "root"; empty bytes and *error when something in it
    // cannot be archived.
    static QByteArray archivedDataWithRootObject(const QVariant& root, Error* error = nullptr);
    static QByteArray archivedDataWithRootObject(const ObjectRef& root, Error* error = nullptr);
    static bool archiveRootObject(const QVariant& root, const QString& path, Error* error = nullptr);

    void setOutputFormat(PropertyList::Format format);
    void setMutableCollections(bool mutableClasses);
    // Writes objects of cls (not its subclasses) under another class name.
    void setClassName(const QString& name, const QMetaObject* cls);

    // Typed forms, within the object being encoded (at the top: the "$top" table).
    void encodeObject(const QVariant& value, const QString& key);
    void encodeObject(const ObjectRef& object, const QString& key);
    template <class T> void encodeObject(const std::shared_ptr<T>& object, const QString& key) {
        encodeObject(ObjectRef(object), key);
    }
    void encodeRootObject(const QVariant& value) { encodeObject(value, QStringLiteral("root")); }
    void encodeBool(bool value, const QString& key);
    void encodeInt32(qint32 value, const QString& key);
    void encodeInt64(qint64 value, const QString& key);
    void encodeInteger(qint64 value, const QString& key);
    void encodeFloat(float value, const QString& key);
    void encodeDouble(double value, const QString& key);
    void encodeBytes(const QByteArray& bytes, const QString& key);
    void encodeBytes(const char* bytes, qsizetype length, const QString& key);
    // The point form: the string "{x, y}".
    void encodeCGPoint(const QPointF& point, const QString& key);
    // 16 bytes: x, y, z, w as little-endian 32-bit floats.
    void encodeVector4(const Vector4& value, const QString& key);
    // An array of three numbers holding x, y, z as 32-bit floats.
    void encodeVector3(const Vector3& value, const QString& key);

    // Ends encoding (later encode calls are ignored) and returns the archive.
    QByteArray encodedData();
    void finishEncoding();
    // The first value that could not be archived (written as no object).
    const Error& error() const;

private:
    std::unique_ptr<detail::Writer> w_;
};

class KeyedUnarchiver {
public:
    enum ErrorCode {
        NotAnArchive = 1, // not a property list, or not a keyed archive
        MissingRoot = 2,
        BadReference = 3, // UID outside the object table
        BadObject = 4,    // an object entry of the wrong kind
        BadClass = 5,     // a class entry without a proper name or chain
        UnknownClass = 6,
        ClassNotAllowed = 7,
        TooComplex = 8, // nested too deeply, or too much work for its size
        ReadFailed = 9,
        ObjectCycle = 10, // an object reached again from inside itself, by one that does not accept it
    };

    // Parses the archive; error() tells whether that worked.
    explicit KeyedUnarchiver(const QByteArray& data);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // The root object of an archive; only the listed classes (and their subclasses)
    // besides the value classes may be created. An archive whose root is "$null"
    // gives an invalid QVariant and no error.
    static QVariant unarchivedObjectOfClasses(const QList<const QMetaObject*>& classes, const QByteArray& data,
                                              Error* error = nullptr);
    static QVariant unarchivedObjectOfClassesFromFile(const QList<const QMetaObject*>& classes, const QString& path,
                                                      Error* error = nullptr);
    // The root when it is an object of class cls (or a subclass), else null.
    static ObjectRef unarchivedObjectOfClass(const QMetaObject* cls, const QByteArray& data, Error* error = nullptr);
    template <class T>
    static std::shared_ptr<T> unarchivedObjectOfClass(const QByteArray& data, Error* error = nullptr) {
        return std::dynamic_pointer_cast<T>(unarchivedObjectOfClass(&T::staticMetaObject, data, error));
    }

    // Archived class names that read as current classes. The per-unarchiver table
    // is consulted first, then the process-wide one (the registry's aliases).
    void setClass(const QMetaObject* cls, const QString& archivedName);
    static void setClassForClassName(const QMetaObject* cls, const QString& archivedName);

    void setAllowedClasses(const QList<const QMetaObject*>& classes);
    const QList<const QMetaObject*>& allowedClasses() const;

    // Top level: the object under key in "$top"; a missing key is an error.
    QVariant decodeTopLevelObjectForKey(const QString& key = QStringLiteral("root"));

    // Typed forms, within the object being decoded (at the top: the "$top" table).
    bool containsValueForKey(const QString& key) const;
    QVariant decodeObjectForKey(const QString& key);
    // The object when it is of class cls (or a subclass), else null.
    ObjectRef decodeObjectOfClass(const QMetaObject* cls, const QString& key);
    template <class T> std::shared_ptr<T> decodeObjectOfClass(const QString& key) {
        return std::dynamic_pointer_cast<T>(decodeObjectOfClass(&T::staticMetaObject, key));
    }
    // Decodes with classes allowed in addition for this call; the result must be one
    // of them, else nothing.
    ObjectRef decodeObjectOfClasses(const QList<const QMetaObject*>& classes, const QString& key);
    // A null string / empty container / empty bytes when absent or of another type.
    QString decodeStringForKey(const QString& key);
    QVariantList decodeArrayForKey(const QString& key);
    QVariantMap decodeDictionaryForKey(const QString& key);
    QByteArray decodeBytesForKey(const QString& key);
    // Numbers read across kinds (an integer where a real is expected and the other
    // way round); absent or another type gives 0 / false. decodeInt32ForKey gives 0
    // for a value outside the 32-bit range.
    bool decodeBoolForKey(const QString& key);
    qint32 decodeInt32ForKey(const QString& key);
    qint64 decodeInt64ForKey(const QString& key);
    qint64 decodeIntegerForKey(const QString& key);
    float decodeFloatForKey(const QString& key);
    double decodeDoubleForKey(const QString& key);
    // The point form "{x, y}" (also a boxed point); (0, 0) when absent.
    QPointF decodeCGPointForKey(const QString& key);

    // The stored value when the key is present, else the default.
    bool decodeBoolForKey(const QString& key, bool defaultBool);
    double decodeDoubleForKey(const QString& key, double defaultDouble);
    qint64 decodeIntegerForKey(const QString& key, qint64 defaultInteger);
    QPointF decodeCGPointForKey(const QString& key, const QPointF& defaultPoint);
    // A key that is present but holds no object yields no object.
    QVariant decodeObjectForKey(const QString& key, const QVariant& defaultObject);

    // The four floats; the default when the key holds no 16-byte run.
    Vector4 decodeVector4ForKey(const QString& key, const Vector4& defaultVector4 = {});
    // The three values when the stored object is an array of exactly three elements
    // whose first, second and last are numbers; (0, 0, 0) otherwise.
    Vector3 decodeVector3ForKey(const QString& key);
    // The default when the key is absent, otherwise decodeVector3ForKey(key).
    Vector3 decodeVector3ForKey(const QString& key, const Vector3& defaultVector3);

    // The same with a key prepared once (a class's field), for keys asked of many objects.
    bool containsValueForKey(const ArchiveKey& key) const;
    QVariant decodeObjectForKey(const ArchiveKey& key);
    QVariant decodeObjectForKey(const ArchiveKey& key, const QVariant& defaultObject);
    bool decodeBoolForKey(const ArchiveKey& key, bool defaultBool);
    double decodeDoubleForKey(const ArchiveKey& key, double defaultDouble);
    qint64 decodeIntegerForKey(const ArchiveKey& key, qint64 defaultInteger);
    QPointF decodeCGPointForKey(const ArchiveKey& key, const QPointF& defaultPoint);
    Vector4 decodeVector4ForKey(const ArchiveKey& key, const Vector4& defaultVector4);
    Vector3 decodeVector3ForKey(const ArchiveKey& key);
    Vector3 decodeVector3ForKey(const ArchiveKey& key, const Vector3& defaultVector3);
    // The members of the array under key when it holds exactly count of them, each as
    // decodeObjectForKey would give it in the list; false for anything else (an absent
    // key, another shape), which decodeObjectForKey then reads.
    bool decodeArrayMembersForKey(const ArchiveKey& key, QVariant* members, qsizetype count);

    // The first problem met; once set, further decoding gives nothing.
    const Error& error() const;
    // Ends the decode with this error (unless one is set already): what a class that
    // refuses its input tells the reader.
    void failWithError(const Error& error);
    void finishDecoding();

private:
    std::unique_ptr<detail::Reader> r_;
};

} // namespace foundation

Q_DECLARE_METATYPE(foundation::VariantSet)
Q_DECLARE_METATYPE(foundation::CollectionCycle)
