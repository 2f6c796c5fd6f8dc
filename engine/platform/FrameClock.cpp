/*
 * Holds wall time and steady time still within one journal step, and passes both through the
 * journal. Outside a replay, FrameClock::UtcNow and FrameSteadySeconds read their real source at
 * the first call in a new step and note the value only when its whole second has changed. During a
 * replay they return the stored value, which the handlers in kClock and kSteady set from recorded
 * fields.
 */
#include "engine/platform/FrameClock.h"

#include <cmath>
#include <cstdio>

#include "engine/record/Journal.h"

namespace engine {
namespace {

// The FrameClock constructed last. It is not owned, and an earlier one does not come back when it
// is destroyed.
FrameClock* current = nullptr;

struct Steady {
    std::optional<double> origin;
    double seconds = 0;
    uint64_t step = 0;
};

Steady& S() {
    static Steady steady;
    return steady;
}

void SetSteady(double seconds) {
    S().seconds = seconds;
    journal::Note("steady", {journal::FormatInt(int64_t(seconds))});
}

const journal::Kind kClock(
    "clock", "t",
    [](const journal::Fields& f) {
        // The dereference relies on the check function below having accepted the field. Without a
        // current clock the entry has no effect.
        if (current) current->Set(*ParseRecordTime(f[0]));
    },
    [](const journal::Fields& f) { return ParseRecordTime(f[0]).has_value(); });

// A replay's steady seconds; the live count goes on from the last of them once it hands over.
const journal::Kind kSteady(
    "steady", "i",
    [](const journal::Fields& f) {
        const double seconds = double(*journal::ParseInt(f[0]));
        SetFrameSteadySeconds(seconds);
        // SetFrameSteadySeconds does not tell the journal, so the value is noted here.
        SetSteady(seconds);
    },
    [](const journal::Fields& f) { return *journal::ParseInt(f[0]) >= 0; });

}  // namespace

FrameClock::FrameClock(Clock& source) : source_(source) {
    now_ = source_.UtcNow();
    now_.millisecond = 0;
    step_ = journal::CurrentStep();
    current = this;
}

FrameClock::~FrameClock() {
    // Destroying an older clock must not clear a newer one.
    if (current == this) current = nullptr;
}

FrameClock* FrameClock::Current() {
    return current;
}

DateTime FrameClock::UtcNow() const {
    const uint64_t step = journal::CurrentStep();
    if (step != step_ && !journal::Replaying()) {
        // Stored before the source is read, so later calls in this step return now_ unchanged.
        step_ = step;
        DateTime now = source_.UtcNow();
        now.millisecond = 0;
        if (now != now_) Set(now);
    }
    return now_;
}

void FrameClock::Set(const DateTime& time) const {
    // step_ is left alone: outside a replay, the first read in a new step takes the source's time
    // again.
    now_ = time;
    now_.millisecond = 0;
    journal::Note(kClock.name(), {FormatRecordTime(now_)});
}

double FrameSteadySeconds() {
    Steady& s = S();
    const uint64_t step = journal::CurrentStep();
    if (step != s.step && !journal::Replaying()) {
        s.step = step;
        const double now = SteadySeconds();
        if (!s.origin) s.origin = now;
        const double whole = std::floor(now - *s.origin);
        if (whole != s.seconds) SetSteady(whole);
    }
    return s.seconds;
}

void SetFrameSteadySeconds(double seconds) {
    Steady& s = S();
    // Places the origin in the past so that counting goes on from seconds. With 90 set at steady
    // time 1000 the origin is 910, and at 1005.4 FrameSteadySeconds gives 95.
    s.origin = SteadySeconds() - seconds;
    s.step = journal::CurrentStep();
    s.seconds = seconds;
}

std::string FormatRecordTime(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::optional<DateTime> ParseRecordTime(std::string_view text) {
    // The length is tested first, which keeps the fixed positions below in range.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    auto number = [&](size_t at, size_t digits, int& out) {
        out = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime t;
    if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day) ||
        !number(11, 2, t.hour) || !number(14, 2, t.minute) || !number(17, 2, t.second))
        return std::nullopt;
    // Digits alone do not make a date: month 13 or year 0000 gets this far and is refused here.
    if (!IsValid(t)) return std::nullopt;
    return t;
}

}  // namespace engine
