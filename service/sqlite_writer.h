#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "service/sqlite_connection.h"

namespace service::sqlite {

// The one connection that writes to the database, on a thread of its own. Requests hand it their
// writes and wait; it runs whatever has queued up in one transaction, each write in a savepoint of
// its own, so a write that fails leaves the others standing and one disk flush serves them all.
// Since nothing else writes, no request ever finds the database locked by another.
class SingleWriter {
public:
    explicit SingleWriter(const std::string& path);
    ~SingleWriter();  // finishes the queued writes first
    SingleWriter(const SingleWriter&) = delete;
    SingleWriter& operator=(const SingleWriter&) = delete;

    // Runs `work` on the writer's connection inside the next transaction and returns what it
    // returned once that transaction is committed; rethrows what it threw, or a StoreError when
    // the commit failed.
    template <class Work>
    std::invoke_result_t<Work, Connection&> run(Work work) {
        using Result = std::invoke_result_t<Work, Connection&>;
        if constexpr (std::is_void_v<Result>) {
            submit([&](Connection& connection) { work(connection); }).get();
        } else {
            std::optional<Result> result;
            submit([&](Connection& connection) { result.emplace(work(connection)); }).get();
            return std::move(*result);
        }
    }

private:
    struct Job {
        std::function<void(Connection&)> work;
        std::promise<void> done;
        std::exception_ptr failure;
    };

    std::future<void> submit(std::function<void(Connection&)> work);
    void loop();
    void runBatch(std::deque<Job>& batch);
    void keepWalSmall();

    Connection connection_;
    std::string walPath_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace service::sqlite
