/*
 * Holds a project's story settings in memory, reads them from the package's Story archive and
 * saves them together with the scenes and assets that the asset manager keeps. An open first
 * recovers an unfinished save, then reads the settings, then lets the manager read the package. A
 * save stages settings, models and assets in one transaction and commits it only when no step
 * failed. Changing a setting marks the document edited, and an open ends by clearing that mark.
 * Scene order, image import and conflict answers work through the same asset manager.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/dialogs.h>
#include <platform/foundation/problems.h>
#include <editor/project/QVEArchivedColor.h>
#include <editor/project/QVEOSXConstants.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

const QString QVEProjectDocumentTypeName = QStringLiteral("Pagemill Project Document");
const QString QVEProjectDocumentTypeIdentifier = QStringLiteral("com.quillon.pagemill-project");
const QString QVEProjectDocumentExtension = QStringLiteral("pmp");
const QString QVEStoryFilename = QStringLiteral("Story");
const QString QVEUnreadableStoryFilename = QStringLiteral("Story (unreadable)");

namespace {

// A "Story" archive is a few kilobytes; far more is no story settings file.
constexpr qint64 kMaxStoryBytes = 16 << 20;

// A QSet has no fixed order, so the names are sorted: the same set then gives the same list at
// each save.
QVariant stringSet(const QSet<QString>& set) {
    foundation::VariantSet members;
    QStringList sorted(set.cbegin(), set.cend());
    sorted.sort();
    for (const QString& s : sorted) members.members << s;
    return QVariant::fromValue(members);
}

// The colour as it was read while it is unchanged, so its stored text stays as it was.
QVariant color(const QColor& c, const std::shared_ptr<QVEArchivedColor>& read) {
    if (read && read->color() == c) return foundation::boxObject(read);
    return foundation::boxObject(std::make_shared<QVEArchivedColor>(c));
}

// These three test the stored type itself, not whether the value could be converted. QVariant
// would turn a text into a number or a bool, and a setting of the wrong type is to be passed over
// instead.
bool isString(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isBool(const QVariant& v) { return v.typeId() == QMetaType::Bool; }
// Takes signed and unsigned integers of both sizes; a bool or a double is no integer here.
bool isInteger(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::ULongLong || t == QMetaType::UInt;
}

// Strings in their order, at most `bound` of them (the rest counted in *beyond); another
// element type gives none.
std::optional<QStringList> boundedStrings(const QVariantList& elements, qsizetype bound, qsizetype& beyond) {
    // The type check runs on the elements past the bound too, so one wrong element anywhere voids
    // the whole list. With a bound of 3 and five strings, three are returned and beyond grows by
    // 2.
    QStringList out;
    for (const QVariant& e : elements) {
        if (!isString(e)) return std::nullopt;
        if (out.size() < bound)
            out << e.toString();
        else
            ++beyond;
    }
    return out;
}

// A scene may stand twice in the order (the author placed it so): repeats are kept.
std::optional<QStringList> stringArray(const QVariant& v, qsizetype& beyond) {
    // A list of strings may be held as either type. The invalid value of an absent key gives none.
    if (v.typeId() != QMetaType::QStringList && v.typeId() != QMetaType::QVariantList) return std::nullopt;
    return boundedStrings(v.toList(), QVEProjectDocument::MaxStoryScenes, beyond);
}

std::optional<QSet<QString>> stringSetOf(const QVariant& v, qsizetype& beyond) {
    // The exact type is asked for, so a plain list is not taken for a set.
    if (!v.canConvert<foundation::VariantSet>() || v.typeId() != qMetaTypeId<foundation::VariantSet>())
        return std::nullopt;
    const auto members =
        boundedStrings(v.value<foundation::VariantSet>().members, QVEProjectDocument::MaxStoryEntries, beyond);
    if (!members) return std::nullopt;
    // The bound was applied to the members as stored; names that stand twice become one only here.
    return QSet<QString>(members->cbegin(), members->cend());
}

// A QVariantMap runs in key order, so past the bound it is the entries with the greatest keys that
// are left out. A value that is not a string voids the whole map, wherever it stands.
std::optional<QHash<QString, QString>> stringMap(const QVariant& v, qsizetype& beyond) {
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QHash<QString, QString> out;
    const QVariantMap map = v.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!isString(it.value())) return std::nullopt;
        if (out.size() == QVEProjectDocument::MaxStoryEntries) {
            ++beyond;
            continue;
        }
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

// A null result tells readColor to leave its field alone.
std::shared_ptr<QVEArchivedColor> colorOf(const QVariant& v) { return foundation::unboxObjectAs<QVEArchivedColor>(v); }

} // namespace

// The colour class is registered before this document can read or write an archive, since the font
// colours are stored in it as objects of that class.
QVEProjectDocument::QVEProjectDocument() : assetManager_(std::make_shared<QVEDesktopAssetManager>()) {
    QVEArchivedColor::registerClass();
}

QVEProjectDocument::~QVEProjectDocument() = default;

// Ties the manager to this document; it runs again for a new manager and at each open. The
// observer holds a weak reference, because the document owns the manager and a strong one would
// keep both alive for good.
void QVEProjectDocument::attach() {
    assetManager_->setProject(std::static_pointer_cast<foundation::Object>(ref()));
    std::weak_ptr<QVEProjectDocument> weak = std::static_pointer_cast<QVEProjectDocument>(ref());
    assetManager_->setAnswerObserver([weak](const foundation::Error& error) {
        if (auto self = weak.lock()) self->conflictAnswered(error);
    });
}

// Attaching is a second step because it hands out shared pointers to the document, and no shared
// pointer owns the document while its constructor runs.
std::shared_ptr<QVEProjectDocument> QVEProjectDocument::make() {
    auto document = std::make_shared<QVEProjectDocument>();
    document->attach();
    return document;
}

// Null is ignored, so the manager in use stays. When ref() gives nothing yet, the attach is left
// to readFromURL, which tries it again.
void QVEProjectDocument::setAssetManager(const QVEDesktopAssetManagerRef& manager) {
    if (!manager) return;
    assetManager_ = manager;
    if (ref()) attach();
}

// Settings.

void QVEProjectDocument::setSetting(bool& field, bool value) {
    // The document is marked edited even when the value is the one it already holds.
    field = value;
    markEdited();
}

void QVEProjectDocument::setSetting(QString& field, const QString& value) {
    field = value;
    markEdited();
}

void QVEProjectDocument::setBackButtonActive(bool on) { setSetting(backButtonActive_, on); }
void QVEProjectDocument::setNextButtonActive(bool on) { setSetting(nextButtonActive_, on); }
void QVEProjectDocument::setBackButtonImageName(const QString& name) { setSetting(backButtonImageName_, name); }
void QVEProjectDocument::setNextButtonImageName(const QString& name) { setSetting(nextButtonImageName_, name); }
void QVEProjectDocument::setHomeButtonImageName(const QString& name) { setSetting(homeButtonImageName_, name); }
void QVEProjectDocument::setLoadingScreenImageName(const QString& name) { setSetting(loadingScreenImageName_, name); }
void QVEProjectDocument::setTextInterfaceImageName(const QString& name) { setSetting(textInterfaceImageName_, name); }
void QVEProjectDocument::setTextInterfaceEnabled(bool on) { setSetting(textInterfaceEnabled_, on); }
void QVEProjectDocument::setTextInterfaceFontName(const QString& name) { setSetting(textInterfaceFontName_, name); }
void QVEProjectDocument::setAppName(const QString& name) { setSetting(appName_, name); }
void QVEProjectDocument::setAppVersion(const QString& version) { setSetting(appVersion_, version); }
void QVEProjectDocument::setHomeButtonEnabled(bool on) { setSetting(homeButtonEnabled_, on); }

// The colour object last read stays in readFontColor_. storyDictionary compares it with this
// colour and writes the read object again when the two are equal.
void QVEProjectDocument::setTextInterfaceFontColor(const QColor& c) {
    textInterfaceFontColor_ = c;
    markEdited();
}

void QVEProjectDocument::setTextInterfaceHighlightFontColor(const QColor& c) {
    textInterfaceHighlightFontColor_ = c;
    markEdited();
}

// Nullopt leaves the key out of the archive, while an empty string is written as a value. The
// bundle ID works the same way.
void QVEProjectDocument::setCompanyName(const std::optional<QString>& name) {
    companyName_ = name;
    markEdited();
}

void QVEProjectDocument::setBundleID(const std::optional<QString>& identifier) {
    bundleID_ = identifier;
    markEdited();
}

// The flag has to be set before the hand-off, which looks at it.
void QVEProjectDocument::setSceneSelectEnabled(bool on) {
    sceneSelectEnabled_ = on;
    handOffSceneSelect();
    markEdited();
}

// The manager gets an empty set while scene select is off. sceneSelectIDs_ itself is kept, so
// switching it on again brings the choice back.
void QVEProjectDocument::handOffSceneSelect() {
    assetManager_->setSceneSelectIDs(sceneSelectEnabled_ ? sceneSelectIDs_ : QSet<QString>());
}

// The text area fits its font: the height holds one line and the width seven letters.
// Both caps are 800 (a height cap of 80, below the default 200, squashed every panel).
void QVEProjectDocument::clampWidth() {
    // The cap is applied first and the floor after it. With a font size of 50, a width of 300
    // becomes max(300, 350) = 350, and a width of 900 becomes 800.
    markEdited();
    textInterfaceWidth_ = std::max(std::min<qint64>(textInterfaceWidth_, 800), 7 * textInterfaceFontSize_);
}

void QVEProjectDocument::clampHeight() {
    // The floor is one font size: with a size of 50, a height of 40 becomes 50.
    markEdited();
    textInterfaceHeight_ = std::max(std::min<qint64>(textInterfaceHeight_, 800), textInterfaceFontSize_);
}

void QVEProjectDocument::applyTextAreaLimits() {
    // The font size is clamped first because both floors are worked out from it. A size of 100
    // becomes 80, so the height is at least 80 and the width at least 560, still below the cap of
    // 800. A smaller font later does not shrink the area back.
    markEdited();
    textInterfaceFontSize_ = std::clamp<qint64>(textInterfaceFontSize_, 5, 80);
    clampHeight();
    clampWidth();
}

void QVEProjectDocument::setTextInterfaceFontSize(qint64 size) {
    textInterfaceFontSize_ = size;
    markEdited();
    applyTextAreaLimits();
}

void QVEProjectDocument::setTextInterfaceWidth(qint64 width) {
    textInterfaceWidth_ = width;
    clampWidth();
}

void QVEProjectDocument::setTextInterfaceHeight(qint64 height) {
    textInterfaceHeight_ = height;
    clampHeight();
}

// The archive.

QVariantMap QVEProjectDocument::storyDictionary() const {
    // The keys are the file format and must match those readStory asks for. A key changed on one
    // side only would lose its setting without a message.
    QVariantMap d;
    d.insert(QStringLiteral("Story IDs"), QVariant(storySceneIDs_));
    d.insert(QStringLiteral("Back Button IDs"), stringSet(backButtonSceneIDs_));
    d.insert(QStringLiteral("Next Button IDs"), stringSet(nextButtonSceneIDs_));
    d.insert(QStringLiteral("Back Button Active"), backButtonActive_);
    d.insert(QStringLiteral("Next Button Active"), nextButtonActive_);
    QVariantMap music;
    for (auto it = sceneIDsToMusicIDs_.cbegin(); it != sceneIDsToMusicIDs_.cend(); ++it)
        music.insert(it.key(), it.value());
    d.insert(QStringLiteral("Music IDs"), music);
    d.insert(QStringLiteral("Text Active"), textInterfaceEnabled_);
    d.insert(QStringLiteral("Text Area Width"), textInterfaceWidth_);
    d.insert(QStringLiteral("Text Area Height"), textInterfaceHeight_);
    d.insert(QStringLiteral("Font Name"), textInterfaceFontName_);
    d.insert(QStringLiteral("Font Size"), textInterfaceFontSize_);
    d.insert(QStringLiteral("Font Color"), color(textInterfaceFontColor_, readFontColor_));
    d.insert(QStringLiteral("Font Highlight Color"), color(textInterfaceHighlightFontColor_, readHighlightFontColor_));
    d.insert(QStringLiteral("Text Interface IDs"), stringSet(textInterfaceIDs_));
    d.insert(QStringLiteral("Scene Select IDs"), stringSet(sceneSelectIDs_));
    d.insert(QStringLiteral("Scene Select Enabled"), sceneSelectEnabled_);
    d.insert(QStringLiteral("Home Button Enabled"), homeButtonEnabled_);
    d.insert(QStringLiteral("App Name Key"), appName_);
    d.insert(QStringLiteral("App Version Key"), appVersion_);
    if (companyName_) d.insert(QStringLiteral("Company Name"), *companyName_);
    if (bundleID_) d.insert(QStringLiteral("Bundle ID"), *bundleID_);
    d.insert(QStringLiteral("Back Button"), backButtonImageName_);
    d.insert(QStringLiteral("Next Button"), nextButtonImageName_);
    d.insert(QStringLiteral("Home Button"), homeButtonImageName_);
    d.insert(QStringLiteral("Loading Image"), loadingScreenImageName_);
    d.insert(QStringLiteral("Text Interface Background"), textInterfaceImageName_);
    return d;
}

void QVEProjectDocument::readStory(const QString& path) {
    // Cleared first, so that a flag from an earlier read does not stay when the file is now
    // missing or a link.
    storyUnreadable_ = false;
    const QVEReadFile file = QVEReadRegularFile(path, kMaxStoryBytes);
    // A package without the file is no problem to report; the fields keep the values they have.
    if (file.failure == QVEReadFile::Missing) return;
    if (file.failure == QVEReadFile::Link) {
        // Never read through: it may lead outside. The save puts a file of our own there.
        QVEReportProjectProblem(projectURL_.toLocalFile(), QStringLiteral("story settings"),
                                QStringLiteral("The story settings \"%1\" are a link; they were not read, and the "
                                               "project opens with the default settings.")
                                    .arg(path));
        return;
    }
    foundation::Error error;
    QVariant root;
    // A failed read leaves root invalid, so it ends in the same branch below as an archive that
    // cannot be decoded or whose root is no dictionary.
    if (!file)
        error = foundation::Error(QVEProjectErrorDomain, QVEProjectErrorNotSettings,
                                  QStringLiteral("it is no settings file (%1)").arg(file.reason));
    else
        root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses({&QVEArchivedColor::staticMetaObject}, file.bytes,
                                                                      &error);
    if (root.typeId() != QMetaType::QVariantMap) {
        // writeSafelyToURL looks at this flag before it stages new settings in the same place.
        storyUnreadable_ = true;
        foundation::Problems::report(
            foundation::ProblemSeverity::Error, QStringLiteral("story settings"),
            QStringLiteral("The story settings of this project (\"%1\") cannot be read%2. The project opens with the "
                           "default settings; the unreadable file is kept as \"%3\" when you save.")
                .arg(path, error ? QStringLiteral(": ") + error.message() : QString(), QVEUnreadableStoryFilename),
            projectURL_.toLocalFile());
        return;
    }
    const QVariantMap d = root.toMap();
    // An absent key gives an invalid QVariant, which fails the type tests below, so its field
    // keeps the value it has.
    auto value = [&](const char* key) { return d.value(QString::fromLatin1(key)); };
    // What a listing left out past its bound is named once it is read.
    auto tell = [&](const char* key, qsizetype beyond, qsizetype bound) {
        if (beyond > 0)
            QVEReportProjectProblem(projectURL_.toLocalFile(),
                                    QStringLiteral("story settings \"%1\"").arg(QLatin1String(key)),
                                    QStringLiteral("They list more than %1 entries; the %2 past them were left out.")
                                        .arg(bound)
                                        .arg(beyond));
    };
    auto readBool = [&](const char* key, bool& field) {
        if (isBool(value(key))) field = value(key).toBool();
    };
    auto readString = [&](const char* key, QString& field) {
        if (isString(value(key))) field = value(key).toString();
    };
    auto readSet = [&](const char* key, QSet<QString>& field) {
        qsizetype beyond = 0;
        // The field is replaced as a whole or not at all: a set with one wrong element leaves the
        // old value.
        if (auto set = stringSetOf(value(key), beyond)) field = *set;
        tell(key, beyond, MaxStoryEntries);
    };
    auto readColor = [&](const char* key, QColor& field, std::shared_ptr<QVEArchivedColor>& read) {
        if (auto c = colorOf(value(key))) {
            // The object is kept beside its colour so that color() can write the same one back.
            field = c->color();
            read = c;
        }
    };
    {
        qsizetype beyond = 0;
        if (auto ids = stringArray(value("Story IDs"), beyond)) storySceneIDs_ = *ids;
        tell("Story IDs", beyond, MaxStoryScenes);
    }
    readSet("Back Button IDs", backButtonSceneIDs_);
    readSet("Next Button IDs", nextButtonSceneIDs_);
    readBool("Back Button Active", backButtonActive_);
    readBool("Next Button Active", nextButtonActive_);
    {
        qsizetype beyond = 0;
        if (auto music = stringMap(value("Music IDs"), beyond)) sceneIDsToMusicIDs_ = *music;
        tell("Music IDs", beyond, MaxStoryEntries);
    }
    readBool("Text Active", textInterfaceEnabled_);
    if (isInteger(value("Text Area Width"))) {
        textInterfaceWidth_ = value("Text Area Width").toLongLong();
        clampWidth();
    }
    if (isInteger(value("Text Area Height"))) {
        textInterfaceHeight_ = value("Text Area Height").toLongLong();
        clampHeight();
    }
    readString("Font Name", textInterfaceFontName_);
    // Read after the width and the height, because applyTextAreaLimits fits both of them to the
    // new font size.
    if (isInteger(value("Font Size"))) {
        textInterfaceFontSize_ = value("Font Size").toLongLong();
        applyTextAreaLimits();
    }
    readColor("Font Color", textInterfaceFontColor_, readFontColor_);
    readColor("Font Highlight Color", textInterfaceHighlightFontColor_, readHighlightFontColor_);
    readSet("Text Interface IDs", textInterfaceIDs_);
    // The hand-off is made here and again after the flag is read, since what the manager gets
    // depends on both and either key may be absent.
    if (qsizetype beyond = 0; auto set = stringSetOf(value("Scene Select IDs"), beyond)) {
        sceneSelectIDs_ = *set;
        handOffSceneSelect();
        tell("Scene Select IDs", beyond, MaxStoryEntries);
    }
    if (isBool(value("Scene Select Enabled"))) {
        sceneSelectEnabled_ = value("Scene Select Enabled").toBool();
        handOffSceneSelect();
    }
    readBool("Home Button Enabled", homeButtonEnabled_);
    readString("App Name Key", appName_);
    readString("App Version Key", appVersion_);
    // Without a string under the key the optional stays as it was, so an unset name is not turned
    // into an empty one.
    if (isString(value("Company Name"))) companyName_ = value("Company Name").toString();
    if (isString(value("Bundle ID"))) bundleID_ = value("Bundle ID").toString();
    readString("Back Button", backButtonImageName_);
    readString("Next Button", nextButtonImageName_);
    readString("Home Button", homeButtonImageName_);
    readString("Loading Image", loadingScreenImageName_);
    readString("Text Interface Background", textInterfaceImageName_);
}

// Only items that were put back are reported. Leftovers that were merely removed, or a package
// that another editor is saving into, give no message.
void QVEProjectDocument::recoverUnfinishedSave() {
    const QString root = projectURL_.toLocalFile();
    const QVEPackageRecovery recovery = QVERecoverPackage(root);
    for (const auto& [place, from] : recovery.recovered)
        QVEReportProjectProblem(root, QStringLiteral("recovered %1").arg(place),
                                QStringLiteral("\"%1\" was missing after a save that did not finish; it was put back "
                                               "from \"%2\", the whole copy that save left beside it.")
                                    .arg(place, from));
}

void QVEProjectDocument::readFromURL(const QUrl& package) {
    // The URL is set first because the steps below use it: the recovery takes its root from it,
    // and the problem reports name it.
    projectURL_ = package;
    if (ref()) attach();
    foundation::Problems::documentOpened(package.toLocalFile());
    // This has to come before the settings are read, as the Story file may itself be one of the
    // items put back.
    recoverUnfinishedSave();
    readStory(QDir(package.toLocalFile()).filePath(QVEStoryFilename));
    assetManager_->updateWithContentsOfURL(package);
    fileModificationDate_ = QFileInfo(package.toLocalFile()).lastModified();
    // This comes last because the width, height and font limits mark the document edited while the
    // settings are read.
    clearEdited();
}

foundation::Error QVEProjectDocument::writeSafelyToURL(const QUrl& destination) {
    // A URL that is no local file gives an empty path, which the check below turns into an error.
    // cleanPath also drops a trailing slash, so a name can be joined to root with one slash.
    const QString root = QDir::cleanPath(destination.toLocalFile());
    if (root.isEmpty())
        return {QVEProjectErrorDomain, QVEProjectErrorNoPlace,
                QStringLiteral("There is no place to save the project.")};
    // The same package reached by another path (a link) is no move: nothing may be removed.
    const bool moving = projectURL_.isEmpty() || !QVESamePlace(projectURL_.toLocalFile(), root);
    // The folder has to exist before the transaction below can take its lock on it.
    if (auto error = QVEMakeFolder(root)) return error;

    // Saved onto another package: what it held goes, so the result is this project only.
    if (moving && !projectURL_.isEmpty()) {
        // The removal comes before the copy; the other way round it would take away what was just
        // copied.
        for (const QString& item : {QVEStoryFilename, QVEUnreadableStoryFilename,
                                    QVEDesktopAssetManager::ScenesFolderName, QVEDesktopAssetManager::AssetsFolderName})
            if (auto error = QVERemoveItem(root, root + QLatin1Char('/') + item)) return error;
        foundation::Error copyError;
        if (!assetManager_->copyToURL(destination, &copyError)) return copyError;
    }

    // Every file is made whole beside its place first; only then do they all go in.
    QVEPackageTransaction transaction(root);
    // Failures are gathered instead of returning at the first one, so a single message can give
    // the reasons of several steps.
    QList<foundation::Error> failures;
    const QString story = root + QLatin1Char('/') + QVEStoryFilename;
    // The settings that could not be read are kept beside the new ones, not overwritten.
    if (storyUnreadable_ && !moving) {
        const QVEReadFile old = QVEReadRegularFile(story, kMaxStoryBytes);
        if (old) {
            // A file kept earlier is not overwritten: when "Story (unreadable)" is taken, "Story
            // (unreadable) 2" is tried, then 3. isSymLink is asked as well, since exists() is
            // false for a link whose target is gone.
            QString kept = root + QLatin1Char('/') + QVEUnreadableStoryFilename;
            for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
                kept = root + QLatin1Char('/') + QStringLiteral("%1 %2").arg(QVEUnreadableStoryFilename).arg(n);
            if (auto error = transaction.addFile(kept, old.bytes)) failures << error;
        }
    }
    if (QFileInfo(story).isSymLink())
        QVEReportProjectProblem(
            root, QStringLiteral("story settings"),
            QStringLiteral("\"%1\" was a link; the story settings were saved as a file in its place.").arg(story));
    foundation::Error archiveError;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(storyDictionary(), &archiveError);
    // Empty data counts as a failure, so no empty settings file is staged over the old one.
    if (data.isEmpty())
        failures << archiveError;
    else if (auto error = transaction.addFile(story, data))
        failures << error;
    // The transaction is passed along, so that models and assets go in with the settings at the
    // same commit.
    const QVEModelManager::SaveResult saved = assetManager_->stageModels(destination, window_, transaction);
    failures << saved.failures;
    if (auto error = assetManager_->stageAssets(destination, transaction)) failures << error;
    // One failed step skips the commit, so new settings are not put in place beside scenes that
    // could not be written.
    if (failures.isEmpty()) {
        if (auto error = transaction.commit()) failures << error;
    }
    if (!failures.isEmpty()) {
        // Throws away the staged files and the folders made for them. The document is then marked
        // edited, so the work still counts as unsaved.
        transaction.discard();
        markEdited();
        QStringList reasons;
        // The message joins the reasons of all failures, while the user info returned is that of
        // the first one.
        for (const auto& failure : failures) reasons << failure.message();
        return {QVEProjectErrorDomain, QVEProjectErrorPartlySaved,
                QStringLiteral("The project could not be saved, and nothing of it was changed:\n%1")
                    .arg(reasons.join(QLatin1Char('\n'))),
                failures.first().userInfo()};
    }
    // Reached only after a commit without error, so the managers finish their part of the save
    // only once the files are in place.
    assetManager_->finishModels();
    assetManager_->finishAssets();
    storyUnreadable_ = false;
    // Only now does the document move: after a failed save to another place, projectURL_ still
    // names the old package.
    if (moving) {
        projectURL_ = destination;
        assetManager_->updateWithContentsOfURL(destination);
    }
    // Taken after the commit, since renames inside a folder change its date.
    fileModificationDate_ = QFileInfo(root).lastModified();
    // Models waiting for the answer to "File updated" are not saved yet.
    if (saved.unansweredConflicts > 0) {
        markEdited();
        // The count is taken after the mark above, so conflictAnswered finds the two equal unless
        // something was edited in between.
        changeCountAtSave_ = changeCount_;
    } else {
        clearEdited();
    }
    return {};
}

bool QVEProjectDocument::hasUnansweredConflicts() const { return !assetManager_->awaitingAnswerIDs().isEmpty(); }

void QVEProjectDocument::conflictAnswered(const foundation::Error& error) {
    // This method is called through the observer set in attach. Nothing is cleared or passed on
    // while another conflict still waits.
    if (hasUnansweredConflicts()) return;
    // Written or discarded: the save is whole unless something changed since.
    if (!error && changeCount_ == changeCountAtSave_) clearEdited();
    if (error) markEdited();
    // The callback comes last, so it finds the edited state already settled.
    if (conflictsAnswered_) conflictsAnswered_(error);
}

// Scene order and per-scene settings.

QList<QFNSceneModelRef> QVEProjectDocument::orderedStoryScenes() {
    // Two lists are built: result holds the scenes that can be used, order the IDs to keep. With
    // A, B and C in the stored order, B gone, C damaged and an unlisted D on hand, result is A, D
    // and order is A, C, D.
    QList<QFNSceneModelRef> result;
    QSet<QString> listed;
    QStringList order;
    // Read in order first; the store knows every damaged scene once all were asked for.
    QList<std::pair<QString, QFNSceneModelRef>> scenes;
    bool missing = false;
    for (const QString& id : storySceneIDs_) {
        listed.insert(id);
        scenes.append({id, assetManager_->sceneForID(id)});
        missing = missing || !scenes.last().second;
    }
    QSet<QString> damaged;
    // An ID without a scene is either damaged or gone, and only a damaged one keeps its place. The
    // question is put only when a scene did not load.
    if (missing) {
        const QStringList ids = assetManager_->scenesManager()->damagedModelIDs();
        damaged = QSet<QString>(ids.cbegin(), ids.cend());
    }
    for (const auto& [id, scene] : scenes) {
        if (scene) result << scene;
        // A scene that cannot be read keeps its place (it is reported as damaged); the
        // order must not lose it for good at the next save.
        if (scene || damaged.contains(id)) order << id;
    }
    // listed holds every ID of the stored order, so a scene that has a place there is not added
    // again. A scene on hand without a place goes to the end.
    for (const QFNSceneModelRef& scene : assetManager_->localScenes())
        if (!listed.contains(scene->documentID())) {
            result << scene;
            order << scene->documentID();
        }
    // Only a repaired order is a change worth saving.
    if (order != storySceneIDs_) {
        storySceneIDs_ = order;
        markEdited();
    }
    return result;
}

void QVEProjectDocument::setOrderedStoryScenes(const QList<QFNSceneModelRef>& scenes) {
    // The order is rebuilt from the given list: null entries are skipped and repeats are kept.
    storySceneIDs_.clear();
    for (const auto& scene : scenes)
        if (scene) storySceneIDs_ << scene->documentID();
    markEdited();
}

QFNSceneModelRef QVEProjectDocument::firstSceneModel() {
    QList<QFNSceneModelRef> scenes = orderedStoryScenes();
    if (!scenes.isEmpty()) return scenes.first();
    // Without a readable order the scenes come only from the background scan, which may not
    // have read them yet: the package's own folders decide whether it has a scene.
    QStringList stored = assetManager_->sceneIDs();
    // Shorter IDs come first, then the order of their characters, which puts plain numbers in
    // counting order: 2, 9, 10, where a text sort would give 10, 2, 9.
    std::sort(stored.begin(), stored.end(),
              [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    for (const QString& id : stored) {
        // sceneForID is called here to have the scene read. The order is then built again, as the
        // scene may now be among the local ones.
        if (!QVEIsDocumentIdentifier(id) || !assetManager_->sceneForID(id)) continue;
        scenes = orderedStoryScenes();
        if (!scenes.isEmpty()) return scenes.first();
    }
    // No stored scene led to a usable list, so a new one is made and the caller never gets null.
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Scene 1"));
    assetManager_->addScene(scene);
    return scene;
}

// Adding an ID twice or removing an absent one leaves the set as it is, yet the document is marked
// edited.
void QVEProjectDocument::toggle(QSet<QString>& set, bool on, const QString& id) {
    if (on)
        set.insert(id);
    else
        set.remove(id);
    markEdited();
}

void QVEProjectDocument::setBackButtonWithEnabled(bool on, const QString& id) { toggle(backButtonSceneIDs_, on, id); }
void QVEProjectDocument::setNextButtonWithEnabled(bool on, const QString& id) { toggle(nextButtonSceneIDs_, on, id); }
void QVEProjectDocument::enableTextInterface(bool on, const QString& id) { toggle(textInterfaceIDs_, on, id); }

// Unlike the other toggles, this one also passes the changed set on to the manager.
void QVEProjectDocument::enableSceneSelect(bool on, const QString& id) {
    toggle(sceneSelectIDs_, on, id);
    handOffSceneSelect();
}

void QVEProjectDocument::setMusicID(const QString& musicID, const QString& sceneID) {
    // A null string takes the entry out; an empty string that is not null is stored as a value.
    if (musicID.isNull())
        sceneIDsToMusicIDs_.remove(sceneID);
    else
        sceneIDsToMusicIDs_.insert(sceneID, musicID);
    markEdited();
}

void QVEProjectDocument::didChangeModel(const foundation::ObjectRef& model) {
    // The cast gives null for an object that is no QFNModel, and the document is marked edited in
    // that case too.
    assetManager_->didChangeModel(std::dynamic_pointer_cast<QFNModel>(model));
    markEdited();
}

void QVEProjectDocument::markModelAsInUse(const QFNModelRef& model) {
    // A null model is passed on as a null ID.
    assetManager_->setInUseModelID(model ? model->documentID() : QString());
}

void QVEProjectDocument::requestNameFromID(const QString& identifier, quint64 linkingType,
                                           QVEDesktopAssetManager::NameCompletion completion) {
    // Without a completion nobody would receive the name, so the manager is not asked.
    if (!completion) return;
    assetManager_->requestNameFromID(identifier, linkingType, std::move(completion));
}

bool QVEProjectDocument::assetExistsForName(const QString& identifier, quint64 linkingType) {
    return assetManager_->assetExistsForName(identifier, linkingType);
}

// Image import.

void QVEProjectDocument::beginImportGroup() {
    // A list that is set, even an empty one, marks a running group: searchAndImportWithImageName
    // records names only then. The answer to an earlier alert is dropped.
    overwritableFilenames_ = QStringList();
    applyToAll_ = false;
    previousAlertButtonPressed_ = 0;
}

void QVEProjectDocument::endImportGroup() {
    // With all three unset, the next search neither passes over the alert for these names nor
    // reuses the last answer.
    overwritableFilenames_.reset();
    applyToAll_.reset();
    previousAlertButtonPressed_.reset();
}

QString QVEProjectDocument::searchAndImportWithImageName(const QString& imageName, const QString& imageExtension,
                                                         const QUrl& searchURL) {
    // Takes each modifier out wherever it stands, so that names with and without one compare as
    // equal.
    auto stripped = [this](QString name) {
        for (const QString& modifier : assetModifiers_) name.remove(modifier);
        return name;
    };
    // The name asked for gets hyphens for its spaces: "big tree" looks for files named "big-tree".
    const QString baseName = stripped(QString(imageName).replace(QLatin1Char(' '), QLatin1Char('-')));
    // The canonical path is needed for the prefix test below, which compares it with canonical
    // file paths. It is empty for a folder that does not exist. The slash added in that test keeps
    // "/a/pics2" from passing as part of "/a/pics".
    const QString folder = QFileInfo(searchURL.toLocalFile()).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};

    const QVEImageAssetFileManagerRef& images = assetManager_->imagesManager();
    // True only when an asset has this name and holds an image for this device, so a file for
    // another device of the same asset is no clash.
    auto hasDevice = [&](const QString& name, int device) {
        const QString id = images->assetIDForName(name);
        return !id.isEmpty() && !images->imageURL(id, device).isEmpty();
    };
    QString result;
    // The asset "Keep Both" made in this search: later files of the picture join it, but
    // never the asset a "Replace" went into, and never a device file it has already.
    QString keptID, keptName;
    // Hidden files and folders are not listed, nor descended into.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || !info.isFile()) continue;
        // A link that leads out of the searched folder is not followed there.
        if (!info.canonicalFilePath().startsWith(folder + QLatin1Char('/'))) continue;
        // The comparison is case-sensitive, and the extension is expected without its dot.
        if (info.suffix() != imageExtension) continue;
        const QString fileBase = stripped(info.completeBaseName());
        if (fileBase != baseName) continue;
        const int device = QVEDeviceTypeFromFilename(info.fileName());

        // A name already imported or replaced in this group is no clash, so its further files go
        // in without another alert.
        const bool clash =
            hasDevice(fileBase, device) && !(overwritableFilenames_ && overwritableFilenames_->contains(fileBase));
        if (clash) {
            // Once "Apply to all" is ticked, the stored button answers later clashes and no alert
            // is shown.
            if (!applyToAll_.value_or(false)) {
                foundation::Alert alert;
                alert.messageText = QVEOSXConstants::replaceImagesMessageTextForFilename(fileBase);
                alert.informativeText = QVEOSXConstants::replaceImagesInformativeText();
                alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Keep Both")};
                alert.showsSuppressionButton = true;
                alert.suppressionButtonTitle = QStringLiteral("Apply to all");
                const foundation::AlertResponse response = foundation::DialogService::shared().runModal(alert);
                previousAlertButtonPressed_ = response.code;
                applyToAll_ = response.suppressed;
            }
            if (previousAlertButtonPressed_.value_or(0) == foundation::AlertSecondButtonReturn) {
                // Keep Both: a new asset under a free name, so nothing already there is overwritten.
                if (keptID.isEmpty() || !images->imageURL(keptID, device).isEmpty()) {
                    // For "tree" the first free name is "tree copy". When that copy already has a
                    // file for this device, the next one becomes "tree copy copy".
                    keptName = fileBase;
                    while (!images->assetIDForName(keptName).isEmpty()) keptName += QStringLiteral(" copy");
                    keptID.clear();
                }
                const QString imported =
                    images->addImage(QUrl::fromLocalFile(info.filePath()), keptName, keptID, device);
                // An import that gives no ID leaves keptID as it was, while result becomes empty.
                if (!imported.isEmpty()) keptID = imported;
                result = imported;
                // The list below is passed over: the name was not replaced, so its next file can
                // clash again.
                continue;
            }
        }
        if (overwritableFilenames_) overwritableFilenames_->append(fileBase);
        // The target is the asset this search filled by name, never the one Keep Both made.
        const QString target = result == keptID ? QString() : result;
        result = images->addImage(QUrl::fromLocalFile(info.filePath()), QString(), target, device);
    }
    // This is the ID from the last matching file, or empty when no file matched or that last
    // import gave none.
    return result;
}

QVEProjectSnapshotResults QVEProjectDocument::generateSnapshot() const {
    QVEProjectSnapshotResults results;
    if (!assetManager_) return results;
    // The scenes come from localScenes() and not from the story order, which this const method
    // could not repair as orderedStoryScenes does.
    for (const QFNSceneModelRef& scene : assetManager_->localScenes()) results.addStatsForScene(scene);
    results.addStatsForAssetManager(*assetManager_);
    return results;
}
