/*
 * Builds the description of one book and answers questions about its pages and downloads. The
 * names come from a book identifier, from explicit strings or from a parameter map; the number
 * factories go through initWithTrackedName and then add the name and tags.
 * setContentConfigurations links pages and group both ways, and the previous and next lookups rest
 * on that order, finding a controller by the configuration it was made from. The tags decide
 * availability and progress, both asked of QFNAssetManager at each call, so nothing about
 * downloads is stored here.
 */
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/services/QFNAssetManager.h>

namespace {

// Tests the stored type, not convertibility, so a plain string under the tags key does not count
// as a list.
bool isList(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

} // namespace

QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber) {
    return initWithBookNumber(bookNumber, QStringList());
}

QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber, const QString& assetTag) {
    return initWithBookNumber(bookNumber, QStringList{assetTag});
}

QFNContentGroupRef QFNContentGroup::initWithBookNumber(uint64_t bookNumber, const QStringList& assetTags) {
    // Wrapped in a QVariant so that numbers and text identifiers share the same name makers. Book
    // 3 gives the name "3", the tracked name "Book 3", the title image "book-3-title" and credit
    // images such as "book-3-credit-preview.jpg".
    const QVariant identifier = QVariant::fromValue<qulonglong>(bookNumber);
    auto group = initWithTrackedName(
        _trackedNameForBookIdentifier(identifier), _titleImageNameForBookIdentifier(identifier),
        _creditBackgroundImageNameForBookIdentifier(identifier), _creditNextUpImageNameForBookIdentifier(identifier));
    group->name_ = QString::number(bookNumber);
    group->assetTags_ = assetTags;
    return group;
}

QFNContentGroupRef QFNContentGroup::initWithTrackedName(const QString& trackedName, const QString& titleImageName,
                                                        const QString& creditBackgroundImageName,
                                                        const QString& creditNextUpImageName) {
    // The name and the tags stay empty here; the book number factories fill them in afterwards.
    auto group = std::make_shared<QFNContentGroup>();
    group->trackedName_ = trackedName;
    group->titleImageName_ = titleImageName;
    group->creditBackgroundImageName_ = creditBackgroundImageName;
    group->creditNextUpImageName_ = creditNextUpImageName;
    return group;
}

void QFNContentGroup::initWithParameters(const QVariantMap& parameters) {
    // Has to come first: it also derives the tracked and image names, which the assignments below
    // then replace.
    set_parametersForBookIdentifier(parameters.value(QFNConfigurationBookNumber));
    // Assigned even when absent: only the name keeps what the book number gave.
    trackedName_ = QFNContentConfiguration::stringParameter(parameters, QFNConfigurationTrackedName);
    titleImageName_ = QFNContentConfiguration::stringParameter(parameters, QFNConfigurationTitleImageName);
    creditBackgroundImageName_ =
        QFNContentConfiguration::stringParameter(parameters, QFNConfigurationBackgroundImageName);
    creditNextUpImageName_ = QFNContentConfiguration::stringParameter(parameters, QFNConfigurationPreviewImageName);
    const QVariant tags = parameters.value(QFNConfigurationAssetTags);
    const QVariant tag = parameters.value(QFNConfigurationAssetTag);
    // A list wins over the single tag, even when it is empty. Entries that are not strings are
    // dropped, so {"a", 5, "b"} gives {"a", "b"}. With neither key usable the tags are emptied,
    // and the group then counts as available.
    if (isList(tags)) {
        assetTags_.clear();
        for (const QVariant& t : tags.toList())
            if (t.metaType().id() == QMetaType::QString) assetTags_.append(t.toString());
    } else if (tag.metaType().id() == QMetaType::QString) {
        assetTags_ = QStringList{tag.toString()};
    } else {
        assetTags_.clear();
    }
}

namespace {
QString bookDescription(const QVariant& identifier) { return identifier.toString(); }
} // namespace

void QFNContentGroup::set_parametersForBookIdentifier(const QVariant& identifier) {
    // Without an identifier the present names stay as they are, instead of becoming "Book " with
    // nothing after it.
    if (!identifier.isValid() || identifier.isNull()) return;
    name_ = bookDescription(identifier);
    trackedName_ = _trackedNameForBookIdentifier(identifier);
    titleImageName_ = _titleImageNameForBookIdentifier(identifier);
    creditBackgroundImageName_ = _creditBackgroundImageNameForBookIdentifier(identifier);
    creditNextUpImageName_ = _creditNextUpImageNameForBookIdentifier(identifier);
}

QString QFNContentGroup::_trackedNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("Book %1").arg(bookDescription(identifier));
}

QString QFNContentGroup::_titleImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-title").arg(bookDescription(identifier));
}

QString QFNContentGroup::_creditBackgroundImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-credit-background.jpg").arg(bookDescription(identifier));
}

QString QFNContentGroup::_creditNextUpImageNameForBookIdentifier(const QVariant& identifier) {
    return QStringLiteral("book-%1-credit-preview.jpg").arg(bookDescription(identifier));
}

void QFNContentGroup::setContentConfigurations(const QFNContentConfigurationSet& configurations) {
    const auto self = refAs<QFNContentGroup>();
    // Null entries are skipped here but stay in the stored set, so they still take up an index.
    for (const auto& configuration : configurations)
        if (configuration) configuration->setContentGroup(self);
    configurations_ = configurations;
}

QFNContentConfigurationRef QFNContentGroup::contentConfigurationAtIndex(uint64_t index) const {
    // Compared as unsigned before the cast, so a huge index cannot turn into a negative position.
    // An empty group gives null even for index 0.
    if (index >= uint64_t(configurations_.size())) return nullptr;
    return configurations_.at(qsizetype(index));
}

// Position of the controller's page in this group, or -1 when there is no controller or it carries
// no configuration. The two neighbour lookups below treat any negative result as "not in this
// group".
qsizetype QFNContentGroup::indexForController(const QFNConfigurableContent* controller) const {
    if (!controller) return -1;
    const auto configuration = controller->initializingConfiguration();
    return configuration ? configurations_.indexOf(configuration) : -1;
}

QFNContentConfigurationRef
QFNContentGroup::previousContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    // With pages {a, b, c}, a controller made from b gets a, and one made from a gets null, which
    // tells the caller that the group has no earlier page.
    const qsizetype i = indexForController(controller);
    if (i < 0) return configurations_.first();
    return i == 0 ? nullptr : configurations_.at(i - 1);
}

QFNContentConfigurationRef
QFNContentGroup::nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const {
    const qsizetype i = indexForController(controller);
    if (i < 0) return configurations_.first();
    return i + 1 >= configurations_.size() ? nullptr : configurations_.at(i + 1);
}

bool QFNContentGroup::containsContentConfiguration(const QFNContentConfigurationRef& configuration) const {
    return configuration && configurations_.contains(configuration);
}

bool QFNContentGroup::assetsAreAvailable() const {
    auto& manager = *QFNAssetManager::mainInstance();
    for (const QString& tag : assetTags_)
        if (!manager.assetsAreAvailableForTag(tag)) return false;
    return true;
}

float QFNContentGroup::assetDownloadProgress() const {
    // A group without tags returns here, before the division by the tag count. Otherwise each tag
    // weighs the same: progress of 1.0 and 0.5 gives 0.75.
    if (assetsAreAvailable() || assetTags_.isEmpty()) return 1.0f;
    auto& manager = *QFNAssetManager::mainInstance();
    float sum = 0;
    for (const QString& tag : assetTags_) sum += manager.downloadProgressForTag(tag);
    return sum / float(assetTags_.size());
}
