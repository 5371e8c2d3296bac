// The file layer: line ends, lines longer than their field, stepping back
// further than the ring remembers, stop signals while a pipe or the console
// keeps a read waiting, and writes that fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <utility>

#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

std::vector<std::string> readAll(TextIn& in, int cap, std::vector<bool>* cut = nullptr) {
  std::vector<std::string> out;
  char buf[256];
  for (int n; (n = in.readLine(buf, cap)) >= 0;) {
    out.emplace_back(buf, static_cast<std::size_t>(n));
    if (cut) cut->push_back(in.lastLineCut());
  }
  return out;
}

TEST(TextIn, EveryLineEndEndsALine) {
  TempDir d;
  // LF, CR LF, CR alone; a CR as the last character of the file.
  writeFile(d / "a", "ONE\nTWO\r\nTHREE\rFOUR\r\rSIX\r");
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  EXPECT_EQ(readAll(in, 120), (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR", "", "SIX"}));
  in.rewind();
  std::string l;
  std::vector<std::string> viaString;
  while (in.readLine(l)) viaString.push_back(l);
  EXPECT_EQ(viaString, (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR", "", "SIX"}));
}

TEST(TextIn, ACrLfAcrossTheBufferIsOneLineEnd) {
  TempDir d;
  // The CR is the last byte of the first 64 KiB read, the LF the first of
  // the next.
  std::string text(65535, 'A');
  text += "\r\nB\n";
  writeFile(d / "a", text);
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  std::vector<std::string> got = readAll(in, 4);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], "B");
}

TEST(TextIn, ALineLongerThanItsFieldSaysSo) {
  TempDir d;
  writeFile(d / "a", "ABCDE\nABC  \nABCDEF  G\nABC\t\n");
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  std::vector<bool> cut;
  EXPECT_EQ(readAll(in, 3, &cut), (std::vector<std::string>{"ABC", "ABC", "ABC", "ABC"}));
  // Blanks past the field are padding; anything else was cut off.
  EXPECT_EQ(cut, (std::vector<bool>{true, false, true, true}));
}

TEST(TextIn, ALineLongerThanAnyReaderTakesIsRefused) {
  TempDir d;
  // A line of the longest length is read (cut to its field); one character
  // more and the line is refused before its end: the file fails.
  writeFile(d / "a", "A" + std::string(kLongestLine - 1, ' ') + "\nB\n" + std::string(kLongestLine + 1, 'C') + "\nD\n");
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  char buf[8];
  EXPECT_EQ(in.readLine(buf, 8), 8);
  EXPECT_EQ(in.readLine(buf, 8), 1);
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(in.readLine(buf, 8), -1);
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(in.error(), kErrLineTooLong);
  EXPECT_EQ(errorText(in.error()), "line longer than 65536 characters");
}

TEST(TextIn, AStopSignalLeavesALineUnread) {
  TempDir d;
  // The second line runs on past the first buffer: with a stop signal
  // waiting, no part of it comes back as a line, and the file has not failed.
  writeFile(d / "a", "ONE\n" + std::string(65535, 'X') + "\nTHREE\n");
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  char buf[8];
  setStopSignal(SIGTERM);
  const int first = in.readLine(buf, 8);
  const int second = in.readLine(buf, 8);
  setStopSignal(0);
  EXPECT_EQ(first, 3);  // a line that lies in the buffer whole is read
  EXPECT_EQ(second, -1);
  EXPECT_FALSE(in.failed());
}

TEST(TextIn, StepsBackFurtherThanItsRing) {
  TempDir d;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + "\n";
  writeFile(d / "a", text);
  TextIn in;
  ASSERT_TRUE(in.open(d / "a"));
  char buf[16];
  for (int i = 0; i < 2500; ++i) ASSERT_GE(in.readLine(buf, 16), 0);
  ASSERT_TRUE(in.backspace(2000));  // past the 1024 lines the ring holds
  EXPECT_EQ(in.lineNo(), 500);
  int n = in.readLine(buf, 16);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "500");
  ASSERT_TRUE(in.backspace(10));
  n = in.readLine(buf, 16);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "491");
  EXPECT_FALSE(in.backspace(493));  // more lines than were read
}

// ---------------------------------------------------------------- slow inputs

// A named pipe in d whose writing end the test holds: the reader's open and
// the test's meet (each waits for the other).
class Fifo {
 public:
  explicit Fifo(const TempDir& d) : path_(d / "fifo") { made_ = ::mkfifo(path_.c_str(), 0600) == 0; }
  ~Fifo() { closeWriter(); }
  bool made() const { return made_; }
  const std::string& path() const { return path_; }
  bool openWriter() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ >= 0;
  }
  void write(std::string_view text) const {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    EXPECT_EQ(n, static_cast<ssize_t>(text.size()));
  }
  void closeWriter() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool made_ = false;
};

using namespace std::chrono_literals;

TEST(TextIn, AStopSignalEndsALineThatAPipeBringsACharacterAtATime) {
  // The stop signal was handled between two reads, not inside one: no read
  // returns early with EINTR. The reader takes what the pipe has at hand,
  // sees the stop before it waits for more, and does not wait on for a full
  // buffer while the characters keep coming.
  TempDir d;
  Fifo fifo(d);
  ASSERT_TRUE(fifo.made());
  TextIn in;  // lives as long as the test: the pipe keeps its reader
  std::promise<int> first;
  std::promise<void> go;
  auto reader = std::async(std::launch::async, [&] {
    char buf[8];
    first.set_value(in.open(fifo.path()) ? in.readLine(buf, 8) : -2);
    go.get_future().wait();
    return in.readLine(buf, 8);
  });
  ASSERT_TRUE(fifo.openWriter());
  fifo.write("ONE\nTW");  // a whole line and the start of the next
  std::future<int> firstLine = first.get_future();
  if (firstLine.wait_for(10s) != std::future_status::ready) {
    fifo.closeWriter();  // the end of the input frees the reader
    go.set_value();
    FAIL() << "the reader waited for a full buffer before handing over a line";
  }
  // The first read took both pieces; the stop comes before the reader
  // looks for the rest of the second line.
  setStopSignal(SIGTERM);
  go.set_value();
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {  // the rest of the line, slowly
    fifo.write("O");
    ended = reader.wait_for(20ms) == std::future_status::ready;
  }
  fifo.closeWriter();
  const int second = reader.get();
  setStopSignal(0);
  EXPECT_TRUE(ended) << "the reader went on waiting for its input through a stop signal";
  EXPECT_EQ(firstLine.get(), 3);  // the whole line that came is read
  EXPECT_EQ(second, -1);          // no part of the next comes back as a line
  EXPECT_FALSE(in.failed());
}

TEST(TextIn, AStopSignalWaitingStartsNoReadOfAPipe) {
  // The pipe brings nothing and stays open: with a stop signal waiting, the
  // reader does not wait for it.
  TempDir d;
  Fifo fifo(d);
  ASSERT_TRUE(fifo.made());
  TextIn in;
  setStopSignal(SIGTERM);
  auto reader = std::async(std::launch::async, [&] {
    char buf[8];
    return in.open(fifo.path()) ? in.readLine(buf, 8) : -2;
  });
  ASSERT_TRUE(fifo.openWriter());
  const bool ended = reader.wait_for(10s) == std::future_status::ready;
  fifo.closeWriter();
  const int got = reader.get();
  setStopSignal(0);
  EXPECT_TRUE(ended) << "the reader waited on an empty pipe through a stop signal";
  EXPECT_EQ(got, -1);
  EXPECT_FALSE(in.failed());
}

TEST(TextIn, APipeIsHeldWholeToBeReadAgain) {
  // What a pipe brings in pieces is read again from its start, and stepped
  // back in, from the scratch copy; a line longer than any reader takes
  // ends the copy and fails the file when it is read.
  const std::string longLine(kLongestLine + 10, 'A');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;  // read twice, the second time after a rewind
    int err;                         // the file's error once read
  };
  const Case cases[] = {
      {"Pieces", {"ONE\nTW", "O\r\nTHR", "EE"}, {"ONE", "TWO", "THREE"}, 0},
      {"NoLineEnd", {"", "X"}, {"X"}, 0},
      {"EndlessLine", {"ONE\n", longLine}, {"ONE"}, kErrLineTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const std::string scratch = d / "tmp";
    std::filesystem::create_directory(scratch);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    Fifo fifo(d);
    ASSERT_TRUE(fifo.made());
    TextIn in;
    ASSERT_TRUE(in.open(fifo.path()));  // nobody writes yet: the open does not wait
    auto held = std::async(std::launch::async, [&] { return in.holdWhole(); });
    ASSERT_TRUE(fifo.openWriter());
    for (const std::string& p : c.pieces) {
      fifo.write(p);
      std::this_thread::sleep_for(20ms);
    }
    fifo.closeWriter();
    const bool whole = held.get();
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(whole);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));  // no name left behind
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(readAll(in, 120), c.lines) << round;
      EXPECT_EQ(in.error(), c.err) << round;
      in.rewind();
    }
    if (c.err == 0) {
      readAll(in, 120);
      ASSERT_TRUE(in.backspace(1));
      EXPECT_EQ(readAll(in, 120), std::vector<std::string>{c.lines.back()});
    }
  }
}

TEST(TextIn, APipeThatCannotBeHeldFailsTheFile) {
  TempDir d;
  ::setenv("TMPDIR", (d / "none").c_str(), 1);
  Fifo fifo(d);
  ASSERT_TRUE(fifo.made());
  TextIn in;
  ASSERT_TRUE(in.open(fifo.path()));
  EXPECT_FALSE(in.holdWhole());
  ::unsetenv("TMPDIR");
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(in.error(), ENOENT);
}

// The state of a thread of this process ('S': asleep), or 0.
char threadState(pid_t tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

TEST(TextIn, AStopSignalEndsTheWaitOnAnEmptyPipe) {
  // A real SIGTERM, sent to the reader while it waits on a pipe that brings
  // nothing, ends the wait: the wait lets the stop signals in.
  struct sigaction sa {}, old {};
  sa.sa_handler = [](int sig) { setStopSignal(sig); };
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &sa, &old), 0);
  TempDir d;
  Fifo fifo(d);
  ASSERT_TRUE(fifo.made());
  TextIn in;
  std::atomic<pid_t> tid{0};
  std::promise<int> result;
  std::thread reader([&] {
    tid = ::gettid();
    char buf[8];
    result.set_value(in.open(fifo.path()) ? in.readLine(buf, 8) : -2);
  });
  std::future<int> got = result.get_future();
  ASSERT_TRUE(fifo.openWriter());
  fifo.write("ONE");  // no line end: the reader waits for the rest
  // Once the reader sleeps (it cannot sleep anywhere but in its wait for the
  // pipe), or after 5 s: a signal that comes earlier must stop it as well.
  for (int i = 0; i < 500 && threadState(tid) != 'S'; ++i) std::this_thread::sleep_for(10ms);
  ::pthread_kill(reader.native_handle(), SIGTERM);
  const bool ended = got.wait_for(10s) == std::future_status::ready;
  fifo.closeWriter();
  reader.join();
  setStopSignal(0);
  ::sigaction(SIGTERM, &old, nullptr);
  EXPECT_TRUE(ended) << "a stop signal did not end the wait on the pipe";
  EXPECT_EQ(got.get(), -1);
}

TEST(StdConsole, AStopSignalEndsTheConsoleWithoutWaitingForAnAnswer) {
  // Standard input is a pipe with no answer in it yet.
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ::dup2(p[0], STDIN_FILENO);
  ::close(p[0]);
  StdConsole con;
  setStopSignal(SIGTERM);
  auto ask = std::async(std::launch::async, [&] {
    std::string answer = "none";
    const bool got = con.readLine(answer);
    return std::make_pair(got, answer);
  });
  const bool ended = ask.wait_for(10s) == std::future_status::ready;
  if (!ended) {  // the end of the input frees it
    ::close(p[1]);
    p[1] = -1;
  }
  const std::pair<bool, std::string> stopped = ask.get();
  setStopSignal(0);
  EXPECT_TRUE(ended) << "the console waited for an answer through a stop signal";
  EXPECT_FALSE(stopped.first);
  EXPECT_EQ(stopped.second, "");
  // Without a stop the answers are read, each to its line end.
  std::string answer;
  if (p[1] >= 0) {
    ASSERT_EQ(::write(p[1], "YES\r\nNO\n", 8), 8);
    EXPECT_TRUE(con.readLine(answer));
    EXPECT_EQ(answer, "YES");
    EXPECT_TRUE(con.readLine(answer));
    EXPECT_EQ(answer, "NO");
    ::close(p[1]);
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

TEST(TextOut, AFullDeviceFailsTheFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  TextOut out;
  ASSERT_TRUE(out.open("/dev/full"));
  out.line("N1 G0 X0");
  EXPECT_FALSE(out.failed());  // still in the buffer
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_FALSE(out.close());
  EXPECT_TRUE(out.failed());  // until the file is opened again
  EXPECT_EQ(out.path(), "/dev/full");
}

TEST(TextOut, AFailureAtTheCloseIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  TextOut out;
  ASSERT_TRUE(out.open("/dev/full"));
  out.line("N1 G0 X0");
  EXPECT_FALSE(out.close());
  EXPECT_EQ(out.error(), ENOSPC);
}

TEST(TextOut, AWholeFileClosesClean) {
  TempDir d;
  TextOut out;
  ASSERT_TRUE(out.open(d / "nc"));
  out.line("N1 G0 X0");
  EXPECT_TRUE(out.flush());
  EXPECT_TRUE(out.close());
  EXPECT_FALSE(out.failed());
  EXPECT_EQ(readFile(d / "nc"), "N1 G0 X0\n");
}

TEST(TextOut, AHeldFileIsLeftAsItWasOrWrittenWhole) {
  // More than one buffer of lines, held: dropped, the file keeps what it
  // held; started, it holds the lines alone.
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += 'N';
    text += std::to_string(i);
    text += " G1 X1.\n";
  }
  for (const bool start : {false, true}) {
    SCOPED_TRACE(start ? "started" : "dropped");
    TempDir d;
    writeFile(d / "cfg", "A CONFIGURATION\n");
    TextOut out;
    ASSERT_TRUE(out.openHeld(d / "cfg"));
    EXPECT_TRUE(out.held());
    out.write(text);
    EXPECT_TRUE(out.flush());  // nothing goes to a held file
    EXPECT_EQ(readFile(d / "cfg"), "A CONFIGURATION\n");
    if (start) {
      EXPECT_TRUE(out.start());
      EXPECT_TRUE(out.close());
      EXPECT_EQ(readFile(d / "cfg"), text);
    } else {
      out.drop();
      EXPECT_FALSE(out.isOpen());
      EXPECT_EQ(readFile(d / "cfg"), "A CONFIGURATION\n");
    }
  }
}

TEST(TextOut, PlainTextHoldsNoControlCharacter) {
  TempDir d;
  TextOut out;
  ASSERT_TRUE(out.open(d / "nc"));
  out.plainText(true);
  out.line(std::string("N1 (AB\rN99 G0 X999)\t\x1b\x7f", 22));
  out.write(std::string(1, '\0'));
  out.line("");
  ASSERT_TRUE(out.close());
  EXPECT_EQ(readFile(d / "nc"), "N1 (AB N99 G0 X999)   \n \n");
}

// Over several buffers of a plain file, texts with and without control
// characters one after the other, each as the NC file gets them (the line,
// then its end alone): only the lone line end stays one, wherever the
// buffer happens to fill.
TEST(TextOut, PlainTextOverManyBuffers) {
  const std::string_view texts[] = {"N10 G1 X1.25 Y-3.5", "N20\tX1\rY2", "", "N30\nM30",
                                    "\n\n", std::string_view("\0", 1), "(A LONGER COMMENT THAN EIGHT)\x7f"};
  const std::string_view blanked[] = {"N10 G1 X1.25 Y-3.5", "N20 X1 Y2", "", "N30 M30", "  ", " ",
                                      "(A LONGER COMMENT THAN EIGHT) "};
  TempDir d;
  TextOut out;
  ASSERT_TRUE(out.open(d / "nc"));
  out.plainText(true);
  std::string want;
  for (int i = 0; i < 30000; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % std::size(texts);
    out.write(texts[k]);
    out.write("\n");
    want += blanked[k];
    want += '\n';
  }
  ASSERT_TRUE(out.close());
  EXPECT_EQ(readFile(d / "nc"), want);
}

// Lines written whole (text and line end at once) over a dozen buffers,
// of lengths that change from line to line so that the buffers fill at
// different places of a line; plain text blanks a line's control
// characters, any other file keeps them.
TEST(TextOut, LinesOverManyBuffers) {
  const std::string_view texts[] = {"N10 G1 X1.25 Y-3.5", "", "N20\tX1\rY2", "(A LONGER COMMENT THAN EIGHT)\x7f"};
  const std::string_view blanked[] = {"N10 G1 X1.25 Y-3.5", "", "N20 X1 Y2", "(A LONGER COMMENT THAN EIGHT) "};
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "not plain");
    TempDir d;
    TextOut out;
    ASSERT_TRUE(out.open(d / "lst"));
    out.plainText(plain);
    std::string want;
    for (int i = 0; i < 40000; ++i) {
      const std::size_t k = static_cast<std::size_t>(i) % std::size(texts);
      const std::string text = std::string(static_cast<std::size_t>(i % 7), 'x') + std::string(texts[k]);
      out.line(text);
      want += std::string(static_cast<std::size_t>(i % 7), 'x') + std::string(plain ? blanked[k] : texts[k]) + '\n';
      if (i % 1000 == 0) {
        out.line(std::string_view());  // an empty text that points nowhere
        want += '\n';
      }
    }
    ASSERT_TRUE(out.close());
    EXPECT_EQ(readFile(d / "lst"), want);
  }
}

}  // namespace
}  // namespace zem

// The control-character check looks at many characters at once: it must say
// what a look at each character says, for every byte value at every place of
// texts of every length around its steps, amid neighbours at the edges of
// the range (blanks, high bytes).
TEST(ControlCharacters, AnyControlSaysWhatEachCharacterSays) {
  auto plain = [](const std::string& s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
  };
  for (char fill : {'A', ' ', '~', '\x80', '\xff'}) {
    for (std::size_t n = 0; n <= 50; ++n) {
      const std::string clean(n, fill);
      ASSERT_EQ(zem::anyControl(clean.data(), n), plain(clean)) << n;
      for (std::size_t at = 0; at < n; ++at) {
        for (int b = 0; b < 256; ++b) {
          std::string s = clean;
          s[at] = static_cast<char>(b);
          ASSERT_EQ(zem::anyControl(s.data(), n), plain(s)) << "length " << n << " byte " << b << " at " << at;
        }
      }
    }
  }
}
