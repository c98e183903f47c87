// The page's dialogue (lines for a trigger, the controller's reports as events,
// lines built from string files and their timing files), its sound effects and its
// usage tracking.

#include <platform/foundation/bundle.h>
#include <platform/foundation/files.h>
#include <platform/foundation/problems.h>
#include <library/runtime/QFNDiscourseTimings.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/audio/QFNMusicMixer.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/page/QFNViewController.h>

#include <QDebug>

namespace {

// A name from a document that may name a file of the bundle: plain, no control character.
bool isBundleFileName(const QString& name) {
    // The control-character loop adds to isPlainName: a tab or line feed anywhere in the name
    // refuses it. An empty name passes the loop, so for that case isPlainName alone decides.
    if (!foundation::Bundle::isPlainName(name)) return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// Keeps the order of the nodes but leaves out each one that has no document identity, null
// references included, so the result can be shorter than the input and must not be matched to it
// by index.
QStringList absoluteIDsOf(const QList<foundation::ObjectRef>& nodes) {
    QStringList ids;
    for (const foundation::ObjectRef& node : nodes)
        if (auto identifiable = dynamic_cast<const QFNDocumentIdentifiable*>(node.get()))
            ids << identifiable->absoluteID();
    return ids;
}

// The parsed timing files of one page, by string-file name; held by its load-managed set.
class TimingFiles : public foundation::Object {
public:
    // A string file that is present with an empty object has been tried and could not be parsed; a
    // string file that is absent from the hash has not been read, or had no timing file when last
    // looked for.
    QHash<QString, QJsonObject> files;
    // Clearing the hash is enough: a table that is still reachable through timingsJSON_ reads each
    // string file's timings anew at the next line built from it.
    void unload() override { files.clear(); }
};

} // namespace

// ---- Dialogue for a trigger ----

void QFNViewController::playDiscourseForTrigger(const scene::NodeRef& node) {
    // A node without a document identity does nothing here, and dialogue that is already playing
    // goes on.
    if (auto identifiable = dynamic_cast<const QFNDocumentIdentifiable*>(node.get()))
        playDiscourseForTriggerID(identifiable->absoluteID());
}

// Collects the whole sequence first and then hands it to the controller in one call. Each line
// found is passed back to the script to get its successor: if the script answers A, then B, then A
// again, the list is A, B and the loop ends.
void QFNViewController::playDiscourseForTriggerID(const QString& triggerID) {
    const QFNDiscourseControllerRef controller = discourseController();
    // The stop comes before currentDiscourseTriggerID_ changes, so whatever runs during the stop
    // still sees the trigger of the dialogue being stopped.
    if (controller && controller->activeDiscoursePlayer() && controller->activeDiscoursePlayer()->isPlaying())
        controller->stopDiscourse();
    // Set even when there is no script or controller, or when no line is found for the trigger.
    currentDiscourseTriggerID_ = triggerID;
    QList<QFNDiscourseLineRef> lines;
    if (const std::shared_ptr<QFNDiscourseScript> script = discourseScript()) {
        // A null line asks for the first line of the trigger; the later calls ask for the one
        // after the given line.
        QFNDiscourseLineRef line = script->nextDiscourseLineForLine(nullptr, triggerID, currentDiscourseBinName_);
        // A sequence that leads back to a line already collected would never end.
        while (line && !lines.contains(line)) {
            lines << line;
            line = script->nextDiscourseLineForLine(line, triggerID, currentDiscourseBinName_);
        }
    }
    // The list can be empty, when the page has no script or the trigger has no line; the
    // controller gets the call all the same.
    if (controller) controller->playDiscourseLines(lines, triggerID);
}

void QFNViewController::discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                                  const QFNDiscourseLineRef& previousLine, bool successfully) {
    // The controller lets go of a line's player before it reports the end; the
    // end's progress is read from the player the line began with.
    const QFNDiscourseControllerRef controller = discourseController();
    // This reference does not keep the player alive: it is read back with lock(), and once the
    // player is gone logDiscourseEnd reports a duration of 0.
    lineDiscoursePlayer_ = controller ? controller->activeDiscoursePlayer() : nullptr;
    QFNDiscourseBeganEvent event;
    event.setTriggerID(trigger);
    event.setDiscourseLineID(line ? line->documentID() : QString());
    event.setPreviousDiscourseLineID(previousLine ? previousLine->documentID() : QString());
    event.setSuccessfully(successfully);
    event.setSpeakingNodeIDs(line ? absoluteIDsOf(line->speakingNodes()) : QStringList());
    _runActionsFromEvent(event);
}

void QFNViewController::discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                                  const QFNDiscourseLineRef& nextLine, bool successfully) {
    // Logged before the event's actions run: if one of them began another line,
    // lineDiscoursePlayer_ would already point to that line's player.
    logDiscourseEnd(discourseController(), line, successfully);
    QFNDiscourseEndedEvent event;
    event.setTriggerID(trigger);
    event.setDiscourseLineID(line ? line->documentID() : QString());
    event.setNextDiscourseLineID(nextLine ? nextLine->documentID() : QString());
    event.setSuccessfully(successfully);
    event.setSpeakingNodeIDs(line ? absoluteIDsOf(line->speakingNodes()) : QStringList());
    _runActionsFromEvent(event);
}

// ---- Lines from string files ----

namespace {
// Bounds both the text of a line and its list of word times, so that the two stay in step after a
// cut.
constexpr qsizetype kMaximumLineWords = 1000;

// Where the text ends after its first `words` words (the whole text when it has no more).
qsizetype endOfWords(const QString& text, qsizetype words) {
    // Counts the beginnings of words. The && chain raises the count only at a word's first
    // character, and the return value is the index where the first surplus word begins. With "one
    // two three" and words = 2, the "t" of "three" at index 8 makes the count 3, and 8 is
    // returned; the space before it is still inside the kept part.
    qsizetype seen = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool space = text.at(i).isSpace();
        if (!space && !inWord && ++seen > words) return i;
        inWord = !space;
    }
    return text.size();
}
} // namespace

// Always gives back a line, however little was found: bad names, a missing text, damaged timings
// or a missing sound are reported or passed over, and the parts concerned stay empty. Text and
// sound are looked up by the same key, the timings by string file and line name.
QFNDiscourseLineRef QFNViewController::discourseLineFromStringFile(const QString& stringFile, const QString& lineName,
                                                                   const QList<foundation::ObjectRef>& speakers) {
    const QString key = QStringLiteral("%1-%2").arg(stringFile, lineName).toLower().replace(u' ', u'-');
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    // Both names are checked because each leads to a file: stringFile to the strings table and the
    // timing file, key to the sound. The bundle is dereferenced below only where usable is true.
    const bool usable = bundle && isBundleFileName(stringFile) && isBundleFileName(key);
    if (!usable)
        QFNReportAssetProblem(assetSource_.get(), QStringLiteral("dialogue line %1 %2").arg(stringFile, lineName),
                              QStringLiteral("no dialogue line for the string file %1 %2").arg(stringFile, lineName));

    // The page's timing files, read once per string file.
    auto table = std::static_pointer_cast<TimingFiles>(timingsJSON_.lock());
    if (!table) {
        // The load-managed set receives the owning reference; timingsJSON_ only observes it, so a
        // new table is made here once the former one has been released.
        table = addLoadManagedObject(std::make_shared<TimingFiles>());
        timingsJSON_ = table;
    }
    if (usable && !table->files.contains(stringFile)) {
        const QString timingName = QFNDiscourseTimings::timingFileNameForStringsFileName(stringFile);
        const QString path = bundle->pathForResource(timingName, QString());
        // The path built here serves the report only: it tells a folder or other odd entry under
        // that name from a file that is simply not there, which is no problem and goes unreported.
        // Nothing is stored in this branch, so the next line of the string file looks again.
        if (const QString there = bundle->bundlePath() + QLatin1Char('/') + timingName; path.isEmpty()) {
            if (const QString kind = foundation::describeNonRegularFile(there); !kind.isEmpty())
                QFNReportAssetProblem(
                    assetSource_.get(), QStringLiteral("timing file ") + there,
                    QStringLiteral("the timing file %1 is %2, not a timing file; its lines are read without timings")
                        .arg(there, kind));
        } else {
            foundation::Error error;
            // A damaged file is named once and its lines go without timings.
            const auto parsed = QFNDiscourseTimings::timingFileWithContentsOfFile(path, &error);
            if (!parsed)
                QFNReportAssetProblem(assetSource_.get(), QStringLiteral("timing file ") + path,
                                      QStringLiteral("unreadable timing file %1: %2").arg(path, error.message()));
            // On failure an empty object is stored, so contains() is true for the next line and
            // the file is not parsed again until the table is cleared.
            table->files.insert(stringFile, parsed.value_or(QJsonObject()));
        }
    }
    std::optional<QJsonObject> timings;
    // Looked up with constFind because the string file may have no entry: its name was refused or
    // it has no timing file. The timings then stay unset.
    if (auto it = table->files.constFind(stringFile); it != table->files.constEnd())
        timings = QFNDiscourseTimings::entryForLineName(*it, lineName);
    std::optional<QList<double>> wordTimes;
    if (timings) {
        // Only the starts become word times. The ends are checked as well when present, because
        // the whole timing entry travels on with the line; damage in either list drops both.
        const QString starts = timings->value(QStringLiteral("wordstart")).toString();
        QString damage = QFNDiscourseTimings::damageInTimes(starts);
        if (damage.isEmpty() && timings->contains(QStringLiteral("wordend")))
            damage = QFNDiscourseTimings::damageInTimes(timings->value(QStringLiteral("wordend")).toString());
        if (damage.isEmpty()) {
            wordTimes = QFNDiscourseTimings::timingsArrayFromString(starts);
        } else {
            // Damaged times would show a line's words at other words' times: read without them.
            const QString file = QFNDiscourseTimings::timingFileNameForStringsFileName(stringFile);
            foundation::Problems::report(
                foundation::ProblemSeverity::Warning, QStringLiteral("timings %1 %2").arg(file, lineName),
                QStringLiteral("the timing file %1 has damaged word times for the line \"%2\" (%3); "
                               "the line is read without timings")
                    .arg(file, lineName, damage));
            // The entry itself is handed to the line at the end, so leaving wordTimes unset would
            // not be enough to keep the damaged times away from it.
            timings.reset();
        }
    }

    QString text = usable ? bundle->localizedString(key, QStringLiteral(""), stringFile) : QString();
    // No translation: the table answers the key itself.
    if (text.isNull() || text.toLower() == key.toLower()) {
        // The key must not be shown or read as if it were the text, and word times without words
        // have nothing to belong to.
        text = QString();
        wordTimes.reset();
    }
    // A line longer than any page reads would take the reader's memory and time: cut.
    if (const qsizetype cut = endOfWords(text, kMaximumLineWords); cut < text.size()) {
        // The placeholder %3 stands twice in the message, and the single number fills both.
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("length of line %1").arg(key),
            QStringLiteral("the line \"%1\" of the strings table %2 has more than %3 words; it is read cut to its "
                           "first %3")
                .arg(lineName, stringFile)
                .arg(kMaximumLineWords));
        // The cut lies at the first letter of word 1001, so the white space before that word is
        // still there and is taken off next.
        text.truncate(cut);
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        // One start per kept word at the most. The size is tested first because resize() would
        // also lengthen a shorter list, adding words that start at 0.
        if (wordTimes && wordTimes->size() > kMaximumLineWords) wordTimes->resize(kMaximumLineWords);
    }
    const QString audioPath = usable ? bundle->pathForResource(key, QStringLiteral("caf")) : QString();
    // A missing sound is worth a warning only when there is a text that should have been spoken.
    if (usable && !text.isEmpty() && audioPath.isEmpty()) {
        const QString kind =
            foundation::describeNonRegularFile(bundle->bundlePath() + QLatin1Char('/') + key + QStringLiteral(".caf"));
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("narration ") + key,
            kind.isEmpty()
                ? QStringLiteral("narration %1.caf is not in the story bundle; the line is read silently").arg(key)
                : QStringLiteral("narration %1.caf is %2, not a sound; the line is read silently").arg(key, kind));
    }
    // An empty audioPath, text or list of word times stands for "none"; the timings stay an
    // optional.
    return QFNDiscourseLine::lineWithSpeakingNodes(speakers, audioPath, text, wordTimes.value_or(QList<double>()), key,
                                                   timings);
}

// A null speaker becomes an empty list, not a list holding a null reference.
QFNDiscourseLineRef QFNViewController::discourseLineFromStringFile(const QString& stringFile, const QString& lineName,
                                                                   const foundation::ObjectRef& speaker) {
    return discourseLineFromStringFile(
        stringFile, lineName, speaker ? QList<foundation::ObjectRef>{speaker} : QList<foundation::ObjectRef>{});
}

// ---- Sound ----

QFNFadingAudioPlayerRef QFNViewController::activateSoundEffectWithPath(const QString& path) {
    // The result is null when the page has no sound effect mixer, so callers have to check it.
    const std::shared_ptr<QFNAudioMixer> mixer = soundEffectMixer();
    return mixer ? mixer->activatePlayerWithPath(path) : nullptr;
}

// Sound effects, music and dialogue advance by the same interval, and each is skipped by itself
// when its mixer or controller does not exist.
void QFNViewController::updateAudioAndDialogue(double interval) {
    if (auto mixer = soundEffectMixer()) mixer->updateWithInterval(interval);
    if (auto music = QFNMusicMixer::mainInstance()) music->updateWithInterval(interval);
    if (auto controller = discourseController()) controller->updateWithInterval(interval);
}

// ---- Tracking ----

void QFNViewController::logEvent(const QString& name, quint64 type, const QVariantMap& properties) {
    usage_.logEvent(name, type, properties);
}

// The type comes before the name here, the other way round from logEvent.
void QFNViewController::sendUsageEvent(quint64 type, const QString& name, const QVariantMap& properties) {
    usage_.sendToActivityLogger(type, name, properties);
}

void QFNViewController::logInputEvent(const QString& name) { usage_.logInput(name); }

void QFNViewController::logNavigationEvent(const QString& name, const QVariantMap& properties) {
    usage_.logNavigation(name, properties);
}

void QFNViewController::logMediaEvent(const QString& name, double progress, double duration) {
    usage_.logMedia(name, progress, duration);
}

void QFNViewController::logOpen() { usage_.logOpen(); }

void QFNViewController::logClose() { usage_.logClose(logCloseProperties()); }

// Nodes that are not tracked, and null references, leave no usage event.
void QFNViewController::logTouchOnNode(const scene::NodeRef& node) {
    if (auto tracked = dynamic_cast<const QFNTracking*>(node.get())) logInputEvent(tracked->trackedName());
}

void QFNViewController::logDiscourseEnd(const QFNDiscourseControllerRef& controller, const QFNDiscourseLineRef& line,
                                        bool successfully) {
    (void)controller;
    // The page's own controller is asked, not the one passed in. When it has no active player any
    // more, the player remembered at the line's beginning takes its place.
    const QFNDiscourseControllerRef own = discourseController();
    QFNFadingAudioPlayerRef player = own ? own->activeDiscoursePlayer() : nullptr;
    if (!player) player = lineDiscoursePlayer_.lock();
    const double duration = player ? player->duration() : 0.0;
    // A line that ended successfully counts as heard in full, wherever its player stands. With a
    // duration of 8, success gives 8 / 8 = 1, and a line broken off at 2 gives 2 / 8 = 0.25.
    const double time = successfully ? duration : (player ? player->currentTime() : 0.0);
    // A progress of -1 marks a line without a player or without length, and keeps 0 / 0 out of the
    // report.
    logMediaEvent(line ? line->trackedName() : QString(), duration == 0 ? -1.0 : time / duration, duration);
}
