// The file layer: line ends, lines longer than their field, stepping back
// further than the ring remembers, and writes that fail.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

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

}  // namespace
}  // namespace zem
