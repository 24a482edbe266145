// A 200 MB directory tree of mixed file sizes stored through the document
// store and saved back file by file, each against the same files stored into
// and read back out of a fresh data file through plain sqlite3, and against
// `cp -r` of the same tree (synced), in the same iteration, with the peak
// memory of the measured piece.
#include "core/bootstrap.h"
#include "core/document_store.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/safe_file.h"
#include "platform/ui/dialogs.h"
#include "records/record_behaviours.h"

#include "bench_main.h"
#include "paired_ratio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * kKilobyte;

void writeRandomFile(const QString& path, qint64 size, QRandomGenerator& random) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(kMegabyte, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
}

// Four 32 MB files, 40 of 1 MB and 1,000 of 1 to 64 KB, over three levels
// of Chinese-named folders: about 200 MB.
struct SourceTree {
    QTemporaryDir dir;
    QString top;
    qint64 bytes = 0;
    int files = 0;

    SourceTree() {
        top = dir.filePath(QStringLiteral("资料树"));
        QRandomGenerator random(20240515);
        auto add = [&](const QString& relative, qint64 size) {
            writeRandomFile(top + QLatin1Char('/') + relative, size, random);
            bytes += size;
            ++files;
        };
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("影像/大文件%1.bin").arg(i), 32 * kMegabyte);
        for (int i = 0; i < 40; ++i)
            add(QStringLiteral("文档/第%1组/文件%2.doc").arg(i % 4).arg(i), kMegabyte);
        for (int i = 0; i < 1000; ++i)
            add(QStringLiteral("记录/%1月/%2日/小文件%3.txt").arg(i % 12).arg(i % 5).arg(i),
                (1 + i % 64) * kKilobyte);
    }
};

SourceTree& source() {
    return SharedFixtures::get<SourceTree>();
}

// A logged-in main window over a data file of its own.
struct Store {
    QTemporaryDir dir;
    QString connStr;
    QString password = QStringLiteral("qmtrkvyn7306");
    std::unique_ptr<core::TFormMain> form;

    Store() {
        qputenv("TESMORA_HOME", dir.path().toUtf8());
        const QString path = dir.filePath(QStringLiteral("文档库.qvz"));
        QFile(path).open(QIODevice::WriteOnly);
        connStr = platform::db::ConnectionString::build(path, password);
        QString role;
        core::OpenDatabaseAndLogin(connStr, QStringLiteral("tesmora"), QStringLiteral("581427"),
                                   role);
        form = core::OpenMainForm(connStr, role, path, QStringLiteral("tesmora"),
                                  QStringLiteral("581427"), &records::CreateRecordHooks);
    }
    core::DocumentStore& store() { return form->documentStore(); }
    platform::db::Connection& connection() { return form->workspace().ADOConnection; }
};

Store& store() {
    return SharedFixtures::get<Store>();
}

// The resident memory of the measured piece: at its start, and its peak,
// the kernel's high-water mark reset before it and read back after it,
// before any floor runs. The iteration with the highest peak is kept.
struct PieceMemory {
    double start = 0;
    double peak = 0;
    double startNow = 0;

    // A "VmRSS:" or "VmHWM:" line of the process's status, in MB.
    static double statusMegabytes(const QByteArray& key) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return 0;
    }
    void begin() {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        startNow = statusMegabytes("VmRSS:");
    }
    void end() {
        const double now = statusMegabytes("VmHWM:");
        if (now > peak) {
            peak = now;
            start = startNow;
        }
    }
};

// The memory at the start of the measured piece and its peak: what the
// piece adds is the difference.
void report(benchmark::State& state, const PieceMemory& memory) {
    state.SetBytesProcessed(state.iterations() * source().bytes);
    state.counters["files"] = source().files;
    state.counters["start_MB"] = memory.start;
    state.counters["peak_MB"] = memory.peak;
}

// The same files stored plainly through sqlite3 into a fresh data file,
// keyed, paged and cached as the program's own, one transaction a folder,
// each file streamed into its BLOB in pieces; and read back out in pieces
// into files written the same safe way as the program's.
class CipherCopy {
public:
    ~CipherCopy() { close(); }

    void close() {
        sqlite3_close(m_db);
        m_db = nullptr;
        m_dir.reset();
    }

    // The key is derived here, as the program derives it when it opens its
    // file, outside the time measured.
    void fresh(const QString& password) {
        close();
        m_dir = std::make_unique<QTemporaryDir>();
        const QByteArray path = QFile::encodeName(m_dir->filePath(QStringLiteral("副本.qvz")));
        check(sqlite3_open_v2(path.constData(), &m_db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr));
        const QByteArray key = password.toUtf8();
        check(sqlite3_key(m_db, key.constData(), int(key.size())));
        exec("PRAGMA cipher_page_size = 4096");
        exec("PRAGMA locking_mode = EXCLUSIVE");
        exec("PRAGMA cache_size = -262144");
        exec("create table folders (id text primary key, parent text, name text)");
        exec("create table files (id text primary key, folder text, name text, data blob)");
        m_lastId = 0;
    }

    void upload(const QString& dir, const QByteArray& parent) {
        const QByteArray folder = nextId();
        QFileInfoList subDirectories;
        exec("BEGIN");
        insert("insert into folders (id,parent,name) values (?,?,?)", folder, parent,
               QFileInfo(dir).fileName());
        for (const QFileInfo& entry :
             QDir(dir).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            if (entry.isDir())
                subDirectories << entry;
            else
                store(entry, folder);
        }
        exec("COMMIT");
        for (const QFileInfo& subDirectory : subDirectories)
            upload(subDirectory.filePath(), folder);
    }

    QByteArrayList ids() {
        QByteArrayList all;
        sqlite3_stmt* stmt = prepare("select id from files");
        while (sqlite3_step(stmt) == SQLITE_ROW)
            all << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return all;
    }

    // Each file found by its id, as the program finds it, and written under
    // its number in `target` the program's safe way: a new file beside it,
    // synced, then renamed into place and its folder synced.
    void download(const QByteArrayList& ids, const QString& target) {
        sqlite3_stmt* find = prepare("select rowid from files where id=?");
        QByteArray piece(kMegabyte, Qt::Uninitialized);
        for (int i = 0; i < ids.size(); ++i) {
            sqlite3_bind_text(find, 1, ids[i].constData(), int(ids[i].size()), SQLITE_STATIC);
            if (sqlite3_step(find) != SQLITE_ROW)
                qFatal("no stored file %s", ids[i].constData());
            const sqlite3_int64 rowid = sqlite3_column_int64(find, 0);
            sqlite3_reset(find);
            sqlite3_blob* blob = nullptr;
            check(sqlite3_blob_open(m_db, "main", "files", "data", rowid, 0, &blob));
            platform::SafeFile out(target + QLatin1Char('/') + QString::number(i));
            if (!out.open())
                qFatal("%s", qPrintable(out.errorText()));
            const int size = sqlite3_blob_bytes(blob);
            for (int done = 0; done < size;) {
                const int n = std::min(size - done, int(piece.size()));
                check(sqlite3_blob_read(blob, piece.data(), n, done));
                if (!out.write(piece.constData(), n))
                    qFatal("%s", qPrintable(out.errorText()));
                done += n;
            }
            if (!out.commit())
                qFatal("%s", qPrintable(out.errorText()));
            sqlite3_blob_close(blob);
        }
        sqlite3_finalize(find);
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            qFatal("sqlite3: %s", sqlite3_errmsg(m_db));
    }
    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr));
        return stmt;
    }
    QByteArray nextId() { return QByteArray::number(++m_lastId); }

    void insert(const char* sql, const QByteArray& id, const QByteArray& parent,
                const QString& name, qint64 zeroes = -1) {
        sqlite3_stmt* stmt = prepare(sql);
        const QByteArray utf8Name = name.toUtf8();
        sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, parent.constData(), int(parent.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, utf8Name.constData(), int(utf8Name.size()), SQLITE_STATIC);
        if (zeroes >= 0)
            sqlite3_bind_zeroblob64(stmt, 4, sqlite3_uint64(zeroes));
        if (sqlite3_step(stmt) != SQLITE_DONE)
            qFatal("sqlite3: %s", sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
    }

    // The row first, its BLOB zeroes of the file's size, then the bytes.
    void store(const QFileInfo& entry, const QByteArray& folder) {
        const qint64 size = entry.size();
        insert("insert into files (id,folder,name,data) values (?,?,?,?)", nextId(), folder,
               entry.fileName(), size);
        sqlite3_blob* blob = nullptr;
        check(sqlite3_blob_open(m_db, "main", "files", "data", sqlite3_last_insert_rowid(m_db), 1,
                                &blob));
        QFile in(entry.filePath());
        if (!in.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(entry.filePath()));
        QByteArray piece(kMegabyte, Qt::Uninitialized);
        for (qint64 done = 0; done < size;) {
            const qint64 n = in.read(piece.data(), std::min<qint64>(size - done, piece.size()));
            if (n <= 0)
                qFatal("cannot read %s", qPrintable(entry.filePath()));
            check(sqlite3_blob_write(blob, piece.constData(), int(n), int(done)));
            done += n;
        }
        sqlite3_blob_close(blob);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    sqlite3* m_db = nullptr;
    qint64 m_lastId = 0;
};

// Made by the upload, read by the download.
CipherCopy& cipherCopy() {
    return SharedFixtures::get<CipherCopy>();
}

// The second floor of both directions: `cp -r` of the same tree into a
// fresh folder, synced (no encryption, no rows).
struct CopyWithCp {
    std::unique_ptr<QTemporaryDir> target;

    void fresh() {
        target.reset();
        target = std::make_unique<QTemporaryDir>();
    }
    void run() {
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source().top,
                                                 target->filePath(QStringLiteral("副本"))});
        QProcess::execute(QStringLiteral("sync"), {});
    }
};

void BM_UploadDirectory(benchmark::State& state) {
    source();
    Store& s = store();
    CipherCopy& cipher = cipherCopy();
    CopyWithCp cp;
    PieceMemory memory;
    runPairedFloors(state,
                    {"upload",
                     [&] {
                         s.store().UploadDirectory(QStringLiteral("06"), source().top,
                                                   QStringLiteral("TreeCorvel"));
                     },
                     [&] {
                         cp.target.reset();
                         cipher.close();
                         s.connection().execute(QStringLiteral("delete from my_docx"));
                         s.connection().execute(QStringLiteral("delete from my_doct"));
                         memory.begin();
                     }},
                    {{"sqlcipher", [&] { cipher.upload(source().top, "0"); },
                      [&] {
                          memory.end();
                          cipher.fresh(s.password);
                      }},
                     {"cp", [&] { cp.run(); }, [&] { cp.fresh(); }}});
    cp.target.reset();
    report(state, memory);
}
BENCHMARK(BM_UploadDirectory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_DownloadEveryFile(benchmark::State& state) {
    Store& s = store();
    QStringList ids;
    platform::db::Query q(s.connection());
    q.setSql(QStringLiteral("select id from my_docx"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        ids << q.field(0).asString();
    q.close();
    CipherCopy& cipher = cipherCopy();
    const QByteArrayList cipherIds = cipher.ids();
    if (ids.isEmpty() || cipherIds.isEmpty())
        state.SkipWithError("run BM_UploadDirectory first");
    CopyWithCp cp;
    std::unique_ptr<QTemporaryDir> target;
    std::unique_ptr<QTemporaryDir> cipherTarget;
    platform::ui::ScriptedResponder answers;
    platform::ui::Dialogs::setResponder(&answers);
    PieceMemory memory;
    runPairedFloors(state,
                    {"download",
                     [&] {
                         // Each file is synced as it is written.
                         for (const QString& id : ids)
                             s.store().DownloadFile(id);
                     },
                     [&] {
                         cp.target.reset();
                         cipherTarget.reset();
                         target = std::make_unique<QTemporaryDir>();
                         for (int i = 0; i < ids.size(); ++i)
                             answers.answer(target->filePath(QString::number(i)));
                         memory.begin();
                     }},
                    {{"sqlcipher", [&] { cipher.download(cipherIds, cipherTarget->path()); },
                      [&] {
                          memory.end();
                          target.reset();
                          cipherTarget = std::make_unique<QTemporaryDir>();
                      }},
                     {"cp", [&] { cp.run(); },
                      [&] {
                          cipherTarget.reset();
                          cp.fresh();
                      }}});
    platform::ui::Dialogs::setResponder(nullptr);
    target.reset();
    cp.target.reset();
    report(state, memory);
}
BENCHMARK(BM_DownloadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
