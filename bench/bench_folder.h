#pragma once

// Everything a benchmark program makes goes into one folder of its own:
// TMPDIR points into it while the program runs, so every QTemporaryDir and
// child process lands there, and it is removed when the program ends, also
// when SIGINT, SIGTERM or SIGHUP stops it between or inside benchmarks.

#include <QByteArray>
#include <QDir>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class BenchFolder {
public:
    BenchFolder()
        : m_oldTmpdir(qgetenv("TMPDIR")), m_hadTmpdir(qEnvironmentVariableIsSet("TMPDIR")) {
        const QByteArray base = m_hadTmpdir && !m_oldTmpdir.isEmpty() ? m_oldTmpdir : "/tmp";
        const QByteArray pattern = base + "/tesmora-bench-XXXXXX";
        std::strncpy(s_path, pattern.constData(), sizeof s_path - 1);
        if (!mkdtemp(s_path))
            qFatal("cannot make the benchmark folder under %s", base.constData());
        qputenv("TMPDIR", s_path);
        struct sigaction action {};
        action.sa_handler = &BenchFolder::interrupted;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaction(signal, &action, nullptr);
    }

    ~BenchFolder() {
        QDir(QString::fromLocal8Bit(s_path)).removeRecursively();
        if (m_hadTmpdir)
            qputenv("TMPDIR", m_oldTmpdir);
        else
            qunsetenv("TMPDIR");
    }

    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    // Only what a signal handler may call: the folder goes through `rm`,
    // then the signal ends the program as it would have.
    static void interrupted(int signal) {
        const pid_t child = fork();
        if (child == 0) {
            execl("/bin/rm", "rm", "-rf", s_path, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0)
            waitpid(child, nullptr, 0);
        ::signal(signal, SIG_DFL);
        raise(signal);
    }

    static inline char s_path[4096] = {};
    QByteArray m_oldTmpdir;
    bool m_hadTmpdir;
};

// Fixtures that several benchmarks of a program share: made on first use,
// destroyed in reverse order by clear(), which the program's main calls
// while the application object still exists.
class SharedFixtures {
public:
    template <class T> static T& get() {
        static T* made = nullptr;
        if (!made) {
            auto owned = std::make_shared<T>();
            made = owned.get();
            all().push_back(std::move(owned));
        }
        return *made;
    }

    static void clear() {
        while (!all().empty())
            all().pop_back();
    }

private:
    static std::vector<std::shared_ptr<void>>& all() {
        static std::vector<std::shared_ptr<void>> fixtures;
        return fixtures;
    }
};
