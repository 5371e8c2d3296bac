#include "core/kernel/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

namespace zem {

// ---------------------------------------------------------------- console

void StdConsole::write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool StdConsole::readLine(std::string& answer) {
  std::fflush(stdout);
  answer.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    answer.push_back(static_cast<char>(c));
  }
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return any;
}

void StdConsole::flush() { std::fflush(stdout); }

bool ScriptConsole::readLine(std::string& answer) {
  if (next_ >= answers_.size()) {
    answer.clear();
    return false;
  }
  answer = answers_[next_++];
  return true;
}

// ---------------------------------------------------------------- process

std::string exePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return {};
  buf[n] = '\0';
  char real[PATH_MAX + 1];
  if (::realpath(buf, real)) return real;
  return std::string(buf, static_cast<std::size_t>(n));
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dirExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---------------------------------------------------------------- clock

DateTime now() {
  DateTime d{};
  if (const char* fixed = std::getenv("ZEMLOT_CLOCK")) {
    if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second) == 6)
      return d;
    d = DateTime{};
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  return d;
}

// ---------------------------------------------------------------- TextIn

namespace {
constexpr std::size_t kInBuf = 1 << 16;
constexpr std::size_t kOutBuf = 1 << 16;
}  // namespace

bool TextIn::open(const std::string& path) {
  close();
  if (dirExists(path)) return false;
  fp_ = std::fopen(path.c_str(), "rb");
  if (!fp_) return false;
  buf_.resize(kInBuf);
  bufStart_ = 0;
  pos_ = len_ = 0;
  lineNo_ = 0;
  eof_ = false;
  return true;
}

void TextIn::close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
}

bool TextIn::fill() {
  if (eof_ || !fp_) return false;
  bufStart_ += static_cast<std::int64_t>(len_);
  pos_ = 0;
  len_ = std::fread(buf_.data(), 1, buf_.size(), fp_);
  if (len_ == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

void TextIn::seek(std::int64_t offset) {
  if (offset >= bufStart_ && offset <= bufStart_ + static_cast<std::int64_t>(len_)) {
    pos_ = static_cast<std::size_t>(offset - bufStart_);
    return;
  }
  std::fseek(fp_, static_cast<long>(offset), SEEK_SET);
  bufStart_ = offset;
  pos_ = len_ = 0;
  eof_ = false;
}

int TextIn::readLine(char* dst, int cap) {
  if (!fp_) return -1;
  if (pos_ >= len_ && !fill()) return -1;
  ring_[lineNo_ % kBackLines] = bufStart_ + static_cast<std::int64_t>(pos_);
  ++lineNo_;
  int n = 0;
  for (;;) {
    if (pos_ >= len_ && !fill()) break;
    char c = buf_[pos_++];
    if (c == '\n') break;
    if (n < cap) dst[n] = c;
    ++n;
  }
  if (n > cap) n = cap;
  // A CR in front of the line end belongs to the line end.
  if (n > 0 && dst[n - 1] == '\r') --n;
  return n;
}

bool TextIn::readLine(std::string& line) {
  line.clear();
  if (!fp_) return false;
  if (pos_ >= len_ && !fill()) return false;
  ring_[lineNo_ % kBackLines] = bufStart_ + static_cast<std::int64_t>(pos_);
  ++lineNo_;
  for (;;) {
    if (pos_ >= len_ && !fill()) break;
    char c = buf_[pos_++];
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void TextIn::rewind() {
  if (!fp_) return;
  seek(0);
  lineNo_ = 0;
}

bool TextIn::backspace(int n) {
  if (!fp_ || n < 0 || n > lineNo_ || n > kBackLines) return false;
  if (n == 0) return true;
  lineNo_ -= n;
  seek(ring_[lineNo_ % kBackLines]);
  return true;
}

// ---------------------------------------------------------------- TextOut

bool TextOut::open(const std::string& path) {
  close();
  fp_ = std::fopen(path.c_str(), "wb");
  if (!fp_) return false;
  buf_.resize(kOutBuf);
  std::setvbuf(fp_, buf_.data(), _IOFBF, buf_.size());
  return true;
}

void TextOut::close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
}

void TextOut::write(std::string_view text) {
  if (fp_) std::fwrite(text.data(), 1, text.size(), fp_);
}

void TextOut::flush() {
  if (fp_) std::fflush(fp_);
}

}  // namespace zem
