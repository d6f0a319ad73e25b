/*
 * Parses an RFC 3339 timestamp into its fields and formats one for display. parse_rfc3339 drives a
 * Reader through the date, 'T', the time, an optional fraction and the UTC offset in a fixed
 * order. Every Reader call does nothing once an error is stored, so the steps run unconditionally
 * and only the first failure is reported at the end. format_update_date writes the fields back
 * out, keeping the offset as given.
 */
#include "shell/sets/updater/rfc3339.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tv::updater {
namespace {

// Reads the text front to back; the first failure is kept and every later read fails too.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Reads exactly count digits. A short text or a non-digit stores an error and returns 0, leaving
  // pos_ where it was.
  int digits(std::size_t count, const char* component) {
    if (error_) return 0;
    if (pos_ + count > text_.size())
      return fail(std::string("the ") + component + " component is missing");
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9')
        return fail(std::string("the ") + component + " component must be digits");
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return value;
  }

  // The range check is skipped when digits already failed, so the earlier message is the one kept.
  int ranged_digits(std::size_t count, const char* component, int low, int high) {
    const int value = digits(count, component);
    if (!error_ && (value < low || value > high))
      return fail(std::string("the ") + component + " component is out of range");
    return value;
  }

  void literal(char expected, const char* after) {
    if (error_) return;
    if (pos_ >= text_.size() || text_[pos_] != expected) {
      fail(std::string("expected '") + expected + "' after the " + after);
      return;
    }
    ++pos_;
  }

  // A mismatch is not an error here, unlike in literal; callers use it to test for optional or
  // alternative characters.
  bool take(char c) {
    if (error_ || pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool at_digit() const {
    return !error_ && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9';
  }
  bool at_end() const { return pos_ == text_.size(); }

  // Returns 0 so the digit readers can return fail(...) directly.
  int fail(std::string reason) {
    if (!error_) error_ = std::move(reason);
    return 0;
  }
  const std::optional<std::string>& error() const { return error_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::optional<std::string> error_;
};

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Returns 31 for an out-of-range month. That case only arises after the month read has already
// failed, and then the day read does nothing.
int days_in_month(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 31;
  return m == 2 && is_leap_year(y) ? 29 : days[m - 1];
}

}  // namespace

shell::Result<Rfc3339Time> parse_rfc3339(std::string_view text) {
  Reader r(text);
  Rfc3339Time t;
  t.year = r.digits(4, "year");
  r.literal('-', "year");
  t.month = r.ranged_digits(2, "month", 1, 12);
  r.literal('-', "month");
  // The day bound depends on the year and month just read: 2024-02-29 passes, while 2023-02-29 and
  // 2100-02-29 fail.
  t.day = r.ranged_digits(2, "day", 1, days_in_month(t.year, t.month));
  if (!r.error() && !r.take('T') && !r.take('t'))
    r.fail("expected 'T' between the date and the time");
  t.hour = r.ranged_digits(2, "hour", 0, 23);
  r.literal(':', "hour");
  t.minute = r.ranged_digits(2, "minute", 0, 59);
  r.literal(':', "minute");
  t.second = r.ranged_digits(2, "second", 0, 60);  // 60 is a leap second
  // Each fractional digit is weighted by a falling power of ten, so ".123" gives 100000000 +
  // 20000000 + 3000000 = 123000000. After nine digits scale reaches 0, so any further digits add
  // nothing.
  if (r.take('.')) {
    if (!r.at_digit()) r.fail("the fraction of a second must have at least one digit");
    std::uint32_t scale = 100000000;
    while (r.at_digit()) {
      const int d = r.digits(1, "fraction of a second");
      t.nanosecond +=
          static_cast<std::uint32_t>(d) * scale;  // digits beyond nanoseconds are dropped
      scale /= 10;
    }
  }
  if (r.take('Z') || r.take('z')) {
    t.offset_seconds = 0;
  } else {
    // A missing sign leaves sign at 0 with an error already stored, so the offset reads below do
    // nothing.
    int sign = 0;
    if (r.take('+'))
      sign = 1;
    else if (r.take('-'))
      sign = -1;
    else
      r.fail("the UTC offset is missing");
    const int oh = r.ranged_digits(2, "offset hour", 0, 23);
    r.literal(':', "offset hour");
    const int om = r.ranged_digits(2, "offset minute", 0, 59);
    t.offset_seconds = sign * (oh * 3600 + om * 60);
  }
  if (!r.error() && !r.at_end()) r.fail("unexpected characters after the UTC offset");
  if (r.error()) return std::unexpected(*r.error());
  return t;
}

// Trailing zeros of the nine-digit fraction are cut, but one digit always stays: 0 prints ".0" and
// 500000000 prints ".5". The offset prints as signed hours, minutes and seconds, so -19800 becomes
// "-05:30:00" and a zero offset prints with '+'.
std::string format_update_date(const Rfc3339Time& t) {
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09u", static_cast<unsigned>(t.nanosecond));
  std::string frac(fraction);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  const int off = std::abs(t.offset_seconds);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, frac.c_str(), t.offset_seconds < 0 ? '-' : '+',
                off / 3600, (off / 60) % 60, off % 60);
  return buf;
}

}  // namespace tv::updater
