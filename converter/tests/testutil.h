// Helpers of the converter tests: temporary install folders, files, and
// whole-file comparison line by line (trailing blanks included).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zem::cnv::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Lines of a text: split at LF only, so trailing blanks and a CR stay
// visible; a missing final LF shows as a last line of its own.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t k; (k = text.find('\n', from)) != std::string::npos; from = k + 1)
    out.push_back(text.substr(from, k - from));
  if (from < text.size()) out.push_back(text.substr(from) + "<no line end>");
  return out;
}

// Compares two texts line by line and reports each line that differs.
inline void expectSameText(const std::string& want, const std::string& got, const std::string& what) {
  const std::vector<std::string> w = lines(want), g = lines(got);
  const std::size_t n = std::max(w.size(), g.size());
  int shown = 0;
  for (std::size_t i = 0; i < n && shown < 12; ++i) {
    const std::string a = i < w.size() ? w[i] : "<missing>";
    const std::string b = i < g.size() ? g[i] : "<missing>";
    if (a != b) {
      ADD_FAILURE() << what << " line " << i + 1 << "\n  want: [" << a << "]\n  got:  [" << b << "]";
      ++shown;
    }
  }
  EXPECT_EQ(w.size(), g.size()) << what << ": line count";
}

inline void expectSameFile(const fs::path& want, const fs::path& got) {
  ASSERT_TRUE(fs::exists(got)) << got;
  expectSameText(readFile(want), readFile(got), got.filename().string());
}

// A temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string t = (fs::temp_directory_path() / "pelvato-XXXXXX").string();
    if (!::mkdtemp(t.data())) ADD_FAILURE() << "mkdtemp";
    path_ = t;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// An install folder <tmp>/Zemlot with bin/Pelvato (the real program) and
// cfg/, and a job folder <tmp>/job for the NCI file and the outputs.
class Install {
 public:
  explicit Install(const std::string& cfgText = {}, bool withCfg = false) {
    fs::create_directories(bin());
    fs::create_directories(cfg());
    fs::create_directories(job());
    fs::copy_file(PELVATO_EXE, exe());
    if (withCfg) writeFile(cfg() / "Pelvato.CFG", cfgText);
  }
  fs::path root() const { return tmp_.path(); }
  fs::path bin() const { return tmp_.path() / "Zemlot" / "bin"; }
  fs::path cfg() const { return tmp_.path() / "Zemlot" / "cfg"; }
  fs::path exe() const { return bin() / "Pelvato"; }
  fs::path job() const { return tmp_.path() / "job"; }

  // Runs the program in the job folder with the arguments and the console
  // answers; returns its exit status, the console text in `console`.
  int run(const std::string& args, const std::string& answers, std::string& console) const {
    writeFile(job() / ".answers", answers);
    const std::string cmd = "cd '" + job().string() + "' && '" + exe().string() + "' " + args + " < .answers > .console 2>&1";
    const int rc = std::system(cmd.c_str());
    console = readFile(job() / ".console");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

 private:
  TempDir tmp_;
};

}  // namespace zem::cnv::test
