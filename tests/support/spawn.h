// Runs a program of the family as a child process whose standard input and
// output the test holds: input kept open (the program waits at its prompt
// until the test closes it), output read as it comes, signals sent while it
// runs, descriptors closed or pointed at a pipe nobody reads.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zem::test {

class Child {
 public:
  // Standard output and error of the child: a pipe the test reads, or a
  // pipe whose reading end is already closed (every write fails).
  enum class Out { Read, Broken };

  Child(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd, Out out = Out::Read) {
    int in[2], o[2];
    if (::pipe(in) != 0 || ::pipe(o) != 0) return;
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (out == Out::Broken) ::close(o[0]);
    pid_ = ::fork();
    if (pid_ == 0) {
      // The child starts with the signal dispositions a shell gives it.
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) ::signal(sig, SIG_DFL);
      ::dup2(in[0], 0);
      ::dup2(o[1], 1);
      ::dup2(o[1], 2);
      ::close(in[0]);
      ::close(in[1]);
      ::close(o[1]);
      if (out == Out::Read) ::close(o[0]);
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::setenv("ZEMLOT_CLOCK", "2026-01-02 03:04:05", 1);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(o[1]);
    in_ = in[1];
    if (out == Out::Read) out_ = o[0];
  }
  ~Child() {
    closeInput();
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0 && !done_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Writes text to the child's standard input (which stays open).
  void type(const std::string& text) const {
    if (in_ < 0 || text.empty()) return;
    const ssize_t n = ::write(in_, text.data(), text.size());
    (void)n;
  }
  void closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  void signal(int sig) const { ::kill(pid_, sig); }

  // Reads the child's output until it holds `text` (true) or the child
  // ends or `seconds` pass (false).
  bool waitFor(const std::string& text, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end || !readSome(200)) return output_.find(text) != std::string::npos;
    }
    return true;
  }
  // Waits for the child to end; its exit status, or 128 + the signal that
  // ended it.
  int wait() {
    while (out_ >= 0 && readSome(200)) {
    }
    int st = 0;
    ::waitpid(pid_, &st, 0);
    done_ = true;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  // Waits up to `ms` milliseconds for the child to end without reading its
  // output (a console that nobody reads stays full): its status as wait()
  // gives it, or -1 while it still runs.
  int waitUnread(int ms) {
    for (int t = 0;; t += 10) {
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        done_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      if (t >= ms) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Bytes the child has written to its output that the test has not read.
  int unread() const {
    int n = 0;
    return out_ >= 0 && ::ioctl(out_, FIONREAD, &n) == 0 ? n : -1;
  }
  const std::string& output() const { return output_; }

 private:
  // False once the output has ended.
  bool readSome(int ms) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool done_ = false;
  std::string output_;
};

// Size of a file, -1 when it does not exist.
inline long long fileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace zem::test
