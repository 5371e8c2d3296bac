// Runs a program of the family from a temporary install folder
// (<tmp>/Zemlot/bin/<program>, <tmp>/Zemlot/cfg/), with scripted standard
// input, and collects what it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_run.h"

namespace zem::test {

struct Result {
  int exitCode = -1;
  std::string console;  // standard output and error
};

class Install {
 public:
  // Copies the built programs and the shipped configurations.
  Install() {
    namespace fs = std::filesystem;
    root_ = dir_.path() + "/Zemlot";
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/cfg");
    fs::create_directories(work());
    fs::copy(std::string(ZEM_BUILD_ROOT) + "/bin", root_ + "/bin", fs::copy_options::recursive);
    fs::copy(std::string(ZEM_BUILD_ROOT) + "/cfg", root_ + "/cfg", fs::copy_options::recursive);
  }

  const std::string& root() const { return root_; }
  std::string bin(const std::string& prog) const { return root_ + "/bin/" + prog; }
  std::string cfg(const std::string& name) const { return root_ + "/cfg/" + name; }
  // Folder of the part programs and their outputs (outside the install folder).
  std::string work() const { return dir_.path() + "/job"; }
  std::string file(const std::string& name) const { return work() + "/" + name; }

  void put(const std::string& name, const std::string& text) const { writeFile(file(name), text); }
  std::string get(const std::string& name) const { return readFile(file(name)); }
  bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }

  // Runs `exe` with the arguments in the work folder; `input` is standard
  // input (closed after it).
  Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& input = "",
             const std::vector<std::string>& env = {}) const {
    writeFile(dir_.path() + "/stdin.txt", input);
    std::string cmd = "cd '" + work() + "' && env ZEMLOT_CLOCK='2026-01-02 03:04:05'";
    for (const std::string& e : env) cmd += " '" + e + "'";
    cmd += " '" + exe + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " <'" + dir_.path() + "/stdin.txt' >'" + dir_.path() + "/out.txt' 2>&1";
    Result res;
    int st = std::system(cmd.c_str());
    res.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    res.console = readFile(dir_.path() + "/out.txt");
    return res;
  }
  Result post(const std::string& prog, const std::vector<std::string>& args, const std::string& input = "") const {
    return run(bin(prog), args, input);
  }

 private:
  TempDir dir_;
  std::string root_;
};

}  // namespace zem::test
