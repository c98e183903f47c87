/*
 * Reads SampleStory.json from the story bundle and turns it into player state. Each way the file
 * can fail ends in an early return that has changed nothing, and a missing file ends it without a
 * message. From a good manifest, theme entries go straight into the settings, while page entries
 * are gathered into a table keyed by scene identifier. That table travels inside a configuration
 * hook, which looks up each scene it is called with and builds a narrated configuration for those
 * it finds.
 */
#include "manifest.h"

#include <platform/foundation/files.h>
#include <platform/graphics/image.h>
#include <library/model/QFNStoryParameters.h>
#include <player/app/QFNApp.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/story/QFNNarratedScene.h>
#include <player/theme/QFNSettings.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// A story manifest is a few kilobytes; a bigger one is damaged, not worth the memory.
constexpr qint64 kMaximumManifestSize = 32 * 1024 * 1024;

} // namespace

// Call this after setting any default configuration hook. The hook below is installed only once
// the manifest has parsed, so after an early return the earlier one still stands.
void applySampleStoryManifest(const QString& bundlePath) {
    const QString path = QDir(bundlePath).filePath(QStringLiteral("SampleStory.json"));
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one. The second test lets such a link go
    // on to the read, so that its failure is reported instead of passing for a story without a
    // manifest.
    if (!info.exists() && !info.isSymLink()) return;
    const foundation::FileContents file = foundation::readRegularFile(path, kMaximumManifestSize);
    if (file.failure == foundation::FileContents::TooLarge) {
        QTextStream(stderr) << "quillon-player: " << path << " is too large for a story manifest; ignored\n";
        return;
    }
    if (!file) {
        QTextStream(stderr) << "quillon-player: " << path << " cannot be read (" << file.reason << "); ignored\n";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    // Valid JSON whose top level is an array parses without error, so the object test is needed
    // too; the message then says "not an object" because the parser has no error text to give.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        QTextStream(stderr) << "quillon-player: " << path << " is no JSON object ("
                            << (document.isNull() ? error.errorString() : QStringLiteral("not an object"))
                            << "); ignored\n";
        return;
    }
    const QJsonObject manifest = document.object();
    // Theme pictures by settings key: a picture name, or a sprite sheet for the chaperone.
    const QJsonObject theme = manifest.value("theme").toObject();
    const auto noAsset = [](const QString&) { return QString(); };
    for (auto it = theme.begin(); it != theme.end(); ++it) {
        if (it.value().isString()) {
            const graphics::Image image = QFNSettings::imageNamed(it.value().toString(), noAsset);
            // A picture that cannot be found leaves the setting under that key as it was.
            if (!image.isNull()) QFNSettings::appSettings().setValue(it.key(), image);
        } else if (it.value().isObject()) {
            const QJsonObject sheet = it.value().toObject();
            const QString name = sheet.value("image").toString();
            const qint64 tiles = sheet.value("tiles").toInt(), rows = sheet.value("rows").toInt(),
                         columns = sheet.value("columns").toInt();
            // The key is matched by substring and "entrance" is tried first, so a key holding both
            // words counts as an entrance. A key with neither is skipped, and missing numbers
            // arrive as 0.
            if (it.key().contains("entrance"))
                QFNSettings::setReadingChaperoneEntranceImageName(name, tiles, rows, columns);
            else if (it.key().contains("prompt"))
                QFNSettings::setReadingChaperonePromptImageName(name, tiles, rows, columns);
        }
    }
    struct Page {
        QString thumb;
        QStringList triggers;
        QString stringFile;
        QStringList lines;
        QVariant homeButtonBehavior; // what Escape does on the page
    };
    // Keyed by scene identifier; when two entries name the same scene, the later one replaces the
    // earlier.
    QHash<QString, Page> pages;
    for (const QJsonValue& value : manifest.value("pages").toArray()) {
        const QJsonObject page = value.toObject();
        Page p{page.value("thumb").toString(),
               {},
               page.value("stringFile").toString(),
               {},
               page.value("homeButtonBehavior").toVariant()};
        for (const QJsonValue& line : page.value("lines").toArray()) p.lines << line.toString();
        if (const QString trigger = page.value("autoplayTrigger").toString(); !trigger.isEmpty()) p.triggers << trigger;
        pages.insert(page.value("scene").toString(), p);
    }
    // The table is captured by value because the hook runs after this function has returned.
    QFNApp::setConfigurationHook([pages](const QFNContentConfigurationRef& configuration,
                                         const QFNSceneParameters& scene) {
        const auto found = pages.constFind(scene.identifier());
        if (found == pages.constEnd() || !configuration) return configuration;
        // Works on a copy of the scene's own parameters. Triggers, string file and lines replace
        // what was there even when the manifest leaves them empty; the home button behavior does
        // so only when the manifest gives one.
        QVariantMap parameters = configuration->configuredParameters();
        parameters.insert(QFNConfigurationAutoplayTriggers, found->triggers);
        parameters.insert(QFNConfigurationStringFileName, found->stringFile);
        parameters.insert(QStringLiteral("lineNames"), found->lines);
        if (found->homeButtonBehavior.isValid())
            parameters.insert(QStringLiteral("homeButtonBehavior"), found->homeButtonBehavior);
        // Exported scenes never ask for the picker's tab; a page with a tile in the
        // picker shows it, so the picker can be reached.
        if (!found->thumb.isEmpty())
            parameters.insert(QFNInterfaceVisibility,
                              QVariant::fromValue<qulonglong>(parameters.value(QFNInterfaceVisibility).toULongLong() |
                                                              QFNInterfaceVisibilitySceneSelectTab));
        auto narrated =
            QFNContentConfiguration::configurationWithClassName(QStringLiteral("QFNNarratedScene"), parameters);
        if (!found->thumb.isEmpty()) narrated->setThumbName(found->thumb);
        return narrated;
    });
}
