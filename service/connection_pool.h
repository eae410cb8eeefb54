/*
 * Lends connections to threads and takes them back when the lease ends. acquireUntil hands out an
 * idle connection, opens a new one while the count is below the capacity, or waits; the Lease's
 * destructor returns the connection through giveBack, which wakes one waiter. The mutex guards the
 * idle list and the count, which covers idle and lent connections alike. The pool must outlive its
 * leases, since each holds a plain pointer to it.
 */
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace service {

// Up to `capacity` database connections, opened when first needed and shared by the request
// threads: each request borrows one for as long as it runs.
template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(size_t capacity, Factory open) : capacity_(capacity < 1 ? 1 : capacity), open_(std::move(open)) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        // The moved-from lease loses its pool, so only one of the two destructors gives the
        // connection back.
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->giveBack(std::move(connection_));
        }
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        // The connection is broken: close it instead of handing it to the next request.
        void discard() { connection_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    // Without a deadline the wait ends only when a connection or a slot is free, so the optional
    // holds a lease here.
    Lease acquire() { return *acquireUntil(std::nullopt); }

    // Nothing when no connection came free by the deadline.
    std::optional<Lease> acquireUntil(std::optional<std::chrono::steady_clock::time_point> deadline) {
        {
            std::unique_lock lock(mutex_);
            auto available = [&] { return !idle_.empty() || open_count_ < capacity_; };
            if (!deadline)
                ready_.wait(lock, available);
            else if (!ready_.wait_until(lock, *deadline, available))
                return std::nullopt;
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(connection));
            }
            // The slot is counted before the lock is released, so a slow opening does not block
            // other threads, and they cannot exceed the capacity meanwhile.
            ++open_count_;
        }
        try {
            return Lease(*this, open_());
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
    }

private:
    void giveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            // Null comes from a discarded lease or a failed opening; lowering the count lets a
            // waiter open a new connection.
            if (connection)
                idle_.push_back(std::move(connection));
            else
                --open_count_;
        }
        ready_.notify_one();
    }

    const size_t capacity_;
    Factory open_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t open_count_ = 0;
};

}  // namespace service
