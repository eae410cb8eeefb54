/*
 * Gives online tests a started game and two kinds of service to aim it at: a local port where
 * nothing listens, and an HTTP server that replies from queues. A test queues answers under a
 * script name such as "getraces.php", points the game at the server, opens a screen and steps
 * frames until a condition holds. The server's handler takes the oldest answer for that script and
 * records what was asked, which the test then reads back. Handler and test share the queues and
 * records under one mutex. An answer has to be queued before the request it is meant for, because
 * an empty queue yields a 500.
 */
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/busy_indicator.h"
#include "engine/text_field.h"
#include "tests/menus/menu_fixture.h"
#include "tests/online/fake_server.h"

// An address where nothing listens: a port the system just handed out and took back.
inline std::string unreachableUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    // Replaces the 0 with the port actually chosen. It has to be read before close, while the
    // socket still holds it.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// A race service stand-in: each endpoint answers from a queue the test fills (status 200 unless
// given), and every request body is kept in order.
class ScriptedService {
public:
    struct Answer {
        std::string body;
        int status = 200;
    };
    // The key is the bare script name captured by the routes below, without the directory. Several
    // answers for one endpoint are used up in the order they were added.
    void answer(const std::string& endpoint, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[endpoint].push_back({std::move(body), status});
    }
    // Returns a copy made under the lock, so the test can go through it while the server goes on
    // recording. An endpoint never asked gives an empty list.
    std::vector<std::string> requests(const std::string& endpoint) {
        std::lock_guard lock(mutex_);
        return requests_[endpoint];
    }
    // The account token header of each request, "(none)" where it had none.
    std::vector<std::string> tokens(const std::string& endpoint) {
        std::lock_guard lock(mutex_);
        return tokens_[endpoint];
    }
    std::string url() const { return server_.url(); }

private:
    // Records the request before looking for an answer, so requests that end in a 500 are counted
    // too.
    void serve(const std::string& endpoint, const httplib::Request& http, const std::string& request,
               httplib::Response& response) {
        std::lock_guard lock(mutex_);
        requests_[endpoint].push_back(request);
        tokens_[endpoint].push_back(http.has_header("X-Account-Token") ? http.get_header_value("X-Account-Token") : "(none)");
        auto& queue = answers_[endpoint];
        if (queue.empty()) {
            response.status = 500;
            return;
        }
        response.status = queue.front().status;
        response.set_content(queue.front().body, "text/plain");
        queue.pop_front();
    }

    std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> answers_;
    std::map<std::string, std::vector<std::string>> requests_;
    std::map<std::string, std::vector<std::string>> tokens_;
    // Declared last, so it is constructed after the mutex and maps its handlers use and destroyed
    // before them.
    FakeServer server_{[this](httplib::Server& s) {
        s.Post(R"(/cindertrack2/(\w+\.php))", [this](const httplib::Request& q, httplib::Response& r) {
            serve(q.matches[1], q, q.body, r);
        });
        s.Get(R"(/cindertrack2/(\w+\.php))", [this](const httplib::Request& q, httplib::Response& r) {
            // A GET has no body to keep, so its RaceID stands in: a download of race 12 is
            // recorded as "12".
            serve(q.matches[1], q, q.get_param_value("RaceID"), r);
        });
    }};
};

// A started game whose online screens talk to the address the test gives.
class OnlineFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIn({"game2"});
        game->config.tempDir = dir.path() / "temp";
    }
    void pointAt(const std::string& serviceUrl) { game->config.serviceUrl = serviceUrl; }

    // Steps frames until `done` holds, at most `ticks` of them.
    bool runUntil(const std::function<bool()>& done, int ticks = 300) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The check after the loop covers the last step.
        for (int i = 0; i < ticks; ++i) {
            if (done()) return true;
            rt->step();
        }
        return done();
    }
    // Waits for the scene and its cross-fade.
    bool reach(const std::string& scene) {
        bool reached = runUntil([&] { return shown() == scene; });
        settle();
        return reached;
    }
    // The end of the busy indicator counts as the answer. One more frame is stepped before the
    // test looks at the screen.
    bool waitForAnswer() {
        bool answered = runUntil([&] { return !engine::busyShown(*rt); });
        rt->step();
        return answered;
    }
    std::string shown() const { return scenes->currentName(); }

    // The first text field of the current scene in drawing-tree order, or null when the scene has
    // none.
    std::shared_ptr<engine::TextField> field() const {
        auto found = fields(*scenes->current()->view());
        return found.empty() ? nullptr : found.front();
    }
    // Every text field anywhere on the stage.
    std::vector<std::shared_ptr<engine::TextField>> fieldsOnStage() const { return fields(rt->stage()); }

    // Reads the value from a reopened box and turns it into text whatever its type: a missing key
    // gives "(none)", a number loses its fraction (3.0 gives "3"), and a flag gives "true" or
    // "false".
    std::string box(const std::string& key) const {
        auto value = reopened()->retrieve(key);
        if (!value) return "(none)";
        if (auto* text = std::get_if<std::string>(&*value)) return *text;
        if (auto* number = std::get_if<double>(&*value)) return std::to_string(static_cast<long long>(*number));
        return std::get<bool>(*value) ? "true" : "false";
    }

private:
    // Walks the tree depth first. A text field is collected and not searched further, while other
    // groups are descended into, so fields come out in child order.
    static std::vector<std::shared_ptr<engine::TextField>> fields(const engine::Group& group) {
        std::vector<std::shared_ptr<engine::TextField>> found;
        for (auto& child : group.children()) {
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(child)) found.push_back(field);
            else if (auto inner = std::dynamic_pointer_cast<engine::Group>(child))
                for (auto& f : fields(*inner)) found.push_back(f);
        }
        return found;
    }
};
