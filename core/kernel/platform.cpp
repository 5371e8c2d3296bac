#include "core/kernel/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "core/kernel/ctrlchar.h"

namespace zem {

// ---------------------------------------------------------------- console

namespace {

bool awaitInput(int fd);
bool awaitOutput(int fd);

}  // namespace

// Written straight to the descriptor, so every line goes out as it is
// written, also into a pipe (a run that waits on its input, or that a
// second signal ends at once, has shown all it said); no piece larger than a
// pipe takes at once: a write that a stop signal interrupts, or that would
// wait after a stop, gives up instead of waiting on.
void StdConsole::write(std::string_view text) {
  while (!text.empty()) {
    if (!awaitOutput(STDOUT_FILENO)) return;
    const std::size_t piece = text.size() < PIPE_BUF ? text.size() : PIPE_BUF;
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a console that has gone takes nothing more
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {

// Standard input, read here and nowhere else: what came with the last read
// and has not been taken as an answer yet.
struct StdIn {
  char buf[4096];
  std::size_t pos = 0, len = 0;
  bool end = false;  // the input has ended (or failed): no read again
} gStdIn;

}  // namespace

bool StdConsole::readLine(std::string& answer) {
  answer.clear();
  StdIn& in = gStdIn;
  bool any = false;
  for (;;) {
    // A stop signal ends the console: no prompt waits on it, and none takes
    // an answer that was typed ahead.
    if (stopSignal()) {
      answer.clear();
      return false;
    }
    if (in.pos >= in.len) {
      if (in.end || !awaitInput(STDIN_FILENO)) break;
      const ssize_t n = ::read(STDIN_FILENO, in.buf, sizeof in.buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        in.end = true;
        break;
      }
      in.pos = 0;
      in.len = static_cast<std::size_t>(n);
    }
    const char c = in.buf[in.pos++];
    any = true;
    if (c == '\n') break;
    // An answer that runs on past the longest line ends the console.
    if (answer.size() >= static_cast<std::size_t>(kLongestLine)) {
      answer.clear();
      return false;
    }
    answer.push_back(c);
  }
  if (stopSignal()) {
    answer.clear();
    return false;
  }
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return any;
}

void StdConsole::flush() {}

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

std::size_t installFolderAt(std::string_view exe, std::span<const std::string_view> names, std::string_view& name) {
  // The folders of the path: the program's own name is none of them.
  const std::size_t sep = exe.find_last_of("/\\");
  const std::string_view folders = sep == std::string_view::npos ? std::string_view() : exe.substr(0, sep);
  std::size_t at = std::string_view::npos;
  for (std::string_view n : names) {
    const std::size_t k = folders.rfind(n);
    if (k != std::string_view::npos && (at == std::string_view::npos || k > at)) {
      at = k;
      name = n;
    }
  }
  return at;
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

namespace {

// Set by the handler, read by the program (and, in tests, by a reader on
// another thread): a lock-free atomic is safe in both.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onStopSignal(int sig) { gStopSignal.store(sig, std::memory_order_relaxed); }

// Holds the stop signals back; `old` gets the mask that lets them in again.
void holdStops(sigset_t& old) {
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : kStopSignals) sigaddset(&stops, sig);
  ::pthread_sigmask(SIG_BLOCK, &stops, &old);
}

// Waits until fd has something to read (or has ended). The stop signals are
// held back while the flag is looked at and let in only by the wait itself,
// so a signal that comes between the look and the wait ends the wait
// instead of being noticed only after the next input. False: a stop signal
// is waiting, and nothing should be read.
bool awaitInput(int fd) {
  sigset_t old;
  holdStops(old);
  bool ready = false;
  while (!ready && stopSignal() == 0) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLIN;
    // Any outcome but a signal lets the read go ahead (and report a fault).
    ready = ::ppoll(&p, 1, nullptr, &old) >= 0 || errno != EINTR;
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ready;
}

// Waits until fd takes a write, as awaitInput waits for a read. Once a
// stop signal has come it does not wait: true only when fd takes a write
// at once.
bool awaitOutput(int fd) {
  sigset_t old;
  holdStops(old);
  bool ready = false;
  for (;;) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLOUT;
    const timespec now{0, 0};
    const bool stopping = stopSignal() != 0;
    const int n = ::ppoll(&p, 1, stopping ? &now : nullptr, &old);
    if (n > 0) {
      ready = (p.revents & POLLOUT) != 0;
      break;
    }
    // A descriptor that poll cannot look at is written as it is.
    if (n < 0 && errno != EINTR) {
      ready = !stopping;
      break;
    }
    if (n == 0) break;  // stopping, and the console takes nothing now
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ready;
}

}  // namespace

void processStart() {
  // A closed descriptor 0, 1 or 2 would be taken by the next file opened,
  // and console text would land in it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // No SA_RESTART: a console read that the signal interrupts returns as the
  // end of input, so no prompt holds the stop up. SA_RESETHAND: a second
  // signal ends the process at once. A signal the caller ignores (nohup)
  // stays ignored.
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kStopSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

int stopSignal() { return gStopSignal.load(std::memory_order_relaxed); }

void setStopSignal(int sig) { gStopSignal.store(sig, std::memory_order_relaxed); }

std::string signalName(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGNAL " + std::to_string(sig);
  }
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
  // A named pipe that nobody writes yet would hold the open itself, where no
  // stop signal can end the wait: it is opened at once, and the first read
  // waits for its writer as it waits for any input.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  struct stat st;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode) || flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close();
    return false;
  }
  // A file on disk always has its next bytes (or its end) at hand; a pipe,
  // a terminal or a device may keep a read waiting.
  waits_ = !S_ISREG(st.st_mode);
  path_ = path;
  buf_.resize(kInBuf);
  bufStart_ = 0;
  pos_ = len_ = 0;
  lineNo_ = 0;
  eof_ = false;
  cut_ = false;
  err_ = 0;
  return true;
}

void TextIn::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TextIn::holdWhole() {
  if (fd_ < 0 || !waits_) return fd_ >= 0;
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/zemlot-XXXXXX";
  const int copy = ::mkostemp(name.data(), O_CLOEXEC);
  if (copy < 0) {
    err_ = errno;
    return false;
  }
  // Nobody else needs its name: the scratch file goes when it is closed,
  // however the run ends.
  ::unlink(name.c_str());
  // The copy ends within a line longer than any reader takes (an endless
  // line never ends): reading the copy meets it and fails on it, as reading
  // the input would have.
  std::int64_t run = 0;  // characters since the last line end
  bool whole = true;
  while (whole && fill()) {
    std::size_t take = len_;
    for (std::size_t i = 0; i < len_; ++i) {
      const char c = buf_[i];
      run = c == '\n' || c == '\r' ? 0 : run + 1;
      if (run > kLongestLine) {
        take = i + 1;
        whole = false;
        break;
      }
    }
    for (std::size_t at = 0; at < take;) {
      const ssize_t n = ::write(copy, buf_.data() + at, take - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err_ = n < 0 ? errno : EIO;
        ::close(copy);
        return false;
      }
      at += static_cast<std::size_t>(n);
    }
  }
  if (err_ != 0 || stopSignal() != 0 || ::lseek(copy, 0, SEEK_SET) != 0) {
    if (err_ == 0 && stopSignal() == 0) err_ = errno;
    ::close(copy);
    return false;
  }
  ::close(fd_);
  fd_ = copy;
  waits_ = false;
  bufStart_ = 0;
  pos_ = len_ = 0;
  lineNo_ = 0;
  eof_ = false;
  return true;
}

// One read per fill, taking what the file has at hand: a pipe that brings
// its text a little at a time hands each piece over at once, and the reader
// looks at the stop flag before it asks again. An input that may keep a read
// waiting is read only when no stop signal is waiting.
bool TextIn::fill() {
  if (eof_ || fd_ < 0) return false;
  bufStart_ += static_cast<std::int64_t>(len_);
  pos_ = len_ = 0;
  for (;;) {
    if (waits_ && !awaitInput(fd_)) return false;
    const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
    if (n > 0) {
      len_ = static_cast<std::size_t>(n);
      return true;
    }
    // A read that a stop signal interrupted is no fault of the file, nor its end.
    if (n < 0 && errno == EINTR) {
      if (stopSignal() != 0) return false;
      continue;
    }
    if (n < 0 && err_ == 0) err_ = errno;
    eof_ = true;
    return false;
  }
}

void TextIn::seek(std::int64_t offset) {
  if (offset >= bufStart_ && offset <= bufStart_ + static_cast<std::int64_t>(len_)) {
    pos_ = static_cast<std::size_t>(offset - bufStart_);
    return;
  }
  bufStart_ = offset;
  pos_ = len_ = 0;
  eof_ = false;
  // A file that cannot go back is read no further: what comes after is not
  // what the reader asked for.
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) != offset) {
    if (err_ == 0) err_ = errno != 0 ? errno : EIO;
    eof_ = true;
  }
}

template <class Put>
bool TextIn::nextLine(Put put) {
  if (fd_ < 0) return false;
  if (pos_ >= len_ && !fill()) return false;
  slot(lineNo_) = bufStart_ + static_cast<std::int64_t>(pos_);
  ++lineNo_;
  for (std::int64_t seen = 0;; ++seen) {
    if (seen > kLongestLine) {
      err_ = kErrLineTooLong;
      return false;
    }
    if (pos_ >= len_) {
      if (stopSignal()) return false;
      if (!fill()) break;
    }
    const char c = buf_[pos_++];
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF, or a CR alone, ends the line.
      if ((pos_ < len_ || fill()) && buf_[pos_] == '\n') ++pos_;
      break;
    }
    put(c);
  }
  return true;
}

// The line is found in the buffer with memchr and copied whole; only a line
// that runs past the end of the buffer takes a second round.
int TextIn::readLine(char* dst, int cap) {
  cut_ = false;
  if (fd_ < 0) return -1;
  if (pos_ >= len_ && !fill()) return -1;
  slot(lineNo_) = bufStart_ + static_cast<std::int64_t>(pos_);
  ++lineNo_;
  int n = 0;
  std::int64_t seen = 0;  // characters of the line passed so far
  for (;;) {
    const char* from = buf_.data() + pos_;
    const std::size_t avail = len_ - pos_;
    const char* end = static_cast<const char*>(std::memchr(from, '\n', avail));
    const std::size_t upTo = end ? static_cast<std::size_t>(end - from) : avail;
    if (const void* cr = std::memchr(from, '\r', upTo)) end = static_cast<const char*>(cr);
    const std::size_t k = end ? static_cast<std::size_t>(end - from) : avail;
    const std::size_t take = std::min(k, static_cast<std::size_t>(cap - n));
    std::memcpy(dst + n, from, take);
    n += static_cast<int>(take);
    for (std::size_t i = take; i < k && !cut_; ++i) cut_ = from[i] != ' ';
    pos_ += k;
    // A line longer than any line a reader takes is refused; one that goes
    // on past the buffer is not read on when the run is to stop.
    seen += static_cast<std::int64_t>(k);
    if (seen > kLongestLine) {
      err_ = kErrLineTooLong;
      return -1;
    }
    if (end) {
      ++pos_;
      // CR LF, or a CR alone, ends the line.
      if (*end == '\r' && (pos_ < len_ || fill()) && buf_[pos_] == '\n') ++pos_;
      return n;
    }
    if (stopSignal()) return -1;
    if (!fill()) return stopSignal() ? -1 : n;  // the end of the file ends the last line
  }
}

bool TextIn::readLine(std::string& line) {
  line.clear();
  cut_ = false;
  return nextLine([&](char c) { line.push_back(c); });
}

void TextIn::rewind() {
  if (fd_ < 0) return;
  seek(0);
  lineNo_ = 0;
}

bool TextIn::backspace(int n) {
  if (fd_ < 0 || n < 0 || n > lineNo_) return false;
  if (n == 0) return true;
  const std::int64_t target = lineNo_ - n;
  if (n <= kBackLines) {
    lineNo_ = target;
    seek(slot(lineNo_));
    return true;
  }
  // Further back than the ring reaches (a statement of more lines than it
  // holds): the file is read again from its start up to that line.
  rewind();
  char none[1];
  while (lineNo_ < target)
    if (readLine(none, 0) < 0) return false;
  return true;
}

// ---------------------------------------------------------------- TextOut

bool TextOut::open(const std::string& path) {
  close();
  err_ = 0;
  path_ = path;
  fp_ = std::fopen(path.c_str(), "wb");
  if (!fp_) return false;
  return begin();
}

bool TextOut::openHeld(const std::string& path) {
  close();
  err_ = 0;
  path_ = path;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  fp_ = ::fdopen(fd, "wb");  // the file is not emptied
  if (!fp_) {
    ::close(fd);
    return false;
  }
  held_ = true;
  return begin();
}

bool TextOut::begin() {
  // The file's one buffer is buf_: the stream passes each full buffer on.
  std::setvbuf(fp_, nullptr, _IONBF, 0);
  buf_.resize(kOutBuf);
  used_ = 0;
  room_ = buf_.size();
  return true;
}

void TextOut::fail(int err) {
  if (err_ == 0) err_ = err != 0 ? err : EIO;
  room_ = 0;
}

bool TextOut::start() {
  if (!held_) return err_ == 0;
  held_ = false;
  // A device or a pipe has nothing to empty.
  struct stat st;
  const int fd = ::fileno(fp_);
  if (::fstat(fd, &st) != 0)
    fail(errno);
  else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
    fail(errno);
  if (err_ == 0) room_ = buf_.size() - used_;
  return err_ == 0;
}

void TextOut::drop() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
  held_ = false;
  used_ = room_ = 0;
}

// The buffer to the file.
void TextOut::drain() {
  if (held_) {
    // Nothing goes to a held file: its buffer grows.
    buf_.resize(buf_.size() * 2);
    room_ = buf_.size() - used_;
    return;
  }
  if (used_ > 0 && err_ == 0) {
    errno = 0;
    if (std::fwrite(buf_.data(), 1, used_, fp_) != used_) fail(errno);
  }
  used_ = 0;
  room_ = err_ == 0 ? buf_.size() : 0;
}

bool TextOut::close() {
  start();
  if (fp_) {
    drain();
    if (std::ferror(fp_)) fail(EIO);
    errno = 0;
    if (std::fclose(fp_) != 0) fail(errno);
    fp_ = nullptr;
  }
  room_ = 0;
  return err_ == 0;
}

namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

// A text the buffer has no room for, a plain text with a control character
// in it, or a write to a file that is closed or failed (dropped).
void TextOut::writeSlow(std::string_view text) {
  if (!fp_ || err_ != 0) return;
  // In plain text the line end comes as a text of its own ("\n"); in any
  // other text a control character becomes a blank.
  const bool blankControls = plain_ && text != "\n";
  while (!text.empty()) {
    if (room_ == 0) {
      drain();
      if (err_ != 0) return;
    }
    const std::size_t n = text.size() < room_ ? text.size() : room_;
    char* to = buf_.data() + used_;
    std::memcpy(to, text.data(), n);
    if (blankControls && anyControl(to, n))
      for (std::size_t i = 0; i < n; ++i)
        if (isControl(to[i])) to[i] = ' ';
    used_ += n;
    room_ -= n;
    text.remove_prefix(n);
  }
}

bool TextOut::flush() {
  if (fp_ && err_ == 0 && !held_) {
    drain();
    errno = 0;
    if (err_ == 0 && std::fflush(fp_) != 0) fail(errno);
  }
  return err_ == 0;
}

std::string errorText(int err) {
  if (err == kErrLineTooLong) return "line longer than " + std::to_string(kLongestLine) + " characters";
  return std::strerror(err);
}

}  // namespace zem
