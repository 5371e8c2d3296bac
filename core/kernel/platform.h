// Platform layer: the console, the program's own path, sequential text
// files and the clock. Everything the programs need from the operating
// system goes through here, so tests can script the console and fix the
// clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// Standard input and output.
class StdConsole final : public Console {
 public:
  void write(std::string_view text) override;
  bool readLine(std::string& answer) override;
  void flush() override;
};

// Scripted console for tests: answers are handed out in order, then end of
// input; everything written is kept in `out`.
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

bool fileExists(const std::string& path);
bool dirExists(const std::string& path);
// True when both names reach one existing file (the host file system decides
// how names match).
bool sameFile(const std::string& a, const std::string& b);

// ---------------------------------------------------------------- clock

struct DateTime {
  int year, month, day, hour, minute, second;
};

// Current local date and time. The environment variable ZEMLOT_CLOCK
// ("YYYY-MM-DD hh:mm:ss") fixes it, so end-to-end tests see a known stamp.
DateTime now();

// ---------------------------------------------------------------- files

// A text file read line by line. Lines may end in LF or CR LF (the CR is
// dropped). The start offsets of the last kBackLines lines are kept in a
// ring so that stepping back costs the same at any position in the file.
class TextIn {
 public:
  static constexpr int kBackLines = 1024;
  TextIn() = default;
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;
  ~TextIn() { close(); }

  bool open(const std::string& path);  // false when it cannot be opened
  bool isOpen() const { return fp_ != nullptr; }
  void close();

  // Reads the next line into dst (at most cap characters; the rest of a
  // longer line is skipped). Returns the number of characters stored, or
  // -1 at the end of the file.
  int readLine(char* dst, int cap);
  // Convenience for code off the hot path.
  bool readLine(std::string& line);

  void rewind();
  // Steps back over the last n lines read; false (and no move) when fewer
  // than n lines are remembered.
  bool backspace(int n);
  // Lines read since open or rewind (after stepping back, the lines kept).
  std::int64_t lineNo() const { return lineNo_; }

 private:
  bool fill();
  std::FILE* fp_ = nullptr;
  std::vector<char> buf_;
  std::int64_t bufStart_ = 0;  // file offset of buf_[0]
  std::size_t pos_ = 0, len_ = 0;
  std::int64_t lineNo_ = 0;
  std::int64_t ring_[kBackLines] = {};  // start offset of line k at k % kBackLines
  bool eof_ = false;
  void seek(std::int64_t offset);
};

// A text file written sequentially through one buffer. Counts the bytes it
// has written.
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { close(); }

  bool open(const std::string& path);  // created, or emptied when it exists
  bool isOpen() const { return fp_ != nullptr; }
  void close();
  void write(std::string_view text);
  void line(std::string_view text) {
    write(text);
    write("\n");
  }
  void flush();

 private:
  std::FILE* fp_ = nullptr;
  std::vector<char> buf_;
};

}  // namespace zem
