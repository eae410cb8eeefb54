/*
 * Queues writes from other threads and runs them on one thread over one SQLite connection.
 * submit() queues a job and hands back its future; loop() takes jobs out in batches, and
 * runBatch() settles their futures once the commit has succeeded or failed. The mutex guards the
 * queue and the stop flag, while the connection belongs to the writer thread once that has
 * started. Work must not call run() itself, since it would wait for the very thread it is on.
 */
#include "service/sqlite_writer.h"

#include <filesystem>

namespace service::sqlite {

namespace {

constexpr size_t kMostWritesPerTransaction = 256;
// Past this size the write-ahead log is folded back into the database and cut to nothing; the
// automatic checkpoints alone cannot shrink it while readers keep it in use.
constexpr uintmax_t kWalTruncateBytes = 16 * 1024 * 1024;

}  // namespace

SingleWriter::SingleWriter(const std::string& path) : connection_(path), walPath_(path + "-wal") {
    connection_.exec("PRAGMA journal_size_limit = 67108864");
    // Started last, because loop() uses the connection, the queue and the flag straight away.
    thread_ = std::thread([this] { loop(); });
}

SingleWriter::~SingleWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::future<void> SingleWriter::submit(std::function<void(Connection&)> work) {
    Job job{std::move(work), {}, nullptr};
    auto done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return done;
}

void SingleWriter::loop() {
    for (;;) {
        std::deque<Job> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Empty here means stopping, so jobs still queued when the destructor runs are written
            // first.
            if (queue_.empty()) return;
            // With 300 jobs waiting, this transaction takes 256 and the next one starts with the
            // other 44.
            while (!queue_.empty() && batch.size() < kMostWritesPerTransaction) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runBatch(batch);
        // Comes after the futures are settled, so the callers just served do not wait for a
        // checkpoint.
        keepWalSmall();
    }
}

void SingleWriter::runBatch(std::deque<Job>& batch) {
    std::exception_ptr commitFailure;
    try {
        WriteTransaction transaction(connection_);
        for (auto& job : batch) {
            connection_.exec("SAVEPOINT job");
            try {
                job.work(connection_);
                connection_.exec("RELEASE job");
            } catch (...) {
                job.failure = std::current_exception();
                // ROLLBACK TO undoes the job's changes but leaves the savepoint open, so RELEASE
                // has to follow.
                connection_.exec("ROLLBACK TO job");
                connection_.exec("RELEASE job");
            }
        }
        transaction.commit();
    } catch (const StoreUnavailable& error) {
        commitFailure = std::make_exception_ptr(StoreUnavailable(std::string("write failed: ") + error.what()));
    } catch (const std::exception& error) {
        commitFailure = std::make_exception_ptr(StoreError(std::string("write failed: ") + error.what()));
    }
    for (auto& job : batch) {
        // A job that threw keeps its own exception; the others get the reason the transaction
        // failed.
        if (commitFailure && !job.failure) job.failure = commitFailure;
        if (job.failure)
            job.done.set_exception(job.failure);
        else
            job.done.set_value();
    }
}

void SingleWriter::keepWalSmall() {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(walPath_, ignored);
    if (ignored || size < kWalTruncateBytes) return;
    // Waits (up to the busy timeout) for readers of older pages to finish; if they do not, the
    // next batch tries again.
    sqlite3_wal_checkpoint_v2(connection_.db(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace service::sqlite
