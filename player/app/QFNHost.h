#pragma once

// What the host app's main needs around the entry points: the Qt application,
// the story bundle named on the command line, and either a window on screen
// (mouse and touch as touches, keys as the remote, simulated device motion) or
// headless frames written as PNG files on a virtual clock, with scripted input
// so that runs are repeatable.
//
//   quillon-player BUNDLE [--frames N --out DIR] [--fps F] [--size WxH]
//                  [--tap X,Y@T]... [--next@T]... [--previous@T]... [--home@T]... [--resize=WxH@T]...
//                  [--audio-out FILE.wav] [--quit@T] [--trace]
//
// Without a display (DISPLAY and WAYLAND_DISPLAY unset) the player runs headless;
// --frames defaults to 90 frames there.

#include <platform/foundation/device.h>
#include <platform/foundation/export.h>
#include <platform/motion/motion.h>
#include <platform/ui/window.h>

#include <QGuiApplication>
#include <QList>
#include <QLockFile>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The device a window of that size (points) stands for: its screen, and the scale
// at which the 1024 x 768 design covers it.
foundation::DeviceProfile deviceProfileForWindow(const QSize& size);

// Writes the interleaved stereo mix as a plain 16-bit PCM WAV file; false when it cannot.
bool QFNHostWriteWav(const QString& path, const std::vector<float>& samples, int sampleRate);

struct QFNHostEvent {
    enum class Kind { Tap, Next, Previous, Home, Quit, Resize };
    Kind kind = Kind::Tap;
    double time = 0;
    QPointF point;
    QSize size; // of a resize
};

struct QFNHostOptions {
    QString bundlePath;
    std::optional<int> frames;
    QString outputFolder;
    double framesPerSecond = 30;
    QSize size{1024, 768};
    QList<QFNHostEvent> script;
    QString audioOutput;
    // Prints the read-along text and highlight of every page to standard output.
    bool trace = false;
    bool headless = false;

    // Parses the arguments (without the program name); false with a message on a mistake.
    static bool parse(const QStringList& arguments, QFNHostOptions* options, QString* message);
};

class QUILLON_EXPORT QFNHost {
public:
    // Chooses the platform (offscreen when headless), makes the application,
    // reads the options and points the main bundle at the story bundle.
    QFNHost(int& argc, char** argv);
    ~QFNHost();

    // Whether the program ends at once (a mistake in the arguments, or --help), with status().
    bool shouldExit() const { return exit_; }
    int status() const { return status_; }
    const QFNHostOptions& options() const { return options_; }
    // The story parameters file of the bundle.
    QString configPath() const;
    QRectF frame() const { return QRectF(QPointF(0, 0), QSizeF(options_.size)); }

    // Puts the window on screen (or prepares the headless frames).
    void show(ui::Window& window);
    // Runs until the window closes, or until the headless frames are written.
    int exec();

private:
    int runHeadless();
    void apply(const QFNHostEvent& event);
    // The device a window of that size stands for, and the story placed for it.
    void placeForWindowSize(const QSize& size);
    // --audio-out: records the mix from now on; finishing writes it (false, said, when it cannot).
    void startRecording();
    bool finishRecording();

    bool exit_ = false;
    int status_ = 0;
    QFNHostOptions options_;
    std::unique_ptr<QGuiApplication> app_;
    ui::Window* window_ = nullptr;
    std::unique_ptr<ui::WindowHost> host_;
    std::shared_ptr<motion::SimulatedMotionSource> motion_;
    // Held while a window shows the story, so a second one can say so.
    std::unique_ptr<QLockFile> windowLock_;
    struct Recording {
        std::mutex lock;
        std::vector<float> samples;
    };
    std::shared_ptr<Recording> recording_;
};
