/*
 * Checks the one-line requests sent to a companion vocabulary program and the link that delivers
 * them. A running program is reached over a local socket; when none answers, the link starts "voc"
 * from the content folder with command-line arguments instead. The fixture gives each test its own
 * socket name, passed through an environment variable, and its own temporary folder, so that a
 * fake server or a recording shell script can play the program. The fake server must listen before
 * the link is used, and it receives lines only while the Qt event loop runs, which is why the
 * tests wait.
 */
#include "platform/vocablink.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <vector>

#include "support/testfiles.h"

namespace tavolin {
namespace {

using testutil::TempFolder;

// --- the request lines -------------------------------------------------------

struct EncodeCase {
    const char* name;
    VocabularyMessage message;
    QByteArray line;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class VocabularyMessageEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(VocabularyMessageEncode, WritesOneLine) {
    EXPECT_EQ(GetParam().message.encode(), GetParam().line);
}

// A line break inside the word would end the request early, so white space is folded and the ends
// are trimmed: " сайн\r\nбайна\t" goes out as "сайн байна" plus one line end. A
// default-constructed message encodes to no bytes at all, not even the line end.
INSTANTIATE_TEST_SUITE_P(
    Lines, VocabularyMessageEncode,
    ::testing::Values(EncodeCase{"show", VocabularyMessage::show(), "#Show#\n"},
                      EncodeCase{"word", VocabularyMessage::lookUp(QStringLiteral("морин")),
                                 QStringLiteral("#Voc#морин\n").toUtf8()},
                      EncodeCase{"buryatLetters",
                                 VocabularyMessage::lookUp(QStringLiteral("һүн Өглөө")),
                                 QStringLiteral("#Voc#һүн Өглөө\n").toUtf8()},
                      EncodeCase{"lineBreaksInside",
                                 VocabularyMessage::lookUp(QStringLiteral(" сайн\r\nбайна\t")),
                                 QStringLiteral("#Voc#сайн байна\n").toUtf8()},
                      EncodeCase{"unknown", VocabularyMessage{}, QByteArray()}),
    [](const auto& param) { return std::string(param.param.name); });

struct DecodeCase {
    const char* name;
    QByteArray line;
    VocabularyMessage::Kind kind;
    QString word;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class VocabularyMessageDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(VocabularyMessageDecode, ReadsOneLine) {
    const VocabularyMessage message = VocabularyMessage::decode(GetParam().line);
    EXPECT_EQ(message.kind, GetParam().kind);
    EXPECT_EQ(message.word, GetParam().word);
}

// The line end is optional and may be \n or \r\n. Markers must match in letter case, and "#Show#"
// allows nothing after it, while the text after "#Voc#" is the word and may be empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, VocabularyMessageDecode,
    ::testing::Values(
        DecodeCase{"show", "#Show#\n", VocabularyMessage::Kind::Show, {}},
        DecodeCase{"showWithoutLineEnd", "#Show#", VocabularyMessage::Kind::Show, {}},
        DecodeCase{"word", QStringLiteral("#Voc#үхэр\n").toUtf8(), VocabularyMessage::Kind::LookUp,
                   QStringLiteral("үхэр")},
        DecodeCase{"windowsLineEnd", QStringLiteral("#Voc#гэр\r\n").toUtf8(),
                   VocabularyMessage::Kind::LookUp, QStringLiteral("гэр")},
        DecodeCase{"emptyWord", "#Voc#\n", VocabularyMessage::Kind::LookUp, {}},
        DecodeCase{"showWithTail", "#Show#now\n", VocabularyMessage::Kind::Unknown, {}},
        DecodeCase{"lowerCaseMarker", "#voc#x\n", VocabularyMessage::Kind::Unknown, {}},
        DecodeCase{"empty", "", VocabularyMessage::Kind::Unknown, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(VocabularyMessage, RoundTripsAWord) {
    const QString word = QStringLiteral("Һургуули");
    const VocabularyMessage back =
        VocabularyMessage::decode(VocabularyMessage::lookUp(word).encode());
    EXPECT_EQ(back.kind, VocabularyMessage::Kind::LookUp);
    EXPECT_EQ(back.word, word);
}

// --- the link ---------------------------------------------------------------

// A stand-in for the vocabulary program's server: collects every line it is sent.
class FakeVocServer {
  public:
    explicit FakeVocServer(const QString& name) {
        // On Unix a socket file left behind by a crashed process would make listen() fail, so the
        // name is cleared first.
        QLocalServer::removeServer(name);
        listening_ = server_.listen(name);
        // Connecting after listen() loses nothing, since waiting clients are announced from the
        // event loop, which has not run yet.
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { accept(); });
    }
    bool listening() const { return listening_; }
    const std::vector<QByteArray>& received() const { return received_; }
    // Runs the event loop until at least `count` lines are in or five seconds have passed. More
    // lines than asked for also count as success, so a test for an exact number must check the
    // size afterwards.
    bool waitForLines(size_t count) {
        return QTest::qWaitFor([&] { return received_.size() >= count; }, 5000);
    }

  private:
    void accept() {
        // One signal may stand for several waiting clients, so the queue is emptied until it gives
        // null.
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes that came in before readyRead was connected may not be announced again, so
            // they are read by hand once.
            read(socket);
        }
    }
    void read(QLocalSocket* socket) {
        // Takes whole lines only; the start of an unfinished line stays in the socket's buffer
        // until the rest arrives.
        while (socket->canReadLine())
            received_.push_back(socket->readLine());
    }

    QLocalServer server_;
    bool listening_ = false;
    std::vector<QByteArray> received_;
};

class VocabularyLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random part keeps test processes running side by side, and a real vocabulary program
        // on the same machine, from answering each other's requests.
        serverName_ = QStringLiteral("tavolin-voc-test-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces);
        qputenv("TAVOLIN_VOC_SOCKET", serverName_.toUtf8());
    }
    void TearDown() override { qunsetenv("TAVOLIN_VOC_SOCKET"); }

    // Builds a new link on every call, so a test that calls this twice also shows that requests
    // need no state kept from an earlier link.
    VocabularyLink link() const { return VocabularyLink(ContentPaths(folder_.path())); }

    // A "voc" that writes the arguments it was started with, one a line, to
    // args.txt beside itself and ends.
    void writeRecordingProgram(const QString& name) {
        // The script writes args.tmp and then renames it. recordedArguments() waits only for
        // args.txt to exist, so writing that file directly would let it read a half-written list.
        // The quoted "$@" keeps an argument with spaces on one line.
        const QString file = folder_.write(name,
                                           "#!/bin/sh\n"
                                           "dir=$(dirname \"$0\")\n"
                                           "printf '%s\\n' \"$@\" > \"$dir/args.tmp\"\n"
                                           "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n");
        // Files from write() carry no execute bit, which the notExecutable case further down
        // relies on, so it is added here.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
    }

    // The arguments the recording program was started with; empty when it
    // did not run within a few seconds.
    QStringList recordedArguments() const {
        QFile file(folder_.path() + QStringLiteral("/args.txt"));
        if (!QTest::qWaitFor([&] { return file.exists(); }, 5000)) return {};
        if (!file.open(QIODevice::ReadOnly)) return {};
        // Skipping empty parts drops the piece after the last line end; an argument that is itself
        // empty would vanish the same way.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString serverName_;
    TempFolder folder_;
};

TEST_F(VocabularyLinkTest, ServerNameComesFromTheEnvironment) {
    EXPECT_EQ(vocabularyServerName(), serverName_);
    // The name is read from the environment on each call and not remembered, so unsetting the
    // variable midway brings back the built-in name.
    qunsetenv("TAVOLIN_VOC_SOCKET");
    EXPECT_EQ(vocabularyServerName(), QStringLiteral("TVocs"));
}

TEST_F(VocabularyLinkTest, SeesWhetherTheProgramRuns) {
    EXPECT_FALSE(link().isRunning());
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(link().isRunning());
}

TEST_F(VocabularyLinkTest, LookUpReachesTheRunningProgramAndTheClipboard) {
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    QString error;
    EXPECT_TRUE(link().lookUp(QStringLiteral("морин"), &error)) << error.toStdString();
    ASSERT_TRUE(server.waitForLines(1));
    EXPECT_EQ(server.received().front(), QStringLiteral("#Voc#морин\n").toUtf8());
    // The clipboard gets the marker and the word but not the line end that closes the socket
    // request.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#Voc#морин"));
}

TEST_F(VocabularyLinkTest, EveryLookUpIsOneRequest) {
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    VocabularyLink vocabulary = link();
    EXPECT_TRUE(vocabulary.lookUp(QStringLiteral("ном")));
    EXPECT_TRUE(vocabulary.lookUp(QStringLiteral("һургуули")));
    ASSERT_TRUE(server.waitForLines(2));
    // Gives a surplus third request time to arrive, since waitForLines(2) returns as soon as two
    // are there.
    QTest::qWait(50);
    ASSERT_EQ(server.received().size(), 2u);
    // Sorted so that the test does not depend on the order of arrival. In UTF-8 "н" starts with D0
    // and "һ" with D2, so the line with "ном" comes first.
    std::vector<QByteArray> sorted = server.received();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[0], QStringLiteral("#Voc#ном\n").toUtf8());
    EXPECT_EQ(sorted[1], QStringLiteral("#Voc#һургуули\n").toUtf8());
}

TEST_F(VocabularyLinkTest, SelectionOverSeveralLinesIsSentAsOneLine) {
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    const QString selection = QStringLiteral(" сайн\nбайна ");
    EXPECT_TRUE(link().lookUp(selection));
    ASSERT_TRUE(server.waitForLines(1));
    EXPECT_EQ(server.received().front(), QStringLiteral("#Voc#сайн байна\n").toUtf8());
    // The clipboard keeps the selection as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#Voc#") + selection);
}

TEST_F(VocabularyLinkTest, ShowRaisesTheRunningProgram) {
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(link().show());
    ASSERT_TRUE(server.waitForLines(1));
    EXPECT_EQ(server.received().front(), QByteArray("#Show#\n"));
}

TEST_F(VocabularyLinkTest, EmptyWordOnlyRaisesTheProgram) {
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    // Two spaces trim to nothing, and a request without a word becomes a plain "#Show#".
    EXPECT_TRUE(link().lookUp(QStringLiteral("  ")));
    ASSERT_TRUE(server.waitForLines(1));
    EXPECT_EQ(server.received().front(), QByteArray("#Show#\n"));
}

TEST_F(VocabularyLinkTest, MissingProgramIsAClearError) {
    QString error;
    // Nothing listens on the socket name and the folder is empty, so both ways to the program
    // fail. The message has to name the program and the folder that was searched.
    EXPECT_FALSE(link().show(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"voc\""))) << error.toStdString();
    EXPECT_TRUE(error.contains(folder_.path())) << error.toStdString();

    // Cleared so that the check below cannot pass on the text left by the first call.
    error.clear();
    EXPECT_FALSE(link().lookUp(QStringLiteral("ном"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The clipboard is filled whether or not the program can be reached.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#Voc#ном"));
}

struct BrokenProgramCase {
    const char* name;
    // True puts a folder named "voc" where the program should be; false puts a script there
    // without the execute bit.
    bool asFolder;
    // A fragment the error must contain; the rest of the wording is left free.
    const char* errorPart;
};

void PrintTo(const BrokenProgramCase& c, std::ostream* out) {
    *out << c.name;
}

// Uses WithParamInterface because TestWithParam derives from ::testing::Test itself, which the
// fixture already does; taking both would give the class two Test bases.
class VocabularyLinkBrokenProgram : public VocabularyLinkTest,
                                    public ::testing::WithParamInterface<BrokenProgramCase> {};

TEST_P(VocabularyLinkBrokenProgram, IsNotStarted) {
    if (GetParam().asFolder) {
        folder_.mkdir(QStringLiteral("voc"));
    } else {
        folder_.write(QStringLiteral("voc"), "#!/bin/sh\n");  // not executable
    }
    QString error;
    EXPECT_FALSE(link().show(&error));
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().errorPart))) << error.toStdString();
    // A "voc" that cannot be started also counts as no program here, so the path comes back empty.
    EXPECT_TRUE(link().programFile().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, VocabularyLinkBrokenProgram,
                         ::testing::Values(BrokenProgramCase{"folder", true, "was not found"},
                                           BrokenProgramCase{"notExecutable", false,
                                                             "not executable"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(VocabularyLinkTest, StartsTheProgramWithTheWordWhenNoneRuns) {
    // The name's letter case does not matter, as for every file of the folder.
    writeRecordingProgram(QStringLiteral("Voc"));
    QString error;
    EXPECT_TRUE(link().lookUp(QStringLiteral("морин"), &error)) << error.toStdString();
    // Asked of ContentPaths rather than taken from folder_, so the expected argument has the same
    // form of the path that the link passes on.
    const QString folder = ContentPaths(folder_.path()).folder();
    // On the command line the word travels as an argument of its own, without the "#Voc#" marker,
    // so the script records four lines.
    EXPECT_EQ(recordedArguments(),
              (QStringList{QStringLiteral("--content"), folder, QStringLiteral("--lookup"),
                           QStringLiteral("морин")}));
}

TEST_F(VocabularyLinkTest, ShowStartsTheProgramWhenNoneRuns) {
    writeRecordingProgram(QStringLiteral("voc"));
    EXPECT_EQ(link().programFile(), ContentPaths(folder_.path()).folder() + QStringLiteral("/voc"));
    EXPECT_TRUE(link().show());
    // Without a word only the content folder is handed over, with no --lookup.
    EXPECT_EQ(recordedArguments(),
              (QStringList{QStringLiteral("--content"), ContentPaths(folder_.path()).folder()}));
}

TEST_F(VocabularyLinkTest, ARunningProgramIsNotStartedAgain) {
    // A program that could be started lies ready, so a needless start would leave args.txt behind.
    writeRecordingProgram(QStringLiteral("voc"));
    FakeVocServer server(serverName_);
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(link().lookUp(QStringLiteral("ном")));
    ASSERT_TRUE(server.waitForLines(1));
    // The script needs a moment to run; checking at once could miss a start that did happen.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(folder_.path() + QStringLiteral("/args.txt")));
}

}  // namespace
}  // namespace tavolin
