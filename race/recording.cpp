/*
 * Turns a car's drive into samples, keeps them as comma-separated text and moves a car along them
 * again. Recorder yields the samples tick by tick, RecordingFile writes samples to disk, and the
 * load and parse functions bring the text back as a Recording, which Replay steps through.
 * Recorder tracks the place a replay would have reached and measures each move from there, so it
 * and Replay must keep the same tick pattern and the same arithmetic, or the replayed car drifts
 * off the recorded path.
 */
#include "race/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace race {

namespace {

constexpr std::string_view kEndMarker = "/";
constexpr std::size_t kMaxValueLength = 24;  // "-1234567.89" is far longer than any value written

// The one move both the writer's bookkeeping and the replay make, so that they agree to the bit:
// a share (1 or 1/3) of a sample's displacement.
void stepAlong(Vec2& at, const Sample& sample, int parts) {
    // A sample holds the old place minus the new one, so subtracting it moves the car on: from x
    // 10, a dx of -2 leads to 12.
    at.x = at.x - sample.dx / parts;
    at.y = at.y - sample.dy / parts;
}

// A measured value exactly as a reader will get it back from the file.
double asWritten(double value) { return *parseRecordingValue(recordingValue(value)); }

// A value of the file as a reason quotes it: its first bytes, each one that is not printable
// ASCII written as \xNN, so that the reason is plain text whatever the file holds.
std::string shown(std::string_view value) {
    constexpr std::size_t kShown = 16;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : value.substr(0, kShown)) {
        // Where char is signed, bytes from 0x80 up would be negative and the shift below would
        // index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    if (value.size() > kShown) text += "...";
    return "\"" + text + "\"";
}

// Takes an optional minus, digits, and optionally a point with digits after it. "+1", ".5", "5.",
// "1e3", "nan" and the empty text are refused, though from_chars would take some of them.
bool isDecimalText(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > from;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

}  // namespace

// With 51 one-tick samples and three ticks for each later one, the sample ticks are 1 to 51, then
// 54, 57 and so on.
bool isSampleTick(int tick) {
    if (tick < 1) return false;
    return tick <= kOneTickSamples || (tick - kOneTickSamples) % kTicksPerLateSample == 0;
}

// Cuts downwards, not towards zero: 0.125 becomes 0.12 but -0.125 becomes -0.13.
double cutToHundredths(double value) {
    if (!std::isfinite(value)) return 0;  // never write what no reader takes
    // Adding 0 turns -0 into 0, so that a car standing still writes "0".
    return std::floor(value * 100) / 100 + 0.0;
}

// Fourteen significant digits hide the binary tail of a cut value and leave no trailing zeros, so
// 0.07 is written as "0.07" and 5 as "5".
std::string valueText(double cut) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14g", cut + 0.0);
    return text;
}

std::string recordingValue(double value) { return valueText(cutToHundredths(value)); }

std::optional<double> parseRecordingValue(std::string_view text) {
    if (text.size() > kMaxValueLength || !isDecimalText(text)) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Each value brings its own comma, so the marker ends up as a field of its own: one sample gives
// "1.5,0,-90,/", no samples give "/".
std::string recordingText(const Recording& recording) {
    std::string text;
    for (const Sample& s : recording.samples) {
        for (double value : {s.dx, s.dy, s.heading}) {
            text += valueText(value);
            text += ',';
        }
    }
    text += kEndMarker;
    return text;
}

// Nothing is returned unless every value passes; otherwise `error` holds the first reason found.
// The end marker alone is a valid recording without samples.
std::optional<Recording> parseRecording(const std::vector<std::string>& values, std::string& error) {
    if (values.empty() || values.back() != kEndMarker) {
        error = "the recording is cut short: it does not end with the end marker \"/\"";
        return std::nullopt;
    }
    std::size_t bytes = 0;
    for (const std::string& value : values) {
        // Counts a comma for every value, but the last one has none in the text, hence the one
        // byte more allowed in the check below.
        bytes += value.size() + 1;
        if (bytes > kMaxRecordingBytes + 1) {
            error = "the recording is larger than " + std::to_string(kMaxRecordingBytes / 1024) + " KiB";
            return std::nullopt;
        }
    }
    const std::size_t count = values.size() - 1;
    if (count % 3 != 0) {
        error = "the recording breaks off inside a sample: " + std::to_string(count) +
                " values before the end marker, where every sample has three";
        return std::nullopt;
    }
    Recording recording;
    recording.samples.reserve(count / 3);
    for (std::size_t i = 0; i < count; i += 3) {
        double sample[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string& text = values[i + k];
            auto value = parseRecordingValue(text);
            const std::string where = "value " + std::to_string(i + k + 1) + " " + shown(text);
            if (!value) {
                error = where + " is not a decimal number";
                return std::nullopt;
            }
            const double limit = k < 2 ? kMaxDisplacement : kMaxHeading;
            if (std::fabs(*value) > limit) {
                error = where + (k < 2 ? " is a move no car makes" : " is not a heading a car can have");
                return std::nullopt;
            }
            sample[k] = *value;
        }
        recording.samples.push_back({sample[0], sample[1], sample[2]});
    }
    return recording;
}

// The size is checked before splitting, so an oversized text costs no list of strings. An empty
// text, or a comma after the marker, leaves an empty last value and is refused as cut short.
std::optional<Recording> parseRecordingText(std::string_view text, std::string& error) {
    if (text.size() > kMaxRecordingBytes) {
        error = "the recording is larger than " + std::to_string(kMaxRecordingBytes / 1024) + " KiB";
        return std::nullopt;
    }
    std::vector<std::string> values;
    std::size_t from = 0;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', from)) {
        values.emplace_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    values.emplace_back(text.substr(from));
    return parseRecording(values, error);
}

std::optional<Recording> loadRecording(const std::filesystem::path& file, std::string& error) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(file, failure);
    if (failure) {
        error = "cannot read " + file.string() + ": " + failure.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so a huge file is never read into memory.
    if (size > kMaxRecordingBytes) {
        error = "the recording is larger than " + std::to_string(kMaxRecordingBytes / 1024) + " KiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails too when the file has become shorter since its size was taken.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return parseRecordingText(text, error);
}

Recorder::Recorder(Vec2 start) : replayed_(start) {}

std::optional<Sample> Recorder::tick(Vec2 position, double heading) {
    ++ticks_;
    if (!isSampleTick(ticks_)) return std::nullopt;
    // Measured from the replayed place, not from the car's last true one, so that cutting errors
    // do not add up. A car creeping from x 0 by 0.004 a tick gives dx -0.01, then 0, then -0.01,
    // and the replay stays within about a hundredth of it.
    const Sample sample{asWritten(replayed_.x - position.x), asWritten(replayed_.y - position.y), asWritten(heading)};
    if (ticks_ <= kOneTickSamples) {
        stepAlong(replayed_, sample, 1);
    } else {
        // Three thirds may differ from one whole step in the last bits, and Replay takes the
        // thirds.
        for (int part = 0; part < kTicksPerLateSample; ++part) stepAlong(replayed_, sample, kTicksPerLateSample);
    }
    return sample;
}

Replay::Replay(Recording recording, Vec2 start, double heading)
    : recording_(std::move(recording)), at_(start), heading_(heading) {}

// Call once per racing tick, as with Recorder::tick. When the samples run out, the car keeps its
// last place and heading.
void Replay::tick() {
    ++count_;
    const auto& samples = recording_.samples;
    if (count_ <= kOneTickSamples) {
        if (next_ < samples.size()) {
            const Sample& sample = samples[next_++];
            stepAlong(at_, sample, 1);
            heading_ = sample.heading;
        }
        return;
    }
    // True on ticks 52, 55, 58 and so on. The sample recorded on tick 54 is thus spread over ticks
    // 52, 53 and 54, and the car arrives on the tick it was measured.
    if ((count_ - kOneTickSamples - 1) % kTicksPerLateSample == 0) {
        current_.reset();
        if (next_ < samples.size()) current_ = samples[next_++];
    }
    if (current_) {
        stepAlong(at_, *current_, kTicksPerLateSample);
        heading_ = current_->heading;
    }
}

// Written beside the recording and renamed over it when finished, so the last complete recording
// stays until a new one is; neither name is followed if it is a symbolic link.
RecordingFile::RecordingFile(const std::filesystem::path& file) : path_(file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The open folder anchors every later step, so the check, the rename and the removal act in
    // the same folder even if its path is renamed meanwhile.
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        fail("cannot create " + file.string());
        return;
    }
    const std::string part = partName();
    if (isLink(part)) {
        fail(file.string() + ".part is a symbolic link");
        return;
    }
    // O_TRUNC drops what an interrupted run left behind, and O_NOFOLLOW makes the open fail if a
    // link has taken the name since the check above.
    const int fd = ::openat(folder_, part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    out_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!out_) {
        // fdopen owns the descriptor only when it succeeds; otherwise it has to be closed here.
        if (fd >= 0) ::close(fd);
        fail("cannot create " + file.string());
    }
}

// An unfinished recording is completed here. The folder is closed last because finish() still
// renames or removes through it.
RecordingFile::~RecordingFile() {
    finish();
    if (folder_ >= 0) ::close(folder_);
}

std::string RecordingFile::partName() const { return path_.filename().string() + ".part"; }

bool RecordingFile::isLink(const std::string& name) const {
    struct stat about {};
    // A name that cannot be looked up, such as one that does not exist yet, counts as no link.
    if (::fstatat(folder_, name.c_str(), &about, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(about.st_mode)) return false;
    std::fprintf(stderr, "cindertrack: %s/%s is a symbolic link; the game does not write through it and leaves it alone\n",
                 path_.parent_path().string().c_str(), name.c_str());
    return true;
}

void RecordingFile::fail(const std::string& why) {
    // Keeps the first reason, as later failures often only follow from it.
    if (error_.empty()) error_ = why;
}

void RecordingFile::append(const Sample& sample) {
    if (finished_ || !ok()) return;
    std::string text;
    for (double value : {sample.dx, sample.dy, sample.heading}) text += valueText(value) + ',';
    ++samples_;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) fail("cannot write " + path_.string());
}

// Only the first call acts. The new recording takes the real name after its marker is written and
// its data is on disk, so that name never holds half a recording.
void RecordingFile::finish() {
    if (finished_) return;
    finished_ = true;
    if (!out_) return;
    // After an earlier error the chain stops at ok() and no marker is written. fflush must come
    // before fsync, which cannot see what stdio still buffers.
    const bool written = ok() && std::fwrite(kEndMarker.data(), 1, kEndMarker.size(), out_) == kEndMarker.size() &&
                         std::fflush(out_) == 0 && ::fsync(::fileno(out_)) == 0;
    // Closes even after a failed write, and counts a failure to close as a failed write.
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    const std::string part = partName();
    if (!written || !closed) fail("cannot write " + path_.string());
    else if (isLink(path_.filename().string())) fail(path_.string() + " is a symbolic link");
    else if (::renameat(folder_, part.c_str(), folder_, path_.filename().c_str()) != 0) fail("cannot write " + path_.string());
    // On failure only the partial file goes; a recording already under the real name stays as it
    // was.
    if (!ok()) {
        ::unlinkat(folder_, part.c_str(), 0);
        return;
    }
    ::fsync(folder_);
}

}  // namespace race
