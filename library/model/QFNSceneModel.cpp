/*
 * Resolves a scene's alignment names and per-device offsets into numbers for its page, and copies
 * and archives those settings together with the scene's bins. Names are kept as text and turned
 * into numbers when a page is updated, so an unknown name is stored unchanged. A page value that
 * is already set takes precedence over the scene's. Encoding and decoding share one field table,
 * while duplication copies the values by hand. In all three the base model's part is handled
 * first, and the scene's own fields follow.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNLibraryVariant.h>
#include <library/model/QFNSceneModel.h>

// These strings are the keys the fields are archived under. Changing one means a value saved under
// the old spelling is no longer looked up.
const QString QFNSceneModelDiscourseBinsKey = QStringLiteral("discourseBins");
const QString QFNSceneModelHorizontalAlignmentNameKey = QStringLiteral("horizontalAlignmentName");
const QString QFNSceneModelVerticalAlignmentNameKey = QStringLiteral("verticalAlignmentName");
const QString QFNSceneModelCustomOffsetKey = QStringLiteral("customOffset");
const QString QFNSceneModelCustomOffsetPhoneKey = QStringLiteral("customOffsetPhone");
const QString QFNSceneModelCustomOffsetTVKey = QStringLiteral("customOffsetTV");
const QString QFNSceneModelCustomOffsetPhoneXActiveKey = QStringLiteral("customOffsetPhoneXActive");
const QString QFNSceneModelCustomOffsetPhoneYActiveKey = QStringLiteral("customOffsetPhoneYActive");
const QString QFNSceneModelCustomOffsetTVXActiveKey = QStringLiteral("customOffsetTVXActive");
const QString QFNSceneModelCustomOffsetTVYActiveKey = QStringLiteral("customOffsetTVYActive");

namespace {

// Equals the number of "Center" and of "Middle", which both sit at index 1 in their lists;
// reordering either list would break that.
constexpr quint64 kCentred = 2;

// Numbers are list positions plus one, which keeps 0 free to mean unset on a page. "Right" at
// index 2 gives 3. The match is case-sensitive, so "left" is unknown and comes out centred, as
// does an empty name.
quint64 alignmentForName(const QStringList& names, const QString& name) {
    if (name.isNull()) return kCentred;
    const qsizetype index = names.indexOf(name);
    return index < 0 ? kCentred : quint64(index + 1);
}

} // namespace

QFNSceneModel::QFNSceneModel() = default;

// A null bin is ignored, but adding the same bin twice lists it twice.
void QFNSceneModel::addDiscourseBin(const foundation::ObjectRef& bin) {
    if (bin) discourseBins_.append(bin);
}

// Boxes the bins in list order; both the discourseBins property and the archive use this form.
QVariantList QFNSceneModel::discourseBinValues() const {
    QVariantList values;
    for (const foundation::ObjectRef& bin : discourseBins_) values.append(foundation::boxObject(bin));
    return values;
}

// Replaces the whole list rather than adding to it.
void QFNSceneModel::setDiscourseBinValues(const QVariantList& bins) { discourseBins_ = qfnDecodedObjects(bins); }

// The order is the encoding: a name's position decides its number, so inserting an entry before
// another shifts the numbers a page receives.
QStringList QFNSceneModel::horizontalAlignmentNames() {
    static const QStringList names{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                                   QStringLiteral("Custom")};
    return names;
}

QStringList QFNSceneModel::verticalAlignmentNames() {
    static const QStringList names{QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom"),
                                   QStringLiteral("Custom")};
    return names;
}

quint64 QFNSceneModel::horizontalAlignmentForName(const QString& name) {
    return alignmentForName(horizontalAlignmentNames(), name);
}

quint64 QFNSceneModel::verticalAlignmentForName(const QString& name) {
    return alignmentForName(verticalAlignmentNames(), name);
}

// Flags apply per axis. With a base of (0, 30), a TV offset of (12, 5) and the Y flag alone set, a
// TV gets (0, 5). Stored phone and TV values are ignored while their flags are off.
QPointF QFNSceneModel::offsetForDevice(quint64 deviceSpecification) const {
    QPointF offset = customOffset_;
    if (deviceSpecification == QFNDeviceSpecificationTV) {
        if (customOffsetTVXActive_) offset.setX(customOffsetTV_.x());
        if (customOffsetTVYActive_) offset.setY(customOffsetTV_.y());
    } else if (deviceSpecification == QFNDeviceSpecificationPhone) {
        if (customOffsetPhoneXActive_) offset.setX(customOffsetPhone_.x());
        if (customOffsetPhoneYActive_) offset.setY(customOffsetPhone_.y());
    }
    return offset;
}

void QFNSceneModel::updateSceneProperties(QFNScenePage* page, const QVariantMap&) const {
    updateScenePropertiesForDevice(page, QFNRunningDeviceSpecification());
}

// The three values are checked one by one, so a page with its own horizontal alignment can still
// take the scene's vertical one and offset. Resolved alignments run from 1 to 4, never 0, so a
// repeated call does not replace an alignment set here.
void QFNSceneModel::updateScenePropertiesForDevice(QFNScenePage* page, quint64 deviceSpecification) const {
    if (!page) return;
    if (page->horizontalAlignment() == 0)
        page->setHorizontalAlignment(horizontalAlignmentForName(horizontalAlignmentName_));
    if (page->verticalAlignment() == 0) page->setVerticalAlignment(verticalAlignmentForName(verticalAlignmentName_));
    if (QFNDeviceOffsetIsUnspecified(page->offset())) page->setOffset(offsetForDevice(deviceSpecification));
}

QFNModelRef QFNSceneModel::duplicateWithRecord(QFNDuplicationRecord* record) const {
    // Stands in when the caller passes no record. It has to outlive both the base copy and the bin
    // loop, because the bins look up the copied layers in it.
    QFNDuplicationRecord ownRecord;
    if (!record) record = &ownRecord;
    auto copy = std::dynamic_pointer_cast<QFNSceneModel>(QFNModel::duplicateWithRecord(record));
    if (!copy) return nullptr;
    // The layers are copied by now, so the record names every trigger's copy.
    BinList bins;
    // A bin that can duplicate itself is copied with the shared record, and dropped if that yields
    // null. Any other bin is reported and left out rather than shared between the two scenes, so
    // the copy can hold fewer bins than the original. Null entries are skipped without a report.
    for (const foundation::ObjectRef& bin : discourseBins_) {
        if (auto* duplicating = dynamic_cast<const QFNRecordDuplicating*>(bin.get())) {
            if (auto duplicate = duplicating->duplicateWithRecord(*record)) bins.append(duplicate);
        } else if (bin) {
            const QString className = QString::fromLatin1(bin->metaObject()->className());
            foundation::Problems::report(foundation::ProblemSeverity::Warning,
                                         QStringLiteral("dialogue bin class ") + className,
                                         QStringLiteral("a dialogue bin of class %1 cannot be copied; the copied "
                                                        "scene goes without it")
                                             .arg(className));
        }
    }
    copy->discourseBins_ = bins;
    // This list is separate from the sceneFields table, so adding a field to one does not add it
    // to the other.
    copy->horizontalAlignmentName_ = horizontalAlignmentName_;
    copy->verticalAlignmentName_ = verticalAlignmentName_;
    copy->customOffset_ = customOffset_;
    copy->customOffsetPhone_ = customOffsetPhone_;
    copy->customOffsetTV_ = customOffsetTV_;
    copy->customOffsetPhoneXActive_ = customOffsetPhoneXActive_;
    copy->customOffsetPhoneYActive_ = customOffsetPhoneYActive_;
    copy->customOffsetTVXActive_ = customOffsetTVXActive_;
    copy->customOffsetTVYActive_ = customOffsetTVYActive_;
    return copy;
}

namespace {

using QFNCoding::Kind;

QVariant discourseBinsArchiveForm(const QFNSceneModel& scene) { return scene.discourseBinValues(); }

// Swaps in the decoded list as a whole, so bins held before decoding do not linger.
void setDiscourseBinsFromArchive(QFNSceneModel& scene, const QVariant& stored) {
    scene.setDiscourseBins(qfnDecodedObjects(stored));
}

// Each row gives a key, its kind, a getter, a setter and a default. The defaults match the member
// initialisers: null names, zero offsets and flags off.
const QFNCoding::FieldTable<QFNSceneModel>& sceneFields() {
    using S = QFNSceneModel;
    // Built on the first call and deliberately never freed, so the table stays valid even while
    // other static objects are being destroyed at exit.
    static const auto& fields = *new QFNCoding::FieldTable<S>{
        {QFNSceneModelDiscourseBinsKey, Kind::Object, discourseBinsArchiveForm, setDiscourseBinsFromArchive,
         QVariant()},
        {QFNSceneModelHorizontalAlignmentNameKey, Kind::String, &S::horizontalAlignmentName,
         &S::setHorizontalAlignmentName, QString()},
        {QFNSceneModelVerticalAlignmentNameKey, Kind::String, &S::verticalAlignmentName, &S::setVerticalAlignmentName,
         QString()},
        {QFNSceneModelCustomOffsetKey, Kind::Point, &S::customOffset, &S::setCustomOffset, QPointF()},
        {QFNSceneModelCustomOffsetPhoneKey, Kind::Point, &S::customOffsetPhone, &S::setCustomOffsetPhone, QPointF()},
        {QFNSceneModelCustomOffsetTVKey, Kind::Point, &S::customOffsetTV, &S::setCustomOffsetTV, QPointF()},
        {QFNSceneModelCustomOffsetPhoneXActiveKey, Kind::Bool, &S::customOffsetPhoneXActive,
         &S::setCustomOffsetPhoneXActive, false},
        {QFNSceneModelCustomOffsetPhoneYActiveKey, Kind::Bool, &S::customOffsetPhoneYActive,
         &S::setCustomOffsetPhoneYActive, false},
        {QFNSceneModelCustomOffsetTVXActiveKey, Kind::Bool, &S::customOffsetTVXActive, &S::setCustomOffsetTVXActive,
         false},
        {QFNSceneModelCustomOffsetTVYActiveKey, Kind::Bool, &S::customOffsetTVYActive, &S::setCustomOffsetTVYActive,
         false},
    };
    return fields;
}

} // namespace

// Walks the same table as initWithCoder, so a new row is both written and read.
void QFNSceneModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNModel::encodeWithCoder(coder);
    QFNCoding::encode(sceneFields(), *this, coder);
}

// A failure in the base part returns before any of the scene's own fields are read. The library
// variant's hook runs between the two parts, so it cannot count on bins, alignments or offsets
// being decoded yet.
bool QFNSceneModel::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNModel::initWithCoder(coder)) return false;
    QFNLibraryVariant::current().didReadSceneModelPart(*this, coder);
    QFNCoding::decode(sceneFields(), *this, coder);
    return true;
}
