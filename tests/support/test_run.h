// A run for unit tests: Halvetor's row, a scripted console, and the listing
// and status file in a fresh temporary folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/kernel/kernel.h"
#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/progs.h"
#include "core/kernel/run.h"
#include "tests/support/text.h"

namespace zem::test {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zemtestXXXXXX";
    char* d = ::mkdtemp(tmpl);
    path_ = d ? d : "/tmp";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct TestRun {
  TempDir dir;
  ScriptConsole con;
  std::unique_ptr<Run> run = std::make_unique<Run>();
  Run& r = *run;

  explicit TestRun(ProgId id = ProgId::Halvetor) {
    r.prog = &programOf(id);
    r.con = &con;
    r.f.lst.open(dir / "t.NCList");
    r.f.sta.open(dir / "t.NCStat");
    startState(r);
  }
  // Closes the listing and returns its lines.
  std::vector<std::string> listing() {
    r.f.lst.close();
    return lines(readFile(dir / "t.NCList"));
  }
  std::vector<std::string> status() {
    r.f.sta.close();
    return lines(readFile(dir / "t.NCStat"));
  }
  // Opens the NC program file; nc() closes it and returns its lines.
  void openNc() { r.f.nc.open(dir / "t.VRX"); }
  std::vector<std::string> nc() {
    r.f.nc.close();
    return lines(readFile(dir / "t.VRX"));
  }
  // Opens an input file with the given text as the part program.
  TextIn& input(const std::string& text) {
    writeFile(dir / "in.apt", text);
    r.f.apt.open(dir / "in.apt");
    return r.f.apt;
  }
};

}  // namespace zem::test
