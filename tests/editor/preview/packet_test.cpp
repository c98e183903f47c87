// The preview link's wire forms: packets and asset descriptors as keyed archives with
// fixed class names and keys, read from archives built here from that structure.

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEDevice.h>
#include <editor/preview/QVEPreviewPacket.h>

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

using foundation::PlistUid;

// A reference is a type of its own, not a plain number: uid(5) points at object 5, while a bare 5
// is the integer. The descriptor tests rely on the difference.
QVariant uid(quint64 n) { return QVariant::fromValue(PlistUid{n}); }

// The class chain runs from the class itself to its base, as keyed archives write it.
QVariantMap classEntry(const QString& name) {
    return {{"$classname", name}, {"$classes", QVariantList{name, "NSObject"}}};
}

// An archive whose root (object 1) is `root`; `more` follow it in the object table.
QByteArray archive(const QVariantMap& root, const QVariantList& more) {
    // References are indexes into this table: 0 is "$null", 1 is the root, and the objects in
    // `more` start at 2. Callers number their references by that rule.
    QVariantList objects{"$null", root};
    objects += more;
    const QVariantMap plist{{"$archiver", "NSKeyedArchiver"},
                            {"$version", 100000},
                            {"$top", QVariantMap{{"root", uid(1)}}},
                            {"$objects", objects}};
    return foundation::PropertyList::write(plist);
}

QByteArray packetArchive(const QVariantMap& fields, const QVariantList& more = {},
                         const QString& cls = "Vistamo.QVEPreviewPacket") {
    QVariantMap root = fields;
    // The class entry is appended after the extras, so its index follows from their number: 2 with
    // no extras, 7 with five. Putting anything else behind `more` would break this reference.
    root.insert("$class", uid(2 + more.size()));
    QVariantList rest = more;
    rest << classEntry(cls);
    return archive(root, rest);
}

QVariantList objectsOf(const QByteArray& data) {
    return foundation::PropertyList::read(data).toMap().value("$objects").toList();
}

// Gives the first object in table order whose "$class" leads to an entry of that name, or an empty
// map if there is none.
QVariantMap objectOfClass(const QVariantList& objects, const QString& cls) {
    for (const QVariant& o : objects) {
        const QVariantMap m = o.toMap();
        const QVariant c = m.value("$class");
        // Entries that are no maps, such as "$null" or plain text, turn into empty maps here and
        // have no "$class" reference, so they are passed over.
        if (c.canConvert<PlistUid>() &&
            objects.value(int(c.value<PlistUid>().value)).toMap().value("$classname") == cls)
            return m;
    }
    return {};
}

TEST(PreviewPacket, StoredKindsOutsideOneToFourReadAsUndefinedAndAMissingContentAsEmptyText) {
    QVEPreviewPacket::registerClasses();
    const struct {
        qint64 stored;
        QVEPacketType expected;
    } cases[] = {{7, QVEPacketType::undefined},
                 {-1, QVEPacketType::undefined},
                 {0, QVEPacketType::undefined},
                 {4, QVEPacketType::projectList},
                 {1, QVEPacketType::assetList}};
    for (const auto& c : cases) {
        const auto packet = QVEPreviewPacket::fromArchivedData(packetArchive({{"Packet Type", c.stored}}));
        ASSERT_TRUE(packet) << c.stored;
        EXPECT_EQ(packet->type(), c.expected) << c.stored;
        // A missing content comes out as a variant holding text, not as an invalid variant.
        EXPECT_EQ(packet->content(), QVariant(QString())) << c.stored;
    }
    // A null reference reads the same as no key.
    const auto nulled =
        QVEPreviewPacket::fromArchivedData(packetArchive({{"Packet Type", 2}, {"Packet Content", uid(0)}}));
    ASSERT_TRUE(nulled);
    EXPECT_EQ(nulled->content(), QVariant(QString()));
}

TEST(PreviewPacket, OnlyAnArchiveWhoseRootIsAPacketIsOne) {
    // The field is one a real packet could have; only the class name is wrong. That alone must be
    // enough to turn the archive away.
    EXPECT_FALSE(
        QVEPreviewPacket::fromArchivedData(packetArchive({{"Packet Type", 4}}, {}, "Vistamo.QVEAssetAbstract")));
    EXPECT_FALSE(QVEPreviewPacket::fromArchivedData(packetArchive({{"Packet Type", 4}}, {}, "NSURL")));
    EXPECT_FALSE(QVEPreviewPacket::fromArchivedData("not an archive"));
    EXPECT_FALSE(QVEPreviewPacket::fromArchivedData(QByteArray()));
}

TEST(PreviewPacket, IsArchivedUnderItsClassNameAndKeys) {
    const auto packet = QVEPreviewPacket::make(QVEPacketType::storyConfiguration, QVariant());
    const QVariantList objects = objectsOf(packet->archivedData());
    const QVariantMap root = objectOfClass(objects, "Vistamo.QVEPreviewPacket");
    ASSERT_FALSE(root.isEmpty());
    // The stored number is part of the wire form, so renumbering the enum would change what the
    // other end reads.
    EXPECT_EQ(root.value("Packet Type").toLongLong(), 3);
    // No content is the null reference.
    EXPECT_EQ(root.value("Packet Content").value<PlistUid>().value, 0u);
    // This round trip is not symmetrical: an invalid variant goes in and empty text comes back.
    const auto back = QVEPreviewPacket::fromArchivedData(packet->archivedData());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->content(), QVariant(QString()));
}

TEST(PreviewPacket, ProjectListsAndAssetListsComeBackAsSent) {
    const QVariantList urls{QUrl("quil-project:abc#First"), QUrl("quil-project:def#Second")};
    const auto list =
        QVEPreviewPacket::fromArchivedData(QVEPreviewPacket::make(QVEPacketType::projectList, urls)->archivedData());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), QVEPacketType::projectList);
    EXPECT_EQ(list->content().toList(), urls);

    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    auto model = QVEAssetAbstract::make("42", QVEAssetType::model, date);
    // "7" appears twice on purpose: the list must come back with its order and its duplicate, not
    // reduced to a set.
    model->setRequiredIDs(QStringList{"7", "8", "7"});
    foundation::VariantSet set;
    // The two descriptors with the identifier "7" differ in type, so they are not equal and both
    // must survive in the set. That is why three members are expected.
    set.members << foundation::boxObject(model) << foundation::boxObject(QVEAssetAbstract::make("7", QVEAssetType::png))
                << foundation::boxObject(QVEAssetAbstract::make("7", QVEAssetType::jpg));
    const QByteArray data = QVEPreviewPacket::make(QVEPacketType::assetList, QVariant::fromValue(set))->archivedData();
    const auto assets = QVEPreviewPacket::fromArchivedData(data);
    ASSERT_TRUE(assets);
    const auto members = assets->content().value<foundation::VariantSet>().members;
    ASSERT_EQ(members.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Members are matched by position, so the test also requires the set to come back in the
        // order it was sent.
        const auto sent = foundation::unboxObjectAs<QVEAssetAbstract>(set.members[i]);
        const auto got = foundation::unboxObjectAs<QVEAssetAbstract>(members[i]);
        ASSERT_TRUE(got);
        // Equality covers the identifier and the type only, so the required IDs and the date need
        // checks of their own.
        EXPECT_TRUE(got->isEqual(sent.get()));
        EXPECT_EQ(got->requiredIDs(), sent->requiredIDs());
        EXPECT_EQ(got->modificationDate(), sent->modificationDate());
    }
    // The descriptor's own archived form.
    const QVariantMap stored = objectOfClass(objectsOf(data), "Vistamo.QVEAssetAbstract");
    ASSERT_FALSE(stored.isEmpty());
    for (const char* key : {"id", "type", "req ids", "mod date"}) EXPECT_TRUE(stored.contains(key)) << key;
}

// A descriptor archived by hand: "id", "type", "req ids", "mod date".
QVEAssetAbstractRef readDescriptor(const QVariantMap& fields, const QVariantList& more) {
    QVariantMap root = fields;
    // The same index rule as for packets. With the five extras used below, the class entry is
    // object 7, behind objects 2 to 6.
    root.insert("$class", uid(2 + more.size()));
    QVariantList rest = more;
    rest << classEntry("Vistamo.QVEAssetAbstract");
    // The unarchiver needs the class name registered before it can make a descriptor from it.
    QVEPreviewPacket::registerClasses();
    return foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVEAssetAbstract>(archive(root, rest));
}

TEST(AssetAbstract, ReadsItsFieldsAndFallsBackFieldByField) {
    const QVariantMap arrayClass = classEntry("NSArray");
    const QVariantMap dateClass = classEntry("NSDate");
    // objects: 2 "7", 3 array [uid 2], 4 array class, 5 date, 6 date class
    const QVariantList more{"7", QVariantMap{{"$class", uid(4)}, {"NS.objects", QVariantList{uid(2)}}}, arrayClass,
                            QVariantMap{{"$class", uid(6)}, {"NS.time", 1000.0}}, dateClass};
    const auto full = readDescriptor({{"id", uid(2)}, {"type", 7}, {"req ids", uid(3)}, {"mod date", uid(5)}}, more);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->uniqueID(), "7");
    EXPECT_EQ(full->type(), QVEAssetType::mp4);
    EXPECT_EQ(full->requiredIDs(), QStringList{"7"});
    ASSERT_TRUE(full->modificationDate());

    // A stored type outside the known values gives unspecified and does not fail the read. Fields
    // left out come back absent, which is not the same as an empty list or a default date.
    for (const qint64 stored : {12, -3, 0, 10}) {
        const auto d = readDescriptor({{"id", uid(2)}, {"type", stored}}, more);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->type(), QVEAssetType::unspecified) << stored;
        EXPECT_FALSE(d->requiredIDs());
        EXPECT_FALSE(d->modificationDate());
    }
    // An identifier that is no text: nothing else is read.
    const auto numbered = readDescriptor({{"id", 5}, {"type", 2}, {"req ids", uid(3)}, {"mod date", uid(5)}}, more);
    // The identifier here is the number 5, not a reference to object 5. The other three fields
    // would have been readable, yet all come out at their defaults.
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->uniqueID(), "");
    EXPECT_EQ(numbered->type(), QVEAssetType::unspecified);
    EXPECT_FALSE(numbered->requiredIDs());
    EXPECT_FALSE(numbered->modificationDate());
    // Required IDs that are not all text, and a date that is text, come out absent.
    const auto mixed = readDescriptor(
        {{"id", uid(2)}, {"type", 2}, {"req ids", uid(3)}, {"mod date", uid(2)}},
        {"7", QVariantMap{{"$class", uid(4)}, {"NS.objects", QVariantList{uid(2), uid(5)}}}, arrayClass, 5});
    // In this table object 5 is the number 5, so the array holds "7" and 5. The one bad member
    // drops the whole list and does not leave {"7"}. The date points at object 2, the text "7".
    ASSERT_TRUE(mixed);
    EXPECT_FALSE(mixed->requiredIDs());
    EXPECT_FALSE(mixed->modificationDate());
}

TEST(AssetAbstract, EqualByIdentifierAndTypeHashedByIdentifier) {
    // The dates differ so that the check below shows they play no part in equality.
    const auto a = QVEAssetAbstract::make("7", QVEAssetType::png, QDateTime::fromSecsSinceEpoch(1));
    const auto b = QVEAssetAbstract::make("7", QVEAssetType::png, QDateTime::fromSecsSinceEpoch(2));
    const auto c = QVEAssetAbstract::make("7", QVEAssetType::jpg);
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(c.get()));
    // Unequal objects may share a hash, but equal ones must, so hashing by the identifier alone
    // agrees with an equality that also looks at the type.
    EXPECT_EQ(a->hash(), c->hash());
    EXPECT_EQ(QVEAssetAbstract::make("42", QVEAssetType::png)->description(), "Asset Abstract: {42, png}");
}

TEST(AssetType, ExtensionsBothWays) {
    // Three extensions lead to model, but model gives back only "aro", so going there and back can
    // change "vbm" or "vbd".
    for (const char* e : {"aro", "vbm", "vbd"}) EXPECT_EQ(QVEAssetTypeFromExtension(QString(e)), QVEAssetType::model);
    // Matching is exact: upper case and near variants are not recognised, and having no extension
    // at all is treated the same way.
    for (const std::optional<QString>& e : {std::optional<QString>("PNG"), std::optional<QString>("jpeg"),
                                            std::optional<QString>("m4v"), std::optional<QString>()})
        EXPECT_EQ(QVEAssetTypeFromExtension(e), QVEAssetType::unspecified);
    EXPECT_EQ(QVEAssetTypeFromExtension(QString("mov")), QVEAssetType::mov);
    // Types that are not named after a file format still have a fixed extension.
    EXPECT_EQ(QVEAssetTypeFileExtension(QVEAssetType::thumbnail), "jpg");
    EXPECT_EQ(QVEAssetTypeFileExtension(QVEAssetType::ui), "png");
    EXPECT_EQ(QVEAssetTypeFileExtension(QVEAssetType::model), "aro");
    EXPECT_FALSE(QVEAssetTypeFileExtension(QVEAssetType::unspecified));
}

TEST(PreviewDevice, ReadsDiscoveryInfoExactly) {
    // Each field falls back alone: an os that is not matched exactly gives macOS, the device iPad,
    // the screen x1 and the version 0. So "ios" in lower case reads as macOS, and "iPod" becomes
    // iPad while its os stays iOS.
    const struct {
        peer::DiscoveryInfo info;
        QVEDevice device;
        qint64 version;
    } cases[] = {
        {{{"os", "iOS"}, {"device", "iPhone"}, {"screen", "@3x"}, {"version", "4"}},
         {QVEOperatingSystem::iOS, QVEDeviceIdiom::iPhone, QVEScreenDensity::x3},
         4},
        {{{"os", "tvOS"}, {"device", "tv"}}, {QVEOperatingSystem::tvOS, QVEDeviceIdiom::tv, QVEScreenDensity::x1}, 0},
        {{{"os", "iOS"}, {"device", "iPod"}, {"screen", "2x"}},
         {QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1},
         0},
        {{{"os", "ios"}}, {QVEOperatingSystem::macOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1}, 0},
        {{{"os", "macOS"}, {"device", "iPad"}, {"screen", ""}, {"version", "4"}},
         {QVEOperatingSystem::macOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1},
         4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVEDevice::initWithDiscoveryInfo(c.info), c.device) << c.info.value("device").toStdString();
        EXPECT_EQ(QVEDevice::linkerVersionFromDiscoveryInfo(c.info), c.version);
    }
    // One leading sign is accepted, and the rest must be digits alone: a space, a fraction or a
    // bare sign gives 0. So does the last entry, whose 20 digits exceed the qint64 maximum of
    // 9223372036854775807. A result of 0 therefore does not tell a missing version from an
    // unreadable one.
    const struct {
        const char* text;
        qint64 version;
    } versions[] = {{"+7", 7}, {"-2", -2}, {"4.0", 0}, {" 4", 0}, {"", 0}, {"+", 0}, {"99999999999999999999", 0}};
    for (const auto& v : versions)
        EXPECT_EQ(QVEDevice::linkerVersionFromDiscoveryInfo({{"version", v.text}}), v.version) << v.text;
}

} // namespace
