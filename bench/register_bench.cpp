// Many real programs storing grades into one user register at once: the
// file register (SQLite on a local disk) against the register on a local
// PostgreSQL server of the benchmark's own (tests/support/pgserver).
//
// Usage: register_bench COURSE_FOLDER [PROGRAMS (20)] [benchmark options]
// Each program signs its own pupil in, stores 10 grades for it, goes back to
// the intro, signs the pupil all programs share in and stores 10 more (the
// script line "grade", see src/app/gradeprobe.h). Afterwards every grade
// must be in the register. Reports the time per stored grade as the program
// measured it (median and slowest, in ms), the grades kept and lost, and the
// whole run's time.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <vector>

#include "benchcourse.h"
#include "exercises/resultfield.h"
#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "shell/registerlocation.h"
#include "shell/userregister.h"
#include "support/pgserver.h"

namespace {

QString gCourse;
int gPrograms = 20;
constexpr int kGrades = 10;
constexpr int kSharedTopicBase = 100;
const QString kPassword = QStringLiteral("pw-bench");
const QString kShared = QStringLiteral("shared");

QString signIn(const QString& login) {
    return QStringLiteral(
               "click 600 450\nwaitfor Login\nclick 460 260\ntype %1\nclick 460 293\ntype %2\n"
               "click 341 326\nwaitfor Part1\nidle\n")
        .arg(login, kPassword);
}

QString ownPupil(int program) {
    return QStringLiteral("pupil%1").arg(program);
}

// Own pupil: topic 1, items 1..10; the shared one: topic 100 + program.
QString script(int program) {
    QString text = signIn(ownPupil(program));
    for (int item = 1; item <= kGrades; ++item)
        text += QStringLiteral("grade 1 %1 %2\n").arg(item).arg(item % 5 + 1);
    // Home, yes: the intro screen again.
    text +=
        QStringLiteral(
            "click 675 572\nwaitfor MessageWindow\nclick 350 337\nwaitfor MessageWindow hidden\n"
            "waitfor Area4\nidle\n") +
        signIn(kShared);
    for (int item = 1; item <= kGrades; ++item)
        text += QStringLiteral("grade %1 %2 %3\n")
                    .arg(kSharedTopicBase + program)
                    .arg(item)
                    .arg(item % 5 + 1);
    return text + QStringLiteral("quit\n");
}

// Four ports nobody listens on for each program, so that the programs on this
// one machine do not take each other for a second copy on one computer.
// They are taken below the range the system hands out to outgoing
// connections, which the programs' own connections to the server would
// otherwise take from them.
QStringList classroomPorts(int programs) {
    QStringList perProgram;
    QStringList ports;
    for (quint16 port = 21000 + static_cast<quint16>(QCoreApplication::applicationPid() % 4000);
         perProgram.size() < programs && port < 32000; ++port) {
        QTcpServer tcp;
        QUdpSocket udp;
        if (!tcp.listen(QHostAddress::LocalHost, port) ||
            !udp.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress))
            continue;
        ports << QString::number(port);
        if (ports.size() == 4) {
            perProgram << ports.join(QLatin1Char(','));
            ports.clear();
        }
    }
    return perProgram;
}

bool registerPupils(QString* error) {
    tavolin::TableDataset data;
    tavolin::UserRegister users(data);
    if (!users.open(error)) return false;
    QStringList logins{kShared};
    for (int program = 0; program < gPrograms; ++program)
        logins << ownPupil(program);
    for (const QString& login : logins) {
        if (users.registerUser(login, kPassword, kPassword, error) !=
            tavolin::UserRegister::Registration::Ok)
            return false;
    }
    return true;
}

// How many of the grades the scripts store the register holds as stored.
int gradesKept() {
    tavolin::TableDataset data;
    tavolin::UserRegister users(data);
    const auto pupils = users.open() ? users.pupils() : std::nullopt;
    if (!pupils) return -1;
    int kept = 0;
    for (const auto& pupil : *pupils) {
        for (const tavolin::StoredGrade& grade : tavolin::ResultField::read(pupil.exercises[0])) {
            const bool shared = pupil.login == kShared;
            const bool expectedTopic = shared ? grade.topic >= kSharedTopicBase &&
                                                    grade.topic < kSharedTopicBase + gPrograms
                                              : grade.topic == 1;
            if (expectedTopic && grade.grade == grade.exercise % 5 + 1) ++kept;
        }
    }
    return kept;
}

double percentileMs(std::vector<qint64> micros, double share) {
    if (micros.empty()) return -1;
    std::sort(micros.begin(), micros.end());
    const size_t at = std::min(micros.size() - 1, static_cast<size_t>(share * (micros.size() - 1)));
    return micros[at] / 1000.0;
}

void runPrograms(benchmark::State& state, bool onServer) {
    for (auto _ : state) {
        bench::ScriptedCourse course;
        if (const char* failure = course.prepare(gCourse, QString())) {
            state.SkipWithError(failure);
            return;
        }
        std::unique_ptr<tavolin::testutil::PgServer> server;
        QProcessEnvironment env = bench::programEnvironment();
        QString error;
        if (onServer) {
            if (const QString reason = tavolin::testutil::PgServer::unavailableReason();
                !reason.isEmpty()) {
                state.SkipWithError(qPrintable(reason));
                return;
            }
            server = std::make_unique<tavolin::testutil::PgServer>();
            if (!server->start(&error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            tavolin::RegisterLocation::setCurrent(
                tavolin::RegisterLocation::onServerAt(server->uri()));
            env.insert(QStringLiteral("TAVOLIN_REGISTER"), server->uri());
            env.insert(QStringLiteral("PGPASSFILE"), qEnvironmentVariable("PGPASSFILE"));
        } else {
            tavolin::RegisterLocation::setCurrent(tavolin::RegisterLocation());
            tavolin::ContentPaths::setCurrent(course.folder);
        }
        if (!registerPupils(&error)) {
            state.SkipWithError(qPrintable("the pupils could not be registered: " + error));
            return;
        }
        std::vector<std::unique_ptr<QProcess>> programs;
        const QStringList ports = classroomPorts(gPrograms);
        QElapsedTimer clock;
        clock.start();
        for (int program = 0; program < gPrograms; ++program) {
            const QString file = course.dir.filePath(QStringLiteral("p%1.script").arg(program));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(script(program).toUtf8()) < 0) {
                state.SkipWithError("a script could not be written");
                return;
            }
            out.close();
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment own = env;
            own.insert(QStringLiteral("TAVOLIN_CLASSROOM_PORTS"), ports[program]);
            process->setProcessEnvironment(own);
            process->start(TAVOLIN_BINARY, {"--window", "--no-sound", "--content", course.folder,
                                            "--script", file});
            programs.push_back(std::move(process));
        }
        std::vector<qint64> micros;
        int notStored = 0;
        static const QRegularExpression stored(QStringLiteral("grade: stored in (\\d+) us"));
        for (auto& process : programs) {
            process->waitForFinished(300000);
            const QString log = QString::fromLocal8Bit(process->readAllStandardError());
            for (auto it = stored.globalMatch(log); it.hasNext();)
                micros.push_back(it.next().captured(1).toLongLong());
            notStored += static_cast<int>(log.count(QStringLiteral("grade: not stored")));
            if (qEnvironmentVariableIsSet("REGISTER_BENCH_LOG"))
                std::fputs(qPrintable(log), stderr);
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        const int expected = gPrograms * kGrades * 2;
        const int kept = gradesKept();
        state.counters["programs"] = gPrograms;
        state.counters["grades_expected"] = expected;
        state.counters["grades_confirmed"] = static_cast<double>(micros.size());
        state.counters["grades_not_stored"] = notStored;
        state.counters["grades_kept"] = kept;
        state.counters["median_ms"] = percentileMs(micros, 0.5);
        state.counters["slowest_ms"] = percentileMs(micros, 1.0);
        if (kept != expected)
            std::fprintf(stderr, "grades kept %d of %d (%zu confirmed, %d not stored)\n", kept,
                         expected, micros.size(), notStored);
        if (kept != expected) state.SkipWithError("grades were lost");
        tavolin::RegisterLocation::setCurrent(tavolin::RegisterLocation());
    }
}

void FileRegisterOnLocalDisk(benchmark::State& state) {
    runPrograms(state, false);
}

void PostgreSqlRegisterOnLocalServer(benchmark::State& state) {
    runPrograms(state, true);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto course = bench::takeCourseArguments(
        argc, argv, "register_bench COURSE_FOLDER [PROGRAMS] [benchmark options]", &gPrograms);
    if (!course) return 2;
    gCourse = *course;
    for (auto* run :
         {benchmark::RegisterBenchmark("FileRegisterOnLocalDisk", FileRegisterOnLocalDisk),
          benchmark::RegisterBenchmark("PostgreSqlRegisterOnLocalServer",
                                       PostgreSqlRegisterOnLocalServer)})
        run->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
