/*
 * Runs the template gallery against a local HTTPS server, from the catalogue through the download
 * to the opened project. A fetched catalogue gives a tile its archive address and hash; a click
 * downloads the archive, checks its digest and tells the delegate, which has the tile ask for a
 * place, unpack there and open the project. Tests steer this by changing the server's routes and
 * the recorder's answer, then run the event loop until a signal or a cleared download task shows
 * the end. The last two tests check the digest and the archive path rules on their own.
 */
#include <platform/foundation/userdefaults.h>
#include <editor/onboarding/QVEProjectTemplateButton.h>
#include <editor/onboarding/QVEProjectTemplatesView.h>
#include <editor/onboarding/QVETemplateNetwork.h>
#include <editor/onboarding/TemplateArchive.h>
#include <editor/widgets/chrome/QVEProgressIndicator.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include <mainqueuewait.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <map>

namespace {

// Built from the source folder given at compile time, so the certificates are found whatever the
// working directory is.
const QString kCerts = QStringLiteral(QUILLON_SOURCE_DIR "/tests/editor/onboarding/");

// A file that can't be opened reads as empty, so a comparison with expected contents fails without
// a separate check.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString md5(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// One archive member. A name ending in a slash makes a folder, and for a symbolic link the data is
// the path it points to.
struct Entry {
    QString name;
    QByteArray data;
    bool symlink = false;
};

// A zip of the entries, as an archiver on a Unix host writes it.
QByteArray makeZip(const QString& path, const QList<Entry>& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        const unsigned long mode = entry.symlink              ? (S_IFLNK | 0777)
                                   : entry.name.endsWith('/') ? (S_IFDIR | 0755)
                                                              : (S_IFREG | 0644);
        // Archives made on Unix carry the file mode in the upper 16 bits of this field. A plain
        // file's mode 0100644 is 0x81A4, stored as 0x81A40000. This is the only mark that tells a
        // link from a file, so the symlink case depends on it.
        info.external_fa = mode << 16;
        const QByteArray name = entry.name.toUtf8();
        zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                3 << 8 /* made on Unix */, 1 << 11 /* UTF-8 names */, 0);
        zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, so the bytes may be read back only after
    // this.
    zipClose(zip, nullptr);
    return readFile(path);
}

// An HTTPS server on the loopback with a certificate only these tests trust.
class LoopbackServer : public QSslServer {
public:
    // What the server answers for one path. The defaults give status 200 with an empty body.
    struct Route {
        int status = 200;
        QByteArray body;
        bool silent = false; // accepts and never answers
    };

    LoopbackServer() {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(readFile(kCerts + "loopback-cert.pem")));
        tls.setPrivateKey(QSslKey(readFile(kCerts + "loopback-key.pem"), QSsl::Rsa));
        // The server asks for no client certificate. The client still checks the server's.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        setSslConfiguration(tls);
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) serve(socket);
        });
        // No port is named, so the system picks a free one and runs side by side do not collide.
        // The address helper below reads the port back.
        listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    // Looked up anew for each request, so a test can change an answer between two clicks.
    std::map<QString, Route> routes;
    // Counts every complete request, whether it is answered, refused or left silent, catalogues
    // included. Tests therefore compare it with a count taken just before.
    int requests = 0;

private:
    void serve(QTcpSocket* socket) {
        // The buffer must last across several reads, so it lives on the heap and is deleted with
        // its socket.
        auto* buffer = new QByteArray;
        connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A request may arrive in pieces. The blank line ends its headers, and nothing is
            // answered before that.
            if (!buffer->contains("\r\n\r\n")) return;
            ++requests;
            // The second word of the request line: "GET /good.zip HTTP/1.1" gives "/good.zip".
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            buffer->clear();
            const auto found = routes.find(path);
            const Route route = found == routes.end() ? Route{404, "<html>Not found</html>"} : found->second;
            // The request is counted and the connection stays open, so only the client's time-out
            // can end it.
            if (route.silent) return;
            socket->write("HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nContent-Length: " +
                          QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n" + route.body);
            // Closes only after the pending bytes are written, so the body is not cut short.
            socket->disconnectFromHost();
        });
    }
};

// Plays the application's part: it names the place for a new project, has a finished download made
// into a project at once, and notes what is opened.
class Recorder : public QObject, public QVECreateFromTemplateDelegate {
public:
    void templateButtonSaveLocationForNewProject(QVEProjectTemplateButton*,
                                                 std::function<void(const QUrl&)> completion) override {
        ++asked;
        // An empty place acts like a cancelled save panel: the question is counted but the
        // completion is never called.
        if (!place.isEmpty()) completion(place);
    }
    void templateButtonFinishedDownload(QVEProjectTemplateButton* button) override { button->makeProject(); }
    void templateButtonOpenProject(QVEProjectTemplateButton*, const QUrl& project) override { opened << project; }

    QUrl place;
    int asked = 0;
    QList<QUrl> opened;
};

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Defaults held in memory keep the tests away from the user's real settings.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QVEProjectTemplateButton::setTemplatesCacheFolder(home.filePath("Templates"));
        QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
        // The list replaces the usual authorities, so the loopback certificate is the one
        // accepted.
        trust.setCaCertificates({QSslCertificate(readFile(kCerts + "loopback-cert.pem"))});
        QVETemplateNetwork::setSslConfiguration(trust);
        // The gallery takes the catalogue's address from the defaults, so this key is what sends
        // it to the local server.
        foundation::UserDefaults::standard().setString(
            server.url("/pagemill/templates/template-catalog.json").toString(),
            QVEProjectTemplatesView::TemplateCatalogURLKey);
        gallery.setDelegate(&recorder);
        gallery.resize(400, 200);
        gallery.show();
        // A template archive: the project package at its top level.
        good = makeZip(
            home.filePath("good.zip"),
            {{"project.pmp/", {}}, {"project.pmp/Story", "story"}, {"project.pmp/Scenes/One/Contents.aro", "scene"}});
        server.routes["/good.zip"] = {200, good};
    }
    void TearDown() override {
        // The cache folder, time-out and defaults are shared by the whole process, so they are put
        // back for whichever test runs next.
        QVEProjectTemplateButton::setTemplatesCacheFolder(QString());
        QVETemplateNetwork::setTimeoutMilliseconds(60 * 1000);
        foundation::UserDefaults::setStandard(nullptr);
    }
    void serveCatalog(const QJsonArray& entries) {
        server.routes["/pagemill/templates/template-catalog.json"] = {200, QJsonDocument(entries).toJson()};
    }
    // With no hash given the key is left out altogether, which is not the same as an empty hash.
    QJsonObject entry(const QString& title, const QString& location, std::optional<QString> hash) {
        QJsonObject object{{"title", title}, {"location", location}, {"icon", "icon.png"}};
        if (hash) object["hash"] = *hash;
        return object;
    }
    void fetch() {
        bool done = false;
        // Connected before the fetch starts, so the signal can't be missed. It comes after
        // failures too, which is why the failing cases can use this helper.
        const auto connection =
            QObject::connect(&gallery, &QVEProjectTemplatesView::catalogFetched, [&] { done = true; });
        gallery.fetchTemplateCatalog();
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return done; }));
        // The handler refers to a local variable, so it must not outlive this call.
        QObject::disconnect(connection);
    }
    QVEProjectTemplateButton* lantern() const { return gallery.button("Lantern Parade"); }
    QVEProjectTemplateButton* picnic() const { return gallery.button("Harbor Picnic"); }
    void download(QVEProjectTemplateButton* tile) {
        tile->click();
        // The task must exist right after the click. Without this check a click that did nothing
        // would pass the wait below at once.
        ASSERT_TRUE(tile->templateDownloadTask());
        // The task clears on success and on failure alike, so callers look at the tile's failure
        // text to tell which it was.
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return !tile->templateDownloadTask(); }));
    }

    // Members are destroyed from last to first, so the gallery goes before the recorder and server
    // it uses, and the folder holding all the files goes last.
    QTemporaryDir home;
    LoopbackServer server;
    Recorder recorder;
    QVEProjectTemplatesView gallery;
    QByteArray good;
};

TEST_F(TemplatesTest, AVerifiedDownloadCreatesAndOpensTheProject) {
    ASSERT_EQ(gallery.buttons().size(), 2);
    // Two tiles of 195 with a gap of 10 fill the 400 points across. Margins of 10 above and below
    // leave 180 of the 200 high.
    EXPECT_EQ(lantern()->geometry(), QRect(0, 10, 195, 180));
    EXPECT_EQ(picnic()->geometry(), QRect(205, 10, 195, 180));
    // An upper-case digest matches all the same.
    serveCatalog({entry("Lantern Parade", server.url("/good.zip").toString(), md5(good).toUpper()),
                  entry("Somewhere Else", server.url("/good.zip").toString(), md5(good))});
    fetch();
    EXPECT_EQ(lantern()->templateURL(), server.url("/good.zip"));
    // The catalogue's second entry matches no tile's title, so this tile gets no address from it.
    EXPECT_FALSE(picnic()->templateURL());
    EXPECT_EQ(lantern()->label()->text(), QStringLiteral("Download"));

    recorder.place = QUrl::fromLocalFile(home.filePath("Mine.pmp"));
    QDir().mkpath(home.filePath("Mine.pmp/old")); // what was there is replaced
    download(lantern());
    EXPECT_TRUE(lantern()->failure().isEmpty()) << lantern()->failure().toStdString();
    EXPECT_TRUE(lantern()->hasValidCache());
    EXPECT_EQ(lantern()->label()->text(), QStringLiteral("Create"));
    ASSERT_EQ(recorder.opened, QList<QUrl>{recorder.place}); // straight on to the save panel, then opened
    EXPECT_EQ(readFile(home.filePath("Mine.pmp/Scenes/One/Contents.aro")), QByteArray("scene"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Mine.pmp/old")));

    // Offline later, the archive verified before still serves.
    QVEProjectTemplatesView later;
    // Nothing is fetched for this view, so it can know the archive only from what the first view
    // left in the cache folder and the defaults.
    EXPECT_TRUE(later.button("Lantern Parade")->hasValidCache());
    EXPECT_FALSE(later.button("Harbor Picnic")->hasValidCache());
}

TEST_F(TemplatesTest, UntrustedEntriesAndUnusableCataloguesAreNotApplied) {
    const QString location = server.url("/good.zip").toString();
    struct Case {
        const char* name;
        QByteArray body;
        bool lanternOffered;
    };
    const auto json = [](const QJsonArray& a) { return QJsonDocument(a).toJson(); };
    // The valid entry at the end shows that the others are turned down for their flaw and not
    // because of the setup.
    const Case cases[] = {
        {"no hash", json({entry("Lantern Parade", location, std::nullopt)}), false},
        {"plain http", json({entry("Lantern Parade", "http://127.0.0.1/good.zip", md5(good))}), false},
        {"no icon", json({QJsonObject{{"title", "Lantern Parade"}, {"location", location}, {"hash", md5(good)}}}),
         false},
        {"a number for a hash",
         json({QJsonObject{{"title", "Lantern Parade"}, {"location", location}, {"icon", "i"}, {"hash", 5}}}), false},
        {"an object, not an array", QJsonDocument(entry("Lantern Parade", location, md5(good))).toJson(), false},
        {"not JSON", "<html>oops</html>", false},
        {"valid", json({entry("Lantern Parade", location, md5(good))}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gallery for each case, so an address accepted earlier can't linger.
        QVEProjectTemplatesView fresh;
        server.routes["/pagemill/templates/template-catalog.json"] = {200, c.body};
        bool done = false;
        QObject::connect(&fresh, &QVEProjectTemplatesView::catalogFetched, [&] { done = true; });
        fresh.fetchTemplateCatalog();
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return done; }));
        EXPECT_EQ(bool(fresh.button("Lantern Parade")->templateURL()), c.lanternOffered);
        EXPECT_FALSE(fresh.button("Harbor Picnic")->templateURL());
        // Clicking a tile with nothing verified starts nothing.
        fresh.button("Lantern Parade")->setTemplateURL(std::nullopt);
        // The address was just cleared, for the valid case as well, so there is nothing to
        // download.
        fresh.button("Lantern Parade")->click();
        EXPECT_FALSE(fresh.button("Lantern Parade")->templateDownloadTask());
    }
    // Two entries for one title: the later wins.
    serveCatalog({entry("Harbor Picnic", location, "a"), entry("Harbor Picnic", server.url("/b.zip").toString(), "b")});
    fetch();
    EXPECT_EQ(picnic()->templateURL(), server.url("/b.zip"));
    // The catalogue's hash is kept as given, even one that could not be a digest.
    EXPECT_EQ(picnic()->versionHash(), QStringLiteral("b"));
}

TEST_F(TemplatesTest, FailedFetchesAndDownloadsSayWhyAndTheNextClickTriesAgain) {
    // No catalogue at all (404), then one that never answers.
    fetch();
    // No catalogue route exists yet, so the server answers 404.
    EXPECT_FALSE(lantern()->failure().isEmpty());
    EXPECT_TRUE(lantern()->label()->isVisibleTo(lantern()));
    server.routes["/pagemill/templates/template-catalog.json"] = {200, {}, true};
    // Short enough to keep the test quick. The long time-out is put back before real answers are
    // expected, so a slow machine does not fail them.
    QVETemplateNetwork::setTimeoutMilliseconds(300);
    fetch();
    EXPECT_TRUE(gallery.fetchFailure().contains("too long"));
    QVETemplateNetwork::setTimeoutMilliseconds(60 * 1000);

    // A missing archive, then one whose digest differs: the tile clears and says so.
    serveCatalog({entry("Lantern Parade", server.url("/missing.zip").toString(), md5(good)),
                  entry("Harbor Picnic", server.url("/good.zip").toString(), md5("something else"))});
    fetch();
    download(lantern());
    EXPECT_TRUE(lantern()->failure().contains("404"));
    EXPECT_FALSE(lantern()->progressIndicator()->isVisibleTo(lantern()));
    EXPECT_FALSE(lantern()->hasValidCache());
    download(picnic());
    // The archive itself arrives whole here. Only its digest is wrong, so the failure comes from
    // the comparison.
    EXPECT_TRUE(picnic()->failure().contains("checksum"));
    EXPECT_EQ(picnic()->label()->text(), QStringLiteral("Download failed"));
    // Neither failed download may go on to ask where to save a project.
    EXPECT_EQ(recorder.asked, 0);
    // A download that stalls shows its bar, ignores clicks meanwhile and ends by the time-out.
    server.routes["/slow.zip"] = {200, {}, true};
    serveCatalog({entry("Lantern Parade", server.url("/slow.zip").toString(), md5(good))});
    fetch();
    // Shortened only after the catalogue has arrived, so it applies to the download alone.
    QVETemplateNetwork::setTimeoutMilliseconds(300);
    const int stalled = server.requests;
    lantern()->click();
    // The bar is waited for, as it need not be there the moment the click returns.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return lantern()->progressIndicator()->isVisibleTo(lantern()); }));
    EXPECT_FALSE(lantern()->label()->isVisibleTo(lantern()));
    lantern()->click();
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return !lantern()->templateDownloadTask(); }));
    // One request for two clicks: the second, made while the download ran, started nothing.
    EXPECT_EQ(server.requests, stalled + 1);
    EXPECT_TRUE(lantern()->failure().contains("too long"));
    EXPECT_FALSE(lantern()->progressIndicator()->isVisibleTo(lantern()));
    QVETemplateNetwork::setTimeoutMilliseconds(60 * 1000);
    serveCatalog({entry("Lantern Parade", server.url("/missing.zip").toString(), md5(good))});
    fetch();

    // The server mended: the next click downloads again and succeeds.
    server.routes["/missing.zip"] = {200, good};
    recorder.place = QUrl::fromLocalFile(home.filePath("Again.pmp"));
    const int before = server.requests;
    download(lantern());
    // The retry asks for the archive alone, using the address the tile already has.
    EXPECT_EQ(server.requests, before + 1);
    EXPECT_TRUE(lantern()->failure().isEmpty());
    // Of all the downloads in this test only the last opens a project.
    EXPECT_EQ(recorder.opened.size(), 1);
}

TEST_F(TemplatesTest, HostileArchivesAreRefusedAndLeaveNothingBehind) {
    // 4 MiB of one repeated byte packs into a tiny archive but unpacks to four times the 1 MiB
    // limit used below.
    QByteArray zeros(4 << 20, '\0');
    // A zip keeps its directory at the end, so the first half has lost it.
    const QByteArray truncated = good.left(good.size() / 2);
    struct Case {
        const char* name;
        QList<Entry> entries;
        QByteArray raw; // instead of entries
    };
    const Case cases[] = {
        {"parent", {{"project.pmp/Story", "s"}, {"../x", "escaped"}}, {}},
        {"deep parent", {{"project.pmp/../../x", "escaped"}}, {}},
        {"absolute", {{"/tmp/abs", "escaped"}}, {}},
        {"symlink", {{"project.pmp/", {}}, {"project.pmp/link", "/etc", true}}, {}},
        {"bomb", {{"project.pmp/big", zeros}}, {}},
        {"truncated", {}, truncated},
    };
    // These limits apply to unpacking through a tile. The direct calls in the loop pass their own.
    QVEProjectTemplateButton::setUnpackLimits({1 << 20, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = home.filePath(QStringLiteral("%1.zip").arg(c.name));
        if (c.raw.isEmpty()) {
            makeZip(zip, c.entries);
        } else {
            QFile file(zip);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.raw);
        }
        const QString target = home.filePath(QStringLiteral("out/%1").arg(c.name));
        // The result is a message, empty on success, so text here means the archive was refused.
        EXPECT_FALSE(template_archive::unpack(zip, target, {1 << 20, 100}).isEmpty());
        // The first case has a harmless entry ahead of the bad one, so a folder left half filled
        // would show up here.
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs"));
    // From "out/parent" the name "../x" leads to "out/x", so an escaped file would be listed here,
    // as would a working folder left behind, even a hidden one.
    EXPECT_EQ(QDir(home.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 0);

    // Through the tile: a bad archive says why and opens nothing.
    const QByteArray hostile = makeZip(home.filePath("hostile.zip"), {{"../x", "escaped"}});
    server.routes["/hostile.zip"] = {200, hostile};
    // The hash is the bad archive's own, so the checksum passes and the refusal has to come from
    // unpacking.
    serveCatalog({entry("Lantern Parade", server.url("/hostile.zip").toString(), md5(hostile))});
    fetch();
    recorder.place = QUrl::fromLocalFile(home.filePath("Hostile.pmp"));
    download(lantern());
    EXPECT_TRUE(lantern()->failure().contains("outside")) << lantern()->failure().toStdString();
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Hostile.pmp")));
    // Back to the default limits, which later tests share.
    QVEProjectTemplateButton::setUnpackLimits({});
}

TEST(TemplateDigest, ReadsInChunksAndRefusesNoChunk) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Opening for writing and closing again leaves an empty file, which still has a digest. No
    // result is kept for cases that can't be read.
    file.close();
    EXPECT_EQ(QVEProjectTemplateButton::fileMD5(path, 4096), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // A chunk of zero bytes would never get through the file, so it is refused with no result, as
    // is a missing file.
    EXPECT_FALSE(QVEProjectTemplateButton::fileMD5(path, 0));
    EXPECT_FALSE(QVEProjectTemplateButton::fileMD5(dir.filePath("missing"), 4096));
    // 10000 bytes in chunks of 4096 are read as 4096, 4096 and 1808, so the short last chunk is
    // covered. The expected digest is taken over all the bytes at once.
    QByteArray bytes(10000, 'a');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(QVEProjectTemplateButton::fileMD5(path, 4096), md5(bytes));
}

TEST(TemplateArchivePaths, OnlyNamesInsideTheFolder) {
    // Names that climb out of the folder, start at a root or a drive, use backslashes, or name
    // nothing below the folder. An empty result means refused.
    for (const char* bad : {"../x", "a/../../x", "/abs", "..", ".", "C:/x", "a\\..\\x", ""})
        EXPECT_TRUE(template_archive::safeRelativePath(bad).isEmpty()) << bad;
    // Going up is allowed while the path stays inside: "." is dropped and "Scenes/.." cancels out.
    EXPECT_EQ(template_archive::safeRelativePath("project.pmp/./Scenes/../Story"), QStringLiteral("project.pmp/Story"));
    // The closing slash is lost, so the result no longer tells a folder from a file.
    EXPECT_EQ(template_archive::safeRelativePath("project.pmp/"), QStringLiteral("project.pmp"));
}

} // namespace
