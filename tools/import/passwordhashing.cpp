/*
 * Hashes passwords in forked processes and gathers the results over one pipe per worker.
 * hashInWorkers starts the workers, each of which sends fixed-size records, and then polls the
 * pipes while it reports progress and asks whether to stop. Records carry the index of their
 * password, so they may arrive in any order. A list is returned only when every worker ended with
 * code 0 and every password has its hash; otherwise the workers are killed, or found failed, and
 * all are waited for.
 */
#include "passwordhashing.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "shell/userregister.h"

namespace tavolin::import {
namespace {

// One hash as a worker sends it: smaller than a pipe's atomic write, so
// records never interleave.
struct HashRecord {
    quint32 index = 0;
    // Zero-filled, so a hash of up to 123 characters is always terminated.
    char hash[124] = {};
};
static_assert(sizeof(HashRecord) <= PIPE_BUF);

// A write may take only part of the data or be interrupted by a signal; the loop goes on from
// where it stopped.
bool writeWhole(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The worker: every `step`-th password from `first`, then gone. It never
// returns into the importer (no buffers flushed twice, nothing cleaned up
// that belongs to the parent).
[[noreturn]] void work(const std::vector<QString>& passwords, size_t first, size_t step, int fd) {
    // The shares never overlap: with 8 passwords and a step of 3, the first worker takes 0, 3 and
    // 6, the second 1, 4 and 7, the third 2 and 5.
    for (size_t i = first; i < passwords.size(); i += step) {
        const QByteArray hash = UserRegister::hashPassword(passwords[i]).toLatin1();
        HashRecord record;
        record.index = static_cast<quint32>(i);
        // The exit code is the only report of a failed hash; reap turns it into a failure of the
        // whole run.
        if (hash.isEmpty() || static_cast<size_t>(hash.size()) >= sizeof record.hash) _exit(1);
        std::memcpy(record.hash, hash.constData(), static_cast<size_t>(hash.size()));
        if (!writeWhole(fd, &record, sizeof record)) _exit(1);
    }
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    // The start of a record whose remaining bytes have not been read yet.
    QByteArray pending;
};

// Closes the pipes and, with `kill`, ends the processes, but does not wait for them. reap must
// follow, or the ended workers remain as zombies.
void endAll(std::vector<Worker>& workers, bool kill) {
    for (Worker& worker : workers) {
        if (worker.fd >= 0) ::close(worker.fd);
        worker.fd = -1;
        if (worker.pid > 0 && kill) ::kill(worker.pid, SIGKILL);
    }
}

// Waits for every worker; true when each ended well.
bool reap(std::vector<Worker>& workers) {
    bool good = true;
    for (Worker& worker : workers) {
        if (worker.pid <= 0) continue;
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker ended by a signal counts as failed, just as one with a nonzero code does.
        good = good && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        worker.pid = -1;
    }
    return good;
}

// Takes the whole records out of what a worker sent so far.
bool takeRecords(Worker& worker, std::vector<QString>& hashes, int* received) {
    char buffer[16 * sizeof(HashRecord)];
    const ssize_t got = ::read(worker.fd, buffer, sizeof buffer);
    // An interrupted read is no failure; the next poll comes back to this pipe.
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    if (got == 0) {
        ::close(worker.fd);
        worker.fd = -1;
        // End of file is good only between records; leftover bytes mean that the worker died while
        // sending.
        return worker.pending.isEmpty();
    }
    worker.pending.append(buffer, got);
    while (static_cast<size_t>(worker.pending.size()) >= sizeof(HashRecord)) {
        HashRecord record;
        std::memcpy(&record, worker.pending.constData(), sizeof record);
        worker.pending.remove(0, sizeof record);
        // An index outside the list or one already filled fails the run. An empty string can mark
        // a free place because workers never send an empty hash.
        if (record.index >= hashes.size() || !hashes[record.index].isEmpty()) return false;
        record.hash[sizeof record.hash - 1] = '\0';
        hashes[record.index] = QString::fromLatin1(record.hash);
        ++*received;
    }
    return true;
}

}  // namespace

std::optional<std::vector<QString>> hashInWorkers(const std::vector<QString>& passwords,
                                                  unsigned workerCount,
                                                  const std::function<void(int)>& done,
                                                  const std::function<bool()>& stop) {
    const size_t count = passwords.size();
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
    // of 1.
    if (workerCount == 0) workerCount = std::max(1u, std::thread::hardware_concurrency());
    // No more workers than passwords: 8 asked for 3 passwords gives 3. An empty list still gets
    // one worker, which exits at once.
    const size_t step = std::clamp<size_t>(workerCount, 1, std::max<size_t>(count, 1));
    std::vector<Worker> workers(step);
    for (size_t w = 0; w < step; ++w) {
        int ends[2];
        if (::pipe(ends) != 0) {
            endAll(workers, true);
            reap(workers);
            return std::nullopt;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            // An importer killed outright takes its workers with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the importer died before prctl took effect, no death signal will come, so a
            // worker already handed to process 1 leaves by itself.
            if (::getppid() == 1) _exit(1);
            ::close(ends[0]);
            work(passwords, w, step, ends[1]);
        }
        ::close(ends[1]);
        // The parent's write end is closed before the next fork, so no later worker inherits it
        // and the worker's exit shows as end of file. After a failed fork the entry still holds
        // the read end, which endAll closes.
        workers[w] = {pid, ends[0], {}};
        if (pid < 0) {
            endAll(workers, true);
            reap(workers);
            return std::nullopt;
        }
    }
    std::vector<QString> hashes(count);
    int received = 0;
    bool good = true;
    while (good) {
        std::vector<pollfd> open;
        std::vector<Worker*> owners;
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            open.push_back({worker.fd, POLLIN, 0});
            owners.push_back(&worker);
        }
        if (open.empty()) break;
        if (stop && stop()) good = false;
        if (done) done(received);
        if (!good) break;
        // The 50 ms limit keeps `stop` and `done` being called even while no hash arrives.
        if (::poll(open.data(), open.size(), 50) < 0 && errno != EINTR) good = false;
        for (size_t i = 0; good && i < open.size(); ++i)
            if (open[i].revents & (POLLIN | POLLHUP | POLLERR))
                good = takeRecords(*owners[i], hashes, &received);
    }
    endAll(workers, !good);
    // reap stands first so that it runs even when `good` is already false.
    good = reap(workers) && good && static_cast<size_t>(received) == count;
    if (!good) return std::nullopt;
    // The loop leaves before reporting the last records, so the full count is reported here.
    if (done) done(received);
    return hashes;
}

}  // namespace tavolin::import
