#include "shell/sets/updater/rfc3339.hpp"

#include <cstdio>
#include <cstdlib>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  int digits(std::size_t count, const char* component) {
    if (pos_ + count > text_.size())
      throw UpdaterError(std::string("the ") + component + " component is missing");
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      char c = text_[pos_ + i];
      if (c < '0' || c > '9')
        throw UpdaterError(std::string("the ") + component + " component must be digits");
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return value;
  }

  void literal(char expected, const char* after) {
    if (pos_ >= text_.size() || text_[pos_] != expected)
      throw UpdaterError(std::string("expected '") + expected + "' after the " + after);
    ++pos_;
  }

  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool atDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
  bool atEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

void requireRange(int value, int low, int high, const char* component) {
  if (value < low || value > high)
    throw UpdaterError(std::string("the ") + component + " component is out of range");
}

}  // namespace

Rfc3339Time Rfc3339Time::parse(std::string_view text) {
  Reader r(text);
  Rfc3339Time t;
  t.year = r.digits(4, "year");
  r.literal('-', "year");
  t.month = r.digits(2, "month");
  requireRange(t.month, 1, 12, "month");
  r.literal('-', "month");
  t.day = r.digits(2, "day");
  requireRange(t.day, 1, daysInMonth(t.year, t.month), "day");
  if (!r.take('T') && !r.take('t'))
    throw UpdaterError("expected 'T' between the date and the time");
  t.hour = r.digits(2, "hour");
  requireRange(t.hour, 0, 23, "hour");
  r.literal(':', "hour");
  t.minute = r.digits(2, "minute");
  requireRange(t.minute, 0, 59, "minute");
  r.literal(':', "minute");
  t.second = r.digits(2, "second");
  requireRange(t.second, 0, 60, "second");  // 60 is a leap second
  if (r.take('.')) {
    if (!r.atDigit()) throw UpdaterError("the fraction of a second must have at least one digit");
    std::uint32_t scale = 100000000;
    while (r.atDigit()) {
      int d = r.digits(1, "fraction of a second");
      t.nanosecond +=
          static_cast<std::uint32_t>(d) * scale;  // digits beyond nanoseconds are dropped
      scale /= 10;
    }
  }
  if (r.take('Z') || r.take('z')) {
    t.offsetSeconds = 0;
  } else {
    int sign = 0;
    if (r.take('+'))
      sign = 1;
    else if (r.take('-'))
      sign = -1;
    else
      throw UpdaterError("the UTC offset is missing");
    int oh = r.digits(2, "offset hour");
    requireRange(oh, 0, 23, "offset hour");
    r.literal(':', "offset hour");
    int om = r.digits(2, "offset minute");
    requireRange(om, 0, 59, "offset minute");
    t.offsetSeconds = sign * (oh * 3600 + om * 60);
  }
  if (!r.atEnd()) throw UpdaterError("unexpected characters after the UTC offset");
  return t;
}

std::string formatUpdateDate(const Rfc3339Time& t) {
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09u", static_cast<unsigned>(t.nanosecond));
  std::string frac(fraction);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  int off = std::abs(t.offsetSeconds);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, frac.c_str(), t.offsetSeconds < 0 ? '-' : '+',
                off / 3600, (off / 60) % 60, off % 60);
  return buf;
}

}  // namespace tv::updater
