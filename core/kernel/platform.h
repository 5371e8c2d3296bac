// Platform layer: the console, the program's own path, sequential text
// files and the clock. Everything the programs need from the operating
// system goes through here, so tests can script the console and fix the
// clock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/ctrlchar.h"

namespace zem {

// ---------------------------------------------------------------- console

// The operator's console. Prompts are written without a line end; a read
// returns false at the end of standard input, which every prompt treats as
// an empty (or quit) answer so no prompt loops on a closed input.
class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;  // no line end added
  virtual bool readLine(std::string& answer) = 0;  // false: end of input
  virtual void flush() {}
  void line(std::string_view text) {
    write(text);
    write("\n");
  }
};

// Standard input and output. Once a stop signal has come, a write that the
// console cannot take at once is dropped: a console that nobody reads
// never holds a stopping run.
class StdConsole final : public Console {
 public:
  void write(std::string_view text) override;
  bool readLine(std::string& answer) override;
  void flush() override;
};

// Scripted console for tests: answers are handed out in order, then end of
// input; everything written is kept in `out`. A run also writes to one what
// must wait until its files are closed.
class ScriptConsole final : public Console {
 public:
  explicit ScriptConsole(std::vector<std::string> answers = {}) : answers_(std::move(answers)) {}
  void write(std::string_view text) override { out.append(text); }
  bool readLine(std::string& answer) override;
  std::string out;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

// ---------------------------------------------------------------- process

// Real path of the running executable ("/" separated), empty when unknown.
std::string exePath();

// Where the install folder's name stands on the program's own path `exe`:
// the occurrence of one of `names` (the casings of the folder's name)
// nearest the program among its folders, that is the install folder that
// holds the program's bin/, also where the install itself lies in a folder
// of that name (`--prefix ~/Zemlot`, a clone called so). Its position, and
// in `name` the casing found; npos when no folder of the path has it.
std::size_t installFolderAt(std::string_view exe, std::span<const std::string_view> names, std::string_view& name);

bool fileExists(const std::string& path);
bool dirExists(const std::string& path);
// True when both names reach one existing file (the host file system decides
// how names match): the same device and file number, so a symbolic or a hard
// link to a file is that file.
bool sameFile(const std::string& a, const std::string& b);

// Start of a console program, before anything else: standard input, output
// and error are opened on the null device where they are closed (so no file
// the program opens takes their place); a console that went away (SIGPIPE)
// and a file size limit (SIGXFSZ) become failed writes instead of ending the
// process; SIGINT, SIGTERM and SIGHUP only note the request, so the program
// can write out what it has and stop (a second signal ends it at once).
void processStart();
// The stop signal received since processStart (0: none).
int stopSignal();
// For tests: as if the signal had arrived (0 clears it).
void setStopSignal(int sig);
// Name of a stop signal ("SIGINT", "SIGTERM", "SIGHUP"), or its number.
std::string signalName(int sig);

// ---------------------------------------------------------------- clock

struct DateTime {
  int year, month, day, hour, minute, second;
};

// Current local date and time. The environment variable ZEMLOT_CLOCK
// ("YYYY-MM-DD hh:mm:ss") fixes it, so end-to-end tests see a known stamp.
DateTime now();

// ---------------------------------------------------------------- files

// The longest line a reader takes: a part program, a macro file, a
// configuration, an NCI file or a console answer has no line near it. A
// line that runs on past it is refused without being read to its end (an
// endless line never ends): the file counts as failed, with this error.
inline constexpr int kLongestLine = 1 << 16;
inline constexpr int kErrLineTooLong = -1;

// A text file read line by line. Lines end in LF, CR LF or CR alone. The
// start offsets of the last kBackLines lines are kept in a ring so that
// stepping back costs the same at any position in the file; stepping back
// further starts again from the beginning of the file.
class TextIn {
 public:
  static constexpr int kBackLines = 1024;
  TextIn() = default;
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;
  ~TextIn() { close(); }

  bool open(const std::string& path);  // false when it cannot be opened
  bool isOpen() const { return fd_ >= 0; }
  void close();
  // Makes the file one that can be read again from its start and stepped
  // back in: an input that cannot (a pipe, a terminal, a device) is read to
  // its end once, into a scratch file in the temporary folder (TMPDIR)
  // that is read from then on and goes when the file is closed. False when
  // that cannot be done: failed() then says why, or a stop signal came.
  bool holdWhole();

  // Reads the next line into dst (at most cap characters; the rest of a
  // longer line is skipped). Returns the number of characters stored, or
  // -1 at the end of the file. -1 also, before the line's end, when the
  // line runs on past kLongestLine (the file fails with kErrLineTooLong)
  // or a stop signal is waiting: no part of a line comes back as a line.
  int readLine(char* dst, int cap);
  // The last line read by readLine(dst, cap) held something other than
  // blanks past its cap: part of it was cut off.
  bool lastLineCut() const { return cut_; }
  // The next line, when it stands whole in the buffer within cap
  // characters and ends with a newline: its characters (n of them, the
  // newline not counted); nullptr otherwise. Nothing is read: takeLine(n)
  // then takes the line as readLine would, or readLine reads it.
  const char* peekLine(int cap, int& n) const {
    if (fd_ < 0 || pos_ >= len_) return nullptr;
    const char* from = buf_.data() + pos_;
    const std::size_t look = std::min(len_ - pos_, static_cast<std::size_t>(cap) + 1);
    const char* end = static_cast<const char*>(std::memchr(from, '\n', look));
    if (!end) return nullptr;
    n = static_cast<int>(end - from);
    return from;
  }
  // The characters the buffer holds from the reading position on: the next
  // line, or its start, and what follows it. Nothing is read; takeLine(n)
  // takes a line of n characters found there that ends with a newline.
  std::string_view held() const {
    return fd_ < 0 ? std::string_view() : std::string_view(buf_.data() + pos_, len_ - pos_);
  }
  void takeLine(int n) {
    slot(lineNo_) = bufStart_ + static_cast<std::int64_t>(pos_);
    ++lineNo_;
    cut_ = false;
    pos_ += static_cast<std::size_t>(n) + 1;
  }
  // Reading failed (an input/output error, not the end of the file): what
  // was read is not the whole file.
  bool failed() const { return err_ != 0; }
  int error() const { return err_; }
  const std::string& path() const { return path_; }
  // Convenience for code off the hot path.
  bool readLine(std::string& line);

  void rewind();
  // Steps back over the last n lines read; false (and no move) when fewer
  // than n lines have been read.
  bool backspace(int n);
  // Lines read since open or rewind (after stepping back, the lines kept).
  std::int64_t lineNo() const { return lineNo_; }

 private:
  bool fill();
  // Reads the next line, handing each of its characters to put; false at
  // the end of the file.
  template <class Put>
  bool nextLine(Put put);
  int fd_ = -1;
  bool waits_ = false;  // a read may wait for its input (a pipe, a terminal)
  std::vector<char> buf_;
  std::int64_t bufStart_ = 0;  // file offset of buf_[0]
  std::size_t pos_ = 0, len_ = 0;
  std::int64_t lineNo_ = 0;
  std::int64_t ring_[kBackLines] = {};  // start offset of line k at k % kBackLines
  // The ring's place of line k (k counts from 0: a mask, no sign to mind).
  std::int64_t& slot(std::int64_t k) { return ring_[static_cast<std::uint64_t>(k) % kBackLines]; }
  bool eof_ = false;
  bool cut_ = false;  // the last line had more than its cap
  int err_ = 0;       // errno of a failed read
  std::string path_;
  void seek(std::int64_t offset);
};

// A text file written sequentially through one buffer. Every write, flush
// and close is checked: the first one that fails (a full disk, a file size
// limit, a device that takes nothing) marks the file as failed until it is
// opened again, and later writes to it are dropped.
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { close(); }

  bool open(const std::string& path);  // created, or emptied when it exists
  // Created when it does not exist, but not emptied: what is written is held
  // in memory until start() empties the file and passes it on, so a file
  // that turns out to be one the run reads can be left as it was (drop()).
  // A held file that is closed is started first.
  bool openHeld(const std::string& path);
  bool held() const { return held_; }
  bool start();
  void drop();
  bool isOpen() const { return fp_ != nullptr; }
  // Flushes and closes; false when the file does not hold everything
  // written to it (now or earlier).
  bool close();
  void write(std::string_view text) {
    // Neither empty nor too long; in plain text, with no control character
    // to blank (its line end comes as a text of its own, and stays).
    if (text.size() - 1 < room_ && (!plain_ || text == "\n" || !anyControl(text.data(), text.size()))) {
      std::memcpy(buf_.data() + used_, text.data(), text.size());
      used_ += text.size();
      room_ -= text.size();
      return;
    }
    if (!text.empty()) writeSlow(text);
  }
  void line(std::string_view text) {
    // The text and its line end in one copy when the buffer has room for
    // both (in plain text: a text with no control character to blank). An
    // empty text may have no characters at all to copy from: its line end
    // goes alone.
    if (!text.empty() && text.size() < room_ && (!plain_ || !anyControl(text.data(), text.size()))) {
      char* to = buf_.data() + used_;
      std::memcpy(to, text.data(), text.size());
      to[text.size()] = '\n';
      used_ += text.size() + 1;
      room_ -= text.size() + 1;
      return;
    }
    write(text);
    write("\n");
  }
  bool flush();  // false when the file does not hold everything written to it

  // A write, flush or close of this file failed; error() is its errno.
  bool failed() const { return err_ != 0; }
  int error() const { return err_; }
  const std::string& path() const { return path_; }
  // Plain text: every control character other than the line end is written
  // as a blank (an NC control reads a CR or a NUL as part of its program).
  void plainText(bool on) { plain_ = on; }

 private:
  bool begin();  // the buffer of a file just opened
  void fail(int err);
  void writeSlow(std::string_view text);
  void drain();
  std::FILE* fp_ = nullptr;
  std::vector<char> buf_;  // what is written and not yet passed to the file
  std::size_t used_ = 0;   // characters in buf_
  std::size_t room_ = 0;   // room left in buf_; 0 while the file is closed or failed
  std::string path_;
  int err_ = 0;
  bool plain_ = false;
  bool held_ = false;  // opened by openHeld and not started yet
};

// Text of an errno value (or of kErrLineTooLong), for the console report of
// a failed file.
std::string errorText(int err);

}  // namespace zem
