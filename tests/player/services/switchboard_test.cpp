/*
 * Exercises the switchboard's experiments: built-in defaults, the cache file in the documents
 * folder, server replies merged over both, the form sent to the server, and image downloads.
 * Network tests talk to a small HTTP server living on the same thread, so nothing moves until
 * runUntil turns the event loop: the server then reads the request, answers, and the reply handler
 * records whether the reply was applied. Other tests skip the network and feed reply bytes
 * straight into the connection callbacks, where parsing waits for connectionDidFinishLoading. Each
 * test has its own temporary folder, so one test's cache never reaches another.
 */
#include <platform/foundation/propertylist.h>
#include <platform/foundation/random.h>
#include <player/services/QFNSwitchboard.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// An HTTP server on 127.0.0.1 that records each request and answers with the
// body it is given, optionally in two writes on separate turns of the loop.
class LoopbackServer {
public:
    // Header names are stored in lower case, so look them up that way whatever case the client
    // sent.
    struct Request {
        QByteArray method, path, body;
        QMap<QByteArray, QByteArray> headers;
    };

    LoopbackServer() {
        // Port 0 lets the system pick a free port, and url() reads the chosen one back, so test
        // runs side by side do not collide.
        server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }
    QUrl url(const QString& path = "/switchboard") const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    // Read when a request has arrived in full, not when the connection opens, so a test can change
    // it between requests.
    QByteArray responseBody;
    QByteArray contentType = "application/json";
    // At 0 the answer goes out in one write. A positive value sends that many bytes of the body
    // with the head, and the rest on a later turn of the loop.
    int splitAt = 0;
    QList<Request> requests;

private:
    void serve(QTcpSocket* socket) {
        // A request may come in several pieces, each with its own readyRead. The buffer is shared
        // with the handler so that the pieces add up for as long as the connection lives.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // The blank line ends the headers. Until it is there, nothing can be parsed and the
            // handler waits for more bytes.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            Request request;
            // Splitting at the line feed leaves a carriage return at the end of each line, which
            // the trimming below removes.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // A request without this header, such as a plain GET, counts as having no body and is
            // complete as soon as its headers are.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the length of the blank line sequence. With headers ending at byte 100 and
            // a length of 20, at least 124 bytes must be there.
            if (buffer->size() < end + 4 + length) return;
            request.body = buffer->mid(end + 4, length);
            requests.append(request);
            buffer->clear();
            const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                                    "\r\nContent-Length: " + QByteArray::number(responseBody.size()) +
                                    "\r\nConnection: close\r\n\r\n";
            if (splitAt <= 0) {
                socket->write(head + responseBody);
                socket->disconnectFromHost();
                return;
            }
            socket->write(head + responseBody.left(splitAt));
            // Pushes the first part out now; without it both writes could leave together, and the
            // client would see a single block.
            socket->flush();
            const QByteArray rest = responseBody.mid(splitAt);
            // The socket is the timer's context object, so the second write is dropped if the
            // socket is destroyed first.
            QTimer::singleShot(0, socket, [socket, rest] {
                socket->write(rest);
                socket->disconnectFromHost();
            });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
};

// Runs the event loop until done() says so; the timer only ends a test that would otherwise hang.
template <class F> bool runUntil(F done) {
    // The poll timer asks done() about every millisecond and ends the loop once it holds. After 20
    // seconds the guard ends it instead, and the final done() then gives false, which callers turn
    // into a failed assertion.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    // The condition may already hold, and then the loop is not entered at all.
    if (!done()) loop.exec();
    return done();
}

// Splits at the separators first and decodes afterwards, so an escaped & or = stays inside its
// name or value. A name that occurs twice keeps only its last value, which the form test uses to
// detect repeated fields.
QMap<QString, QString> parseForm(const QByteArray& body) {
    QMap<QString, QString> fields;
    for (const QByteArray& entry : body.split('&')) {
        const qsizetype eq = entry.indexOf('=');
        fields.insert(QUrl::fromPercentEncoding(entry.left(eq)), QUrl::fromPercentEncoding(entry.mid(eq + 1)));
    }
    return fields;
}

// Changes one experiment only and carries an entry outside the experiments, which must be ignored.
// The flag it turns off is the one read through cameraMoves, true by default, so a false there
// shows that the reply was applied.
const QByteArray kAutoplayReply = R"({"results": {"experiments": {
    "Autoplay Experiment 4.1": {"autoplay with camera crane": false, "cohort": "B"}},
    "other": 1}})";

class SwitchboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy configured on the machine from catching the requests meant for the local
        // server.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        board_ = std::make_shared<QFNSwitchboard>();
        board_->setDocumentsPath(documents_.path());
        board_->setAppVersion("5.1");
        board_->setReplyHandler([this](bool applied) { replies_.append(applied); });
    }
    // Gives null for a name the board does not know, so tests assert on the result before using it
    // where the name may be missing.
    QFNSwitchboardExperimentRef experiment(const QString& name) const {
        for (const auto& e : board_->experiments())
            if (e->name() == name) return e;
        return nullptr;
    }
    QVariantMap cache() const {
        return foundation::PropertyList::readFile(board_->localPathForFileNamed(QFNSwitchboard::cacheFileName)).toMap();
    }
    void writeCache(const QVariantMap& cache) {
        // A failed assertion leaves only this helper. The calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(
            foundation::PropertyList::writeFile(cache, board_->localPathForFileNamed(QFNSwitchboard::cacheFileName)));
    }

    QTemporaryDir documents_;
    std::shared_ptr<QFNSwitchboard> board_;
    QList<bool> replies_;
    LoopbackServer server_;
};

} // namespace

TEST_F(SwitchboardTest, WithoutRegistrationOnlyTheBuiltInDefaultsAnswer) {
    // The second argument is a fallback and loses to a built-in default: false is passed, yet true
    // comes back. The message text has no default, so there the fallback itself is returned.
    EXPECT_EQ(QFNSwitchboard::propertyForKey(cameraMoves, false), QVariant(true));
    EXPECT_EQ(QFNSwitchboard::propertyForKey(autoplayInterruptable, true), QVariant(false));
    EXPECT_EQ(QFNSwitchboard::propertyForKey(bookEndExperience), QVariant(1));
    EXPECT_EQ(QFNSwitchboard::propertyForKey(parentSignupMessageText, "fallback"), QVariant("fallback"));
    ASSERT_TRUE(experiment("Autoplay Experiment 4.1"));
    EXPECT_EQ(experiment("Autoplay Experiment 4.1")->cohort(), "");
    EXPECT_EQ(experiment("Autoplay Experiment 4.1")->description(),
              "QFNSwitchboardExperiment(Autoplay Experiment 4.1)");
}

TEST_F(SwitchboardTest, TheFormCarriesTheFieldsAndEscapesNamesAndValues) {
    // With no version set the field is left out of the form altogether, not sent empty.
    board_->setAppVersion(QString());
    auto fields = parseForm(board_->requestBody());
    EXPECT_FALSE(fields.contains("version"));
    // Asking with "absent" as the default tells an empty field from a missing one: the experiments
    // without a cohort must still be listed.
    EXPECT_EQ(fields.value("Book End Experience 5.0", "absent"), "");
    EXPECT_EQ(fields.value("Autoplay Experiment 4.1", "absent"), "");
    EXPECT_EQ(fields.value("pid", "absent"), "");
    EXPECT_TRUE(fields.contains("device"));

    // A cohort from a reply or a tampered cache cannot add fields of its own.
    auto tampered = QFNSwitchboardExperiment::experimentWithNameRestoredFromDictionary("Price & Plans=2",
                                                                                       {{"cohort", "a&version=9&b=c"}});
    board_->addExperiment(tampered);
    board_->setAppVersion("5.1");
    const QByteArray body = board_->requestBody();
    // If the cohort were not escaped, its "version=9" would become a second version field.
    // parseForm would fold the two into one, and its size would fall below the number of pieces
    // between the separators.
    EXPECT_EQ(body.count('&') + 1, parseForm(body).size());
    fields = parseForm(body);
    EXPECT_EQ(fields.value("Price & Plans=2"), "a&version=9&b=c");
    EXPECT_EQ(fields.value("version"), "5.1");
    EXPECT_FALSE(fields.contains("b"));
    // Everything outside ASCII has to be percent-encoded, so no byte may reach 128.
    for (char c : body) EXPECT_LT(uchar(c), 128u);
}

TEST_F(SwitchboardTest, AServerReplyMergesOverTheDefaultsAndIsCached) {
    server_.responseBody = kAutoplayReply;
    board_->setServerURL(server_.url());
    board_->sendRequest();
    ASSERT_TRUE(runUntil([&] { return !replies_.isEmpty(); }));
    EXPECT_EQ(replies_, QList<bool>{true});

    ASSERT_EQ(server_.requests.size(), 1);
    const auto& request = server_.requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/switchboard");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The length header must count bytes of the encoded body, which is what the server goes by
    // when it waits for the end.
    EXPECT_EQ(request.headers.value("content-length").toInt(), request.body.size());
    EXPECT_EQ(parseForm(request.body).value("version"), "5.1");

    auto autoplay = experiment("Autoplay Experiment 4.1");
    EXPECT_EQ(autoplay->cohort(), "B");
    EXPECT_EQ(board_->objectForKeyedSubscript(cameraMoves), QVariant(false));
    // The reply says nothing about this key, so the default survives inside the very experiment
    // that was changed.
    EXPECT_EQ(board_->objectForKeyedSubscript(autoplayInterruptable), QVariant(false));
    EXPECT_EQ(experiment("Book End Experience 5.0")->cohort(), "");
    EXPECT_EQ(board_->objectForKeyedSubscript(bookEndExperience), QVariant(1));

    const QVariantMap cached = cache();
    EXPECT_EQ(cached.value(QFNSwitchboard::lastWrittenVersionKey), "5.1");
    EXPECT_EQ(cached.value("Autoplay Experiment 4.1").toMap().value("cohort"), "B");
    // The whole set is cached, including the experiment the server did not mention.
    EXPECT_TRUE(cached.contains("Book End Experience 5.0"));

    // The next launch starts from the cache, even with no server.
    auto next = std::make_shared<QFNSwitchboard>();
    next->setDocumentsPath(documents_.path());
    next->setAppVersion("5.1");
    // An invalid variant stands for no reply, so only the defaults and the cache in the same
    // folder take part. The false below can come from the cache alone.
    next->updatePropertiesWithResponse(QVariant());
    EXPECT_EQ(next->objectForKeyedSubscript(cameraMoves), QVariant(false));
}

TEST_F(SwitchboardTest, AReplyInSeveralBlocksIsJoinedBeforeParsing) {
    // The connection's blocks one by one: nothing parses before the end.
    const qsizetype half = kAutoplayReply.size() / 2;
    // The cut falls in the middle of the JSON, so neither half would parse by itself.
    board_->connectionDidReceiveData(kAutoplayReply.left(half));
    board_->connectionDidReceiveData(kAutoplayReply.mid(half));
    EXPECT_EQ(experiment("Autoplay Experiment 4.1")->cohort(), "");
    board_->connectionDidFinishLoading();
    EXPECT_EQ(experiment("Autoplay Experiment 4.1")->cohort(), "B");

    // And over the wire, written in two parts.
    replies_.clear();
    // A second board with a folder of its own, so nothing the first board stored can supply the
    // expected value.
    auto other = std::make_shared<QFNSwitchboard>();
    QTemporaryDir otherDocuments;
    other->setDocumentsPath(otherDocuments.path());
    other->setReplyHandler([this](bool applied) { replies_.append(applied); });
    server_.responseBody = kAutoplayReply;
    server_.splitAt = int(half);
    other->setServerURL(server_.url());
    other->sendRequest();
    ASSERT_TRUE(runUntil([&] { return !replies_.isEmpty(); }));
    EXPECT_EQ(replies_, QList<bool>{true});
    EXPECT_EQ(other->objectForKeyedSubscript(cameraMoves), QVariant(false));
}

TEST_F(SwitchboardTest, RepliesThatChangeNothingTable) {
    struct Case {
        const char* what;
        QByteArray body;
    };
    const Case cases[] = {
        {"not JSON", "<html>busy</html>"},
        {"no results", R"({"experiments": {"Autoplay Experiment 4.1": {"cohort": "B"}}})"},
        {"results not an object", R"({"results": [1, 2]})"},
        {"an experiment that is not an object", R"({"results": {"experiments": {"Autoplay Experiment 4.1": 5}}})"},
        {"a top level that is no object", R"([{"results": {}}])"},
    };
    // One board takes all the bodies in turn and must answer with its defaults after each of them.
    for (const Case& c : cases) {
        replies_.clear();
        board_->connectionDidReceiveData(c.body);
        board_->connectionDidFinishLoading();
        EXPECT_EQ(experiment("Autoplay Experiment 4.1")->cohort(), "") << c.what;
        EXPECT_EQ(board_->objectForKeyedSubscript(cameraMoves), QVariant(true)) << c.what;
    }
}

TEST_F(SwitchboardTest, ADeadServerLeavesTheDefaults) {
    quint16 port = 0;
    {
        // Listening once finds a free port, and leaving the scope closes it again, so the request
        // below meets a port where nobody answers.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress(QHostAddress::LocalHost), 0));
        port = closed.serverPort();
    }
    board_->setServerURL(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    board_->sendRequest();
    ASSERT_TRUE(runUntil([&] { return !replies_.isEmpty(); }));
    // A failed connection still calls the handler, exactly once and with false, so a caller is not
    // left waiting.
    EXPECT_EQ(replies_, QList<bool>{false});
    EXPECT_EQ(board_->objectForKeyedSubscript(cameraMoves), QVariant(true));
}

TEST_F(SwitchboardTest, ReachabilityIsAskedOfTheHostNameAndAnUnreachableHostGetsNoRequest) {
    QStringList asked;
    board_->setReachability([&](const QString& host) {
        asked.append(host);
        return false;
    });
    board_->setServerURL(server_.url());
    board_->sendRequest();
    // Only the host is passed on, without scheme, port or path.
    EXPECT_EQ(asked, QStringList{"127.0.0.1"});
    // Gives a request sent by mistake the chance to show up before the lists are checked. Unlike a
    // failed connection, an unreachable host does not call the reply handler either.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server_.requests.isEmpty());
    EXPECT_TRUE(replies_.isEmpty());
}

TEST_F(SwitchboardTest, AServerNamedByItsHostNameIsLookedUpWithoutHoldingTheCaller) {
    QUrl url = server_.url();
    // The other tests use a numeric address, which needs no lookup. The name makes the board
    // resolve it first.
    url.setHost(QStringLiteral("localhost"));
    board_->setServerURL(url);
    board_->sendRequest();
    // The count is read before the loop runs, so the lookup cannot have been completed yet. It
    // must be back at 0 once the reply is in.
    EXPECT_EQ(board_->pendingHostLookups(), 1) << "the name is still being resolved when the call returns";
    EXPECT_TRUE(server_.requests.isEmpty());
    ASSERT_TRUE(runUntil([&] { return !replies_.isEmpty(); }));
    EXPECT_EQ(board_->pendingHostLookups(), 0);
    EXPECT_EQ(server_.requests.size(), 1);
}

TEST_F(SwitchboardTest, TheCacheIsReadOnlyWhenWrittenByVersionFiveOrLater) {
    struct Case {
        QString version;
        bool used;
    };
    // The version is compared as a number: "12" is accepted although it sorts before "5" as text.
    // "5.0" is the lowest that passes, and text without a number, or none at all, is refused.
    const Case cases[] = {{"4.9", false}, {"5.0.2", true}, {"5.0", true}, {"12", true}, {"beta", false}, {"", false}};
    for (const Case& c : cases) {
        auto board = std::make_shared<QFNSwitchboard>();
        board->setDocumentsPath(documents_.path());
        board->setAppVersion("6.0");
        // The cached flag is the opposite of the built-in default, so the value read below shows
        // which was used: false when the cache counted, true when it was passed over.
        writeCache({{QFNSwitchboard::lastWrittenVersionKey, c.version},
                    {"Autoplay Experiment 4.1", QVariantMap{{"cohort", "C"}, {cameraMoves, false}}}});
        board->updatePropertiesWithResponse(QVariant());
        EXPECT_EQ(board->objectForKeyedSubscript(cameraMoves), QVariant(!c.used)) << c.version.toStdString();
        // Rewritten with this app's version either way.
        EXPECT_EQ(cache().value(QFNSwitchboard::lastWrittenVersionKey), "6.0");
    }
}

TEST_F(SwitchboardTest, ACacheEntryThatIsNoDictionaryIsNoExperiment) {
    // Version 5.1 passes the version check, so what happens to each entry depends on its shape
    // alone.
    writeCache({{QFNSwitchboard::lastWrittenVersionKey, "5.1"},
                {"Damaged", "not a dictionary"},
                {"Also Damaged", QVariantList{1, 2}},
                {"Parents 1.0", QVariantMap{{"parent signup message text", "Hi"}, {"cohort", "A"}}}});
    board_->updatePropertiesWithResponse(QVariant());
    EXPECT_FALSE(experiment("Damaged"));
    EXPECT_FALSE(experiment("Also Damaged"));
    ASSERT_TRUE(experiment("Parents 1.0"));
    EXPECT_EQ(board_->objectForKeyedSubscript(parentSignupMessageText), QVariant("Hi"));
    // The file is rewritten from the experiments in memory, so a damaged entry disappears from it
    // after one pass.
    EXPECT_FALSE(cache().contains("Damaged"));
}

TEST_F(SwitchboardTest, ExperimentsNamedByTheServerBecomeLookupable) {
    board_->connectionDidReceiveData(R"({"results": {"experiments": {
        "Parents 1.0": {"parent signup message text": "Hello", "cohort": "A"}}}})");
    board_->connectionDidFinishLoading();
    // No built-in experiment has this key, so the value can be found only if the board adds the
    // experiment named in the reply.
    EXPECT_EQ(board_->objectForKeyedSubscript(parentSignupMessageText), QVariant("Hello"));
    ASSERT_TRUE(experiment("Parents 1.0"));
    EXPECT_EQ(experiment("Parents 1.0")->cohort(), "A");
}

TEST(SwitchboardExperiment, HostBuiltExperimentsDrawACohortWhenNothingIsInForce) {
    // A fixed seed makes the draws the same on every run, so the check that both cohorts turn up
    // cannot fail by chance now and then.
    foundation::useSeededRandom(7);
    auto e = QFNSwitchboardExperiment::experimentWithName("Colours", {{"colour", "red"}, {"cohort", ""}});
    // Defaults alone put nothing in force: the cohort is null, not the empty string the defaults
    // carry, while looking up a property still falls back to them.
    EXPECT_FALSE(e->activeProperties());
    EXPECT_TRUE(e->cohort().isNull());
    EXPECT_EQ(e->objectForKeyedSubscript("colour"), QVariant("red"));
    // With no cohort added there is nothing to draw from, so the experiment must stay as it was.
    e->randomizeCohort();
    EXPECT_TRUE(e->cohort().isNull());
    EXPECT_FALSE(e->activeProperties());
    // A cohort needs a name under "cohort" to be drawn and reported, so this one is turned away.
    e->addCohortWithProperties({{"colour", "blue"}});
    EXPECT_TRUE(e->cohorts().isEmpty());
    e->addCohortWithProperties({{"colour", "blue"}, {"cohort", "B"}});
    e->addCohortWithProperties({{"colour", "green"}, {"cohort", "G"}});
    QSet<QString> seen;
    for (int i = 0; i < 40; ++i) {
        e->randomizeCohort();
        seen.insert(e->cohort());
        // The properties must change together with the cohort on each draw; a stale set would pair
        // "B" with "green".
        EXPECT_EQ(e->objectForKeyedSubscript("colour"), QVariant(e->cohort() == "B" ? "blue" : "green"));
    }
    EXPECT_EQ(seen, (QSet<QString>{"B", "G"}));
    // The random source is shared by the whole process, so the seeded one is taken out again for
    // later tests.
    foundation::setRandomSource(nullptr);
}

TEST_F(SwitchboardTest, DownloadsAreWrittenOnlyAsImagesInsideTheCallersFolder) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server_.responseBody = png;
    // The type stays image/png for every case, so the HTML body can be refused only by looking at
    // its content.
    server_.contentType = "image/png";
    QTemporaryDir folder;

    struct Case {
        const char* what;
        QString fileName;
        QByteArray body;
        bool ok;
    };
    const Case cases[] = {
        {"an image", "parent.png", png, true},
        {"not an image", "page.png", "<html></html>", false},
        {"a name leaving the folder", "../escape.png", png, false},
        {"a name with a folder", "sub/escape.png", png, false},
    };
    for (const Case& c : cases) {
        server_.responseBody = c.body;
        // Empty until the callback has run, which keeps "not finished" apart from "finished with
        // false". The wait below must come before the end of the loop body, because the callback
        // writes to this local.
        std::optional<bool> result;
        board_->downloadAssetWithURL(server_.url("/image"), folder.path(), c.fileName, [&](bool ok) { result = ok; });
        ASSERT_TRUE(runUntil([&] { return result.has_value(); })) << c.what;
        EXPECT_EQ(*result, c.ok) << c.what;
        EXPECT_EQ(QFileInfo::exists(folder.filePath(c.fileName)), c.ok) << c.what;
    }
    // This is where "../escape.png" would land if the name were simply joined to the folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path()).dir().filePath("escape.png")));
    // Hidden files are listed too, so a partly written or temporary file left behind by a refused
    // download would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"parent.png"});
    EXPECT_FALSE(QImage(folder.filePath("parent.png")).isNull());
}
