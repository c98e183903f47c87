/*
 * Runs a story either in a window on screen or as a headless series of PNG frames. The constructor
 * parses the arguments and sets up the application, bundle and device; show attaches the ui
 * window, and exec then enters the Qt event loop or the frame loop. They must be called in that
 * order, since the frame loop gives up without a window. Both ways send scripted input through
 * apply and share the sound recording, but time is real on screen and moves one frame at a time
 * when headless.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/registry.h>
#include <platform/animation/animatable.h>
#include <platform/media/audiooutput.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNDiscourseScript.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNHost.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/page/QFNInputManager.h>
#include <player/story/QFNNarratedScene.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLockFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace {

constexpr int kDefaultHeadlessFrames = 90;
// Wall-clock seconds a headless run waits for a page to finish loading.
constexpr double kLoadPatience = 60.0;

// A variable that is set but empty counts as no display.
bool hasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

// Mouse hover and arrow keys tilt the simulated device; a new window size goes to `resized`.
class WindowInputFilter : public QObject {
public:
    // Owned by the window it watches: installEventFilter does not take it.
    WindowInputFilter(std::shared_ptr<motion::SimulatedMotionSource> source, QWindow* window,
                      std::function<void(const QSize&)> resized)
        : QObject(window), source_(std::move(source)), window_(window), resized_(std::move(resized)) {}

protected:
    // Each event is passed on to the base filter, which lets it through, so the window still gets
    // the mouse moves and keys that are used here for tilt.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            if (resized_) resized_(static_cast<QResizeEvent*>(event)->size());
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            source_->pointerMoved(mouse->position(), QSizeF(window_->size()));
            // The pointer is the remote's cursor: Space and Return press what it is over.
            if (const auto root = QFNRootViewController::mainInstance()) {
                root->setCursorPosition(mouse->position());
                root->remoteControlCursorUpdatedPosition();
            }
        } else if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
                source_->keyPressed(motion::SimulatedMotionSource::Key::Up);
                break;
            case Qt::Key_Down:
                source_->keyPressed(motion::SimulatedMotionSource::Key::Down);
                break;
            case Qt::Key_S:
                source_->shake();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<motion::SimulatedMotionSource> source_;
    QWindow* window_;
    std::function<void(const QSize&)> resized_;
};

} // namespace

// A plain WAV file (16-bit PCM, the 16-byte format chunk every reader knows) of
// the interleaved stereo mix; samples beyond full scale are clipped.
bool QFNHostWriteWav(const QString& path, const std::vector<float>& samples, int sampleRate) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Sizes are in bytes, two per sample: 1000 stereo frames are 2000 samples and 4000 bytes.
    const quint32 channels = media::AudioOutput::Channels, bytes = quint32(samples.size() * sizeof(qint16));
    auto u32 = [&](quint32 v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF");
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's head, then the samples.
    u32(36 + bytes);
    file.write("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(quint16(channels));
    u32(quint32(sampleRate));
    // Bytes per second, then bytes per stereo frame: at 48000 Hz these are 192000 and 4.
    u32(quint32(sampleRate) * channels * 2);
    u16(quint16(channels * 2));
    u16(16);
    file.write("data");
    u32(bytes);
    std::vector<qint16> pcm(samples.size());
    // Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767, -1.0 gives -32767, and 2.0 is
    // clipped to 32767 instead of wrapping round to a negative value.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = qint16(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    file.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return file.error() == QFileDevice::NoError;
}

// The screen size is stored upright, short side first, and the orientation says how it is turned;
// a square window counts as landscape. A 1280 x 720 window gives a 720 x 1280 screen in landscape
// and a scale of max(1.25, 0.9375) = 1.25, so the design becomes 1280 x 960 and its height runs
// past the window.
foundation::DeviceProfile deviceProfileForWindow(const QSize& size) {
    foundation::DeviceProfile profile = foundation::DeviceProfile::tablet();
    profile.screenScale = 1.0;
    // Held upright, turned to landscape or portrait as the window is.
    profile.screenSize = QSizeF(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    profile.orientation = size.width() >= size.height() ? foundation::DeviceOrientation::LandscapeLeft
                                                        : foundation::DeviceOrientation::Portrait;
    // The design covers the window: no bars beside the page, whatever its shape.
    profile.assetScale = std::max(size.width() / 1024.0, size.height() / 768.0);
    return profile;
}

// Reads the arguments from left to right and stops at the first mistake, by which time the options
// may be partly filled, so they are of use only after true. A repeated option replaces its earlier
// value, while scripted events add up. The message pointer may be null.
bool QFNHostOptions::parse(const QStringList& arguments, QFNHostOptions* options, QString* message) {
    static const QRegularExpression eventForm(
        QStringLiteral("^--(tap|next|previous|home|quit)(?:=([-0-9.]+),([-0-9.]+))?@([0-9.]+)$"));
    static const QRegularExpression resizeForm(QStringLiteral("^--resize=([0-9]{1,5})x([0-9]{1,5})@([0-9.]+)$"));
    auto fail = [&](const QString& text) {
        if (message) *message = text;
        return false;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Moves the loop's index past the value, so the next round does not read it as an argument
        // of its own.
        auto value = [&](QString* out) {
            if (i + 1 >= arguments.size()) return false;
            *out = arguments.at(++i);
            return true;
        };
        QString v;
        if (a == "--frames") {
            bool ok = false;
            // The comma stores the number first and then tests ok: "abc" fails through ok, while
            // "0" parses and fails the range test.
            if (!value(&v) || (options->frames = v.toInt(&ok), !ok) || *options->frames < 1)
                return fail(QStringLiteral("--frames needs a positive number"));
        } else if (a == "--out") {
            if (!value(&options->outputFolder)) return fail(QStringLiteral("--out needs a folder"));
        } else if (a == "--trace") {
            options->trace = true;
        } else if (a == "--audio-out") {
            if (!value(&options->audioOutput)) return fail(QStringLiteral("--audio-out needs a file"));
        } else if (a == "--fps") {
            bool ok = false;
            if (!value(&v) || (options->framesPerSecond = v.toDouble(&ok), !ok) || options->framesPerSecond <= 0)
                return fail(QStringLiteral("--fps needs a positive number"));
        } else if (a == "--size") {
            // A missing value gives an empty list, which fails the count of two; a part that is no
            // number reads as 0 and fails the minimum of 16.
            const QStringList parts = value(&v) ? v.split('x') : QStringList();
            const int w = parts.value(0).toInt(), h = parts.value(1).toInt();
            if (parts.size() != 2 || w < 16 || h < 16) return fail(QStringLiteral("--size needs WIDTHxHEIGHT"));
            options->size = QSize(w, h);
        } else if (a == "--tap" && i + 1 < arguments.size()) {
            // --tap X,Y@T
            const QRegularExpressionMatch m = eventForm.match(QStringLiteral("--tap=") + arguments.at(++i));
            // The two-argument spelling is joined into the one with "=", so both go through the
            // same expression. A --tap that is the last argument skips this branch and ends as an
            // unknown option.
            if (!m.hasMatch() || m.captured(2).isEmpty()) return fail(QStringLiteral("--tap needs X,Y@SECONDS"));
            options->script.append({QFNHostEvent::Kind::Tap,
                                    m.captured(4).toDouble(),
                                    QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                    {}});
        } else if (const QRegularExpressionMatch m = eventForm.match(a); m.hasMatch()) {
            const QString kind = m.captured(1);
            if (kind == "tap" && m.captured(2).isEmpty()) return fail(QStringLiteral("--tap needs X,Y@SECONDS"));
            // The expression admits five words only, so what is left after four tests is home.
            const QFNHostEvent::Kind k = kind == "tap"        ? QFNHostEvent::Kind::Tap
                                         : kind == "next"     ? QFNHostEvent::Kind::Next
                                         : kind == "previous" ? QFNHostEvent::Kind::Previous
                                         : kind == "quit"     ? QFNHostEvent::Kind::Quit
                                                              : QFNHostEvent::Kind::Home;
            // Without a point the captures are empty and read as 0, 0; apply uses the point for
            // taps alone.
            options->script.append(
                {k, m.captured(4).toDouble(), QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()), {}});
        } else if (const QRegularExpressionMatch r = resizeForm.match(a); r.hasMatch()) {
            const QSize size(r.captured(1).toInt(), r.captured(2).toInt());
            if (size.width() < 16 || size.height() < 16)
                return fail(QStringLiteral("--resize needs WIDTHxHEIGHT@SECONDS"));
            options->script.append({QFNHostEvent::Kind::Resize, r.captured(3).toDouble(), {}, size});
        } else if (a.startsWith("--resize")) {
            // Catches a --resize in the wrong form before the general test below would call it
            // unknown.
            return fail(QStringLiteral("--resize needs WIDTHxHEIGHT@SECONDS"));
        } else if (a.startsWith("--")) {
            return fail(QStringLiteral("unknown option %1").arg(a));
        } else if (options->bundlePath.isEmpty()) {
            options->bundlePath = a;
        } else {
            return fail(QStringLiteral("one story bundle only"));
        }
    }
    if (options->bundlePath.isEmpty()) return fail(QStringLiteral("no story bundle folder given"));
    if (!QFileInfo(options->bundlePath).isDir())
        return fail(QStringLiteral("%1 is no folder").arg(options->bundlePath));
    // Asking for a number of frames means headless even where a display exists. The defaults below
    // are filled in for headless runs only, so the frame loop can rely on a frame count and a
    // folder, while a run on screen may have neither.
    options->headless = options->frames.has_value() || !hasDisplay();
    if (options->headless && !options->frames) options->frames = kDefaultHeadlessFrames;
    if (options->headless && options->outputFolder.isEmpty()) options->outputFolder = QStringLiteral("frames");
    // The frame loop walks the script once from the front, so it has to be in time order. The sort
    // is stable: of --next@1 --home@1, next still comes first.
    std::stable_sort(options->script.begin(), options->script.end(),
                     [](const QFNHostEvent& a, const QFNHostEvent& b) { return a.time < b.time; });
    return true;
}

// When it sets exit_, the application may not have been made; exec then returns the status at
// once. The status is 0 for help, 2 for a mistake in the arguments and 1 for a story that cannot
// be read or has no pages.
QFNHost::QFNHost(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const char* usage =
        "usage: quillon-player BUNDLE [--frames N --out DIR] [--fps F] [--size WxH]\n"
        "       [--tap X,Y@T] [--next@T] [--previous@T] [--home@T] [--resize=WxH@T] [--audio-out FILE.wav]\n"
        "       [--quit@T] [--trace]\n"
        "BUNDLE is a story bundle folder (ProjectConfig.config, Assets/, resources). Without a display,\n"
        "or with --frames, N frames (default 90) are written as PNG files into DIR (default: frames) on\n"
        "a virtual clock of F frames per second (default 30); --tap, --next and --resize script input at T\n"
        "seconds.\n"
        "In a window: mouse and touch touch the page, Escape does what the page's home behaviour says\n"
        "(the sample: the scene picker), arrows turn pages, Space and Return press what the pointer is over;\n"
        "--quit@T saves the picture on screen as DIR/screen.png and ends. --trace prints the read-along text.\n";
    // Looked for before parsing, so help needs no bundle and wins over mistakes elsewhere in the
    // line.
    if (arguments.contains("--help") || arguments.contains("-h")) {
        QTextStream(stdout) << usage;
        exit_ = true;
        return;
    }
    QString message;
    const bool ok = QFNHostOptions::parse(arguments, &options_, &message);
    if (ok && options_.headless) {
        // Qt picks its platform plugin while the application object is constructed, so this has to
        // be in the environment before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUILLON_AUDIO", "null");
    }
    if (!ok) {
        QTextStream(stderr) << "quillon-player: " << message << "\n" << usage;
        exit_ = true;
        status_ = 2;
        return;
    }
    // Qt keeps the reference to argc for as long as the application lives, which is why the
    // constructor takes it by reference: a local copy would be gone too early.
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    foundation::Bundle::setMainBundlePath(QFileInfo(options_.bundlePath).absoluteFilePath());
    foundation::Device::setProfile(deviceProfileForWindow(options_.size));
    QFNRegisterPlayerClasses();
    // QFNApp::narratedPage asks for this class by its name as text, so it is registered along with
    // the player's own classes.
    foundation::registerClass<QFNNarratedScene>();
    // A bundle whose story cannot be read would only show an empty window.
    foundation::Error error;
    // Read here only as a check; QFNApp::updateWithContentsOfConfig reads the file again to build
    // the pages.
    const auto story = QFNStoryParameters::parametersWithContentsOfFile(configPath(), &error);
    if (!story || story->sceneParameters().isEmpty()) {
        QTextStream(stderr) << "quillon-player: " << configPath()
                            << (story ? QStringLiteral(" holds no pages") : " cannot be read: " + error.toString())
                            << "\n";
        exit_ = true;
        status_ = 1;
        return;
    }
    if (options_.headless) {
        // Time starts at 0 and then moves only when the frame loop advances it, however long a
        // frame takes to draw.
        foundation::useManualClock(0);
        media::AudioOutput::useNullOutput();
    }
}

// The hook and the main queue belong to the process and outlive this object. Script events still
// waiting in the queue hold this pointer, so they are cancelled here.
QFNHost::~QFNHost() {
    QFNApp::setConfigurationHook(nullptr);
    host_.reset();
    foundation::MainQueue::main().cancelAll();
}

QString QFNHost::configPath() const {
    return QDir(options_.bundlePath).absoluteFilePath(QStringLiteral("ProjectConfig.config"));
}

// The window is not owned and must stay alive until exec returns. A headless run needs no more
// than the pointer.
void QFNHost::show(ui::Window& window) {
    window_ = &window;
    if (options_.headless) return;
    // Two windows on one story run side by side, each unaware of the other: said, not refused.
    const QByteArray story = QFileInfo(options_.bundlePath).canonicalFilePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(story, QCryptographicHash::Sha1).toHex().left(16));
    windowLock_ = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("quillon-player-%1.lock").arg(key)));
    // By default QLockFile treats a lock as stale after 30 seconds, and a story stays on screen
    // far longer than that.
    windowLock_->setStaleLockTime(0);
    if (!windowLock_->tryLock(0)) {
        qint64 pid = 0;
        QString hostName, appName;
        windowLock_->getLockInfo(&pid, &hostName, &appName);
        QTextStream(stderr) << "quillon-player: another player (process " << pid << ") shows " << options_.bundlePath
                            << " already\n";
    }
    host_ = std::make_unique<ui::WindowHost>(window);
    host_->setTitle(QStringLiteral("Quillon"));
    host_->resize(options_.size);
    // The mouse and the arrow keys tilt the device the pages read their parallax from.
    motion_ = std::dynamic_pointer_cast<motion::SimulatedMotionSource>(QFNInputManager::mainInstance().motionSource());
    if (!motion_) {
        motion_ = std::make_shared<motion::SimulatedMotionSource>();
        QFNInputManager::mainInstance().setMotionSource(motion_);
    }
    // Installed before the window is shown, so the resize events of its first appearance already
    // reach the story.
    host_->installEventFilter(
        new WindowInputFilter(motion_, host_.get(), [this](const QSize& size) { placeForWindowSize(size); }));
    host_->show();
}

// Does nothing when the profile stays the same, as for a resize event that repeats the starting
// size. Orientation is compared as well because 800 x 600 and 600 x 800 have the same upright
// screen size.
void QFNHost::placeForWindowSize(const QSize& size) {
    const foundation::DeviceProfile profile = deviceProfileForWindow(size);
    const foundation::DeviceProfile now = foundation::Device::current();
    if (profile.screenSize == now.screenSize && profile.orientation == now.orientation &&
        profile.assetScale == now.assetScale)
        return;
    // The device is changed first, so the root controller finds the new screen when it is told to
    // lay out again.
    foundation::Device::setWindowScreen(profile.screenSize, profile.orientation, profile.assetScale);
    QFNRootViewController::mainInstance()->screenDidChangeSize();
}

// Carries out one scripted event, for both kinds of run. Taps go to the window as touches, while
// page turns and home are posted as the notifications of the reading controls.
void QFNHost::apply(const QFNHostEvent& event) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    switch (event.kind) {
    case QFNHostEvent::Kind::Tap:
        if (window_) {
            // A tap is a touch that begins and ends at the same point, with no time in between.
            window_->touchBegan(0, event.point);
            window_->touchEnded(0, event.point);
        }
        break;
    case QFNHostEvent::Kind::Next:
        center.post(QFNReadingUINextPressedNotification);
        break;
    case QFNHostEvent::Kind::Previous:
        center.post(QFNReadingUIPreviousPressedNotification);
        break;
    case QFNHostEvent::Kind::Home:
        center.post(QFNSceneSelectHomePressedNotification);
        break;
    case QFNHostEvent::Kind::Resize:
        // On screen the window's resize event places the story; headless the size is set here.
        if (host_) {
            host_->resize(event.size);
        } else if (window_) {
            window_->setSize(QSizeF(event.size));
            placeForWindowSize(event.size);
        }
        break;
    // A run on screen has no default output folder, so the picture is saved only when --out was
    // given.
    case QFNHostEvent::Kind::Quit:
        // On screen: the picture shown now, then the end.
        if (host_ && !options_.outputFolder.isEmpty() && QDir().mkpath(options_.outputFolder))
            host_->grabFramebuffer().save(QDir(options_.outputFolder).filePath(QStringLiteral("screen.png")));
        if (app_) app_->quit();
        break;
    }
}

int QFNHost::exec() {
    if (exit_) return status_;
    if (options_.trace)
        foundation::NotificationCenter::defaultCenter().addObserver(
            QFNSceneReadNotification, nullptr, [](const foundation::Notification& n) {
                // Each line holds the highlight's start, its length and the text: five characters
                // from index 4 print "read 4 5 " and then the text. Ending with endl flushes, so a
                // program reading through a pipe gets the line at once.
                const auto range =
                    n.userInfo.value(QFNSceneReadNotificationHighlightedRangeKey).value<foundation::Range>();
                QTextStream(stdout) << "read " << range.location << " " << range.length << " "
                                    << n.userInfo.value(QFNSceneReadNotificationTextKey).toString() << Qt::endl;
            });
    if (options_.headless) return runHeadless();
    const QList<QFNHostEvent> script = options_.script;
    // Each event is copied into its own delayed step, and its time counts from this moment.
    for (const QFNHostEvent& event : script) foundation::dispatchAfter(event.time, [this, event] { apply(event); });
    startRecording();
    const int status = app_->exec();
    const bool recorded = finishRecording();
    // The on-screen window goes while the ui window it shows still exists.
    host_.reset();
    // A failure status of the event loop wins; if that is 0, a recording that could not be written
    // still makes the run fail with 1.
    return status != 0 ? status : recorded ? 0 : 1;
}

// Claims the output folder, checks what is in it, clears the earlier frames and then draws the new
// ones. Nothing is removed until every entry has been looked at, so a run that is refused leaves
// the folder's files as they were.
int QFNHost::runHeadless() {
    QTextStream err(stderr);
    if (!window_) return 1;
    if (!QDir().mkpath(options_.outputFolder)) {
        err << "quillon-player: cannot make " << options_.outputFolder << "\n";
        return 1;
    }
    // The folder is this run's: one run at a time, and nothing in it but a run's frames,
    // so a run never mixes its frames with another's or leaves a longer run's behind.
    const QDir out(options_.outputFolder);
    // The lock lies in the folder it guards, which is why its name is among the files allowed
    // there. As a local object it is released on every way out.
    QLockFile folderLock(out.filePath(QStringLiteral(".quillon-player.lock")));
    folderLock.setStaleLockTime(0); // a lock is stale only when its process is gone
    if (!folderLock.tryLock(0)) {
        qint64 pid = 0;
        QString hostName, appName;
        folderLock.getLockInfo(&pid, &hostName, &appName);
        err << "quillon-player: another run (process " << pid << ") writes its frames into " << options_.outputFolder
            << "\n";
        return 1;
    }
    // Four digits or more, to fit the names made below: frame 7 is frame-0007.png and frame 12345
    // is frame-12345.png.
    static const QRegularExpression ownFile(
        QStringLiteral("^(frame-[0-9]{4,}\\.png|screen\\.png|\\.quillon-player\\.lock)$"));
    // Made absolute to compare with the folder's entries, so that a sound file an earlier run put
    // there does not make this run refuse.
    const QString soundFile =
        options_.audioOutput.isEmpty() ? QString() : QFileInfo(options_.audioOutput).absoluteFilePath();
    QStringList earlierFrames, others;
    for (const QFileInfo& entry :
         out.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // A symbolic link counts as foreign even when its name fits, since a run writes plain
        // files.
        if (entry.isFile() && !entry.isSymLink() && ownFile.match(entry.fileName()).hasMatch()) {
            // A screen.png is accepted but stays where it is; only numbered frames are collected
            // for removal.
            if (entry.fileName().startsWith(QLatin1String("frame-"))) earlierFrames << entry.filePath();
        } else if (entry.absoluteFilePath() != soundFile) {
            others << entry.fileName();
        }
    }
    if (!others.isEmpty()) {
        err << "quillon-player: " << options_.outputFolder << " holds files that are not a run's frames ("
            << others.mid(0, 3).join(QStringLiteral(", ")) << (others.size() > 3 ? ", ..." : "")
            << "); frames go into an empty folder or one of earlier frames\n";
        return 1;
    }
    for (const QString& frame : earlierFrames)
        if (!QFile::remove(frame)) {
            err << "quillon-player: cannot remove the earlier frame " << frame << "\n";
            return 1;
        }
    media::AudioOutput& output = media::AudioOutput::shared();
    startRecording();
    auto& queue = foundation::MainQueue::main();
    const auto root = QFNRootViewController::mainInstance();
    // Work of the global queues (documents opening) ends before the virtual clock
    // moves, so every run shows the same frames.
    auto settle = [&] {
        // Patience is measured in real time because the virtual clock stands still here. When it
        // runs out, the frame is drawn with whatever has loaded.
        QElapsedTimer patience;
        patience.start();
        queue.drain();
        while (root->isWaitingForContent() && patience.elapsed() < kLoadPatience * 1000) {
            QThread::yieldCurrentThread();
            // Sleeps for 0.2 ms only when the queue had nothing to run, so waiting does not keep a
            // core busy.
            if (queue.drain() == 0) QThread::usleep(200);
        }
        // Runs what was queued between the last drain and the end of loading.
        queue.drain();
    };
    const double step = 1.0 / options_.framesPerSecond;
    qsizetype next = 0;
    for (int i = 0; i < *options_.frames; ++i) {
        const double now = i * step;
        // The small allowance catches an event whose frame time was rounded to just below it. At
        // 30 frames per second an event at 1.5 comes before frame 45. Events later than the last
        // frame are not applied: 90 frames end at about 2.97 seconds.
        while (next < options_.script.size() && options_.script.at(next).time <= now + 1e-9)
            apply(options_.script.at(next++));
        settle();
        // Animations are sampled after the input and the loading, so the picture shows their
        // effect in this same frame.
        animation::Animator::shared().sample();
        const QImage frame = window_->renderFrame();
        // Drawing can queue work of its own, such as the step a page's renderer callback hands to
        // the main thread; it has to run before the clock moves.
        settle();
        const QString path =
            QDir(options_.outputFolder).filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QChar('0')));
        if (!frame.save(path)) {
            err << "quillon-player: cannot write " << path << "\n";
            return 1;
        }
        // The clock moves first, and the sound is then mixed up to the new time: 90 frames at 30
        // per second record 3 seconds.
        queue.advance(step);
        output.sync();
    }
    return finishRecording() ? 0 : 1;
}

void QFNHost::startRecording() {
    if (options_.audioOutput.isEmpty()) return;
    recording_ = std::make_shared<Recording>();
    // The tap runs on the mixing thread (a device's), so it holds the recording itself.
    media::AudioOutput::shared().setTap([recording = recording_](const float* samples, int frames) {
        // The main thread reads the same samples when the recording is finished.
        std::lock_guard lock(recording->lock);
        // A frame holds one sample per channel, so 512 stereo frames append 1024 floats.
        recording->samples.insert(recording->samples.end(), samples, samples + frames * media::AudioOutput::Channels);
    });
}

// With no recording asked for this is a success, so callers need not tell the two cases apart.
bool QFNHost::finishRecording() {
    if (!recording_) return true;
    media::AudioOutput& output = media::AudioOutput::shared();
    // What the clock says has played is mixed before the tap goes.
    output.sync();
    output.setTap(nullptr);
    // Taken after the tap is removed, so a call still appending on the mixing thread ends before
    // the samples are written.
    std::lock_guard lock(recording_->lock);
    if (!QFNHostWriteWav(options_.audioOutput, recording_->samples, output.sampleRate())) {
        QTextStream(stderr) << "quillon-player: cannot write " << options_.audioOutput << "\n";
        return false;
    }
    return true;
}
