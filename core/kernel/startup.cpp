// Program entry, start-up and the file set of a run, the pause before the
// process ends, and the documentation run.

#include <memory>
#include <string>

#include "core/kernel/bannertexts.h"
#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/msg.h"
#include "core/kernel/platform.h"
#include "core/kernel/run.h"

namespace zem {

namespace {

constexpr std::string_view kFolderWords[] = {"Zemlot", "ZemLot", "zemlot", "ZEMLOT"};

std::size_t lastSep(std::string_view s) {
  std::size_t a = s.rfind('/');
  std::size_t b = s.rfind('\\');
  if (a == std::string_view::npos) return b;
  if (b == std::string_view::npos) return a;
  return a > b ? a : b;
}

// The given text in a field of w characters, left-aligned, blank-padded.
std::string field(std::string_view s, std::size_t w) {
  std::string out(s.substr(0, w));
  out.resize(w, ' ');
  return out;
}

constexpr std::size_t kNameChars = 256;  // characters of an input name

// The files of a run that can fail, each with its bit in Files::reported.
enum : unsigned { kFileApt = 1u, kFileCfg = 2u, kFileNc = 4u, kFileLst = 8u, kFileSta = 16u };

// Reports each failed file of the run once on the console, and in the
// listing and status file while they still take lines. True when a file has
// failed.
bool reportFaults(Run& r) {
  struct Out {
    unsigned bit;
    const TextOut& f;
  };
  struct In {
    unsigned bit;
    const TextIn& f;
  };
  const Out outs[] = {{kFileNc, r.f.nc}, {kFileLst, r.f.lst}, {kFileSta, r.f.sta}};
  const In ins[] = {{kFileApt, r.f.apt}, {kFileCfg, r.f.cfg}};
  bool any = false;
  auto report = [&](unsigned bit, std::string_view what, const std::string& path, int err) {
    any = true;
    if ((r.f.reported & bit) != 0) return;
    r.f.reported |= bit;
    const std::string l = " ERROR: CANNOT " + std::string(what) + " " + path + ": " + errorText(err);
    if (r.con) r.con->line(l);
    r.lstSta(l);
  };
  for (const Out& o : outs)
    if (o.f.failed()) report(o.bit, "WRITE", o.f.path(), o.f.error());
  for (const In& i : ins)
    if (i.f.failed()) report(i.bit, "READ", i.f.path(), i.f.error());
  return any;
}

}  // namespace

bool startOutputs(Run& r) {
  const struct {
    std::string_view kind;
    TextOut& f;
  } outs[] = {{"LIST", r.f.lst}, {"STATUS", r.f.sta}, {"NC", r.f.nc}};
  for (const auto& out : outs) {
    if (!out.f.held()) continue;
    for (const std::string& in : r.f.reads) {
      if (!sameFile(out.f.path(), in)) continue;
      report(r, Msg::OutputReplacesInput, out.kind, out.f.path());
      for (const auto& o : outs)
        if (o.f.held()) o.f.drop();
      return false;
    }
  }
  for (const auto& out : outs) out.f.start();
  return true;
}

bool closeFiles(Run& r) {
  // Each file's fault goes into the listing and the status file while they
  // are open: the NC file is closed first, the status file last.
  startOutputs(r);
  r.f.apt.close();
  r.f.cfg.close();
  r.f.nc.close();
  reportFaults(r);
  r.f.lst.close();
  reportFaults(r);
  r.f.sta.close();
  const bool failed = reportFaults(r);
  if (r.con) r.con->flush();
  return !failed;
}

void checkRun(Run& r) {
  if (const int sig = stopSignal()) {
    // Stopped from outside (Ctrl-C, kill, the window closed): what has been
    // written is kept, and the run says it is not complete. No pause: nobody
    // may be there to answer it. The files are whole before the console
    // hears of it: a console that nobody reads cannot hold them back.
    Console* const con = r.con;
    ScriptConsole held;
    r.con = &held;
    report(r, Msg::StoppedBySignal, signalName(sig));
    report(r, Msg::RunAborted);
    closeFiles(r);
    r.con = con;
    con->write(held.out);
    con->flush();
    throw RunStop{kExitFatal};
  }
  if (r.f.nc.failed() || r.f.lst.failed() || r.f.sta.failed() || r.f.apt.failed() || r.f.cfg.failed()) {
    reportFaults(r);
    report(r, Msg::RunAborted);
    PAWS(r);
    throw RunStop{kExitFatal};
  }
}

std::string_view baseName(std::string_view path) {
  // Only a "." in the file name itself ends the name: a folder such as
  // "jobs.old" must not cut a program name that has no extension.
  std::size_t sep = lastSep(path);
  std::size_t from = sep == std::string_view::npos ? 0 : sep + 1;
  std::string_view name = path.substr(from);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot >= 2) name = name.substr(0, dot);
  return name;
}

void PAWS(Run& r) {
  // Everything written is in the files before the run waits: a window
  // closed at the prompt loses nothing.
  closeFiles(r);
  r.con->line("");
  r.con->write(" ENTER ANY CHARACTER TO CLOSE WINDOW");
  std::string answer;
  r.con->readLine(answer);
}

void FILOPN(Run& r, int argc, char** argv) {
  std::string path = exePath();
  if (path.empty() && argc > 0) path = argv[0];
  if (path.size() > 256) path.resize(256);
  // The base name as the program holds it: up to 12 characters (a program
  // with a narrower name field still finds its own configuration by its
  // whole name), or cut to the field where the program holds it there.
  r.ch.EXENAM.set(baseName(path).substr(0, static_cast<std::size_t>(r.prog->texts.nameHeld())));

  std::string_view word;
  const std::size_t at = installFolderAt(path, kFolderWords, word);
  if (at == std::string::npos) {
    report(r, Msg::FolderNotFound, field(path, 256));
    std::string answer;
    r.con->readLine(answer);
    throw RunStop{kExitStartup};
  }
  r.ch.INSDIR.set(std::string_view(path).substr(0, at));

  std::string name;
  if (argc > 1) {
    name = argv[1];
  } else {
    if (r.prog->texts.title.empty()) {
      r.con->line(" " + std::string(r.ch.BANNR2.sv()));
    } else {
      r.con->line(" " + std::string(r.ch.BANNR1.sv()));
      r.con->line(" " + std::string(r.ch.BANNR2.sv()));
    }
    Line prompt;
    prompt.A("  Enter PARTNO ==> ", 20);
    r.con->write(prompt);
    r.con->readLine(name);  // end of input: an empty name
    // A stop at the prompt stops the run, as at any later point.
    checkRun(r);
  }
  if (!name.empty() && name[0] == '?') PPDOCU(r, field(std::string_view(name).substr(1), 6));
  // A longer name would be cut and could name another file.
  if (name.size() > kNameChars) {
    report(r, Msg::NameTooLong);
    throw RunStop{kExitStartup};
  }

  if (argc > 2) {
    std::string_view a2 = std::string_view(argv[2]).substr(0, 3);
    if (a2 == "off" || a2 == "OFF") r.loop.echoOff = true;
  }

  // Stem: up to the last "." after the last folder separator; without one,
  // up to the first blank after the separator.
  std::size_t sep = lastSep(name);
  std::size_t from = sep == std::string::npos ? 0 : sep + 1;
  std::size_t dot = name.rfind('.');
  std::string stem;
  if (dot != std::string::npos && dot >= from) {
    stem = name.substr(0, dot);
  } else {
    std::size_t blank = name.find(' ', from);
    stem = name.substr(0, blank);
  }
  r.ch.FSTEM.set(stem);
  std::string lstName = stem + ".NCList";
  std::string staName = stem + ".NCStat";

  std::size_t w = stem.size() + 12;
  r.con->line("");
  r.con->line("INPUT FILE  = " + field(name, w));
  r.con->line("LIST FILE   = " + field(lstName, w));
  r.con->line("STATUS FILE = " + field(staName, w));
  r.con->line("");

  r.f.aptName = name;
  if (!r.f.apt.open(name)) {
    checkRun(r);
    report(r, Msg::InputNotFound, name);
    throw RunStop{kExitStartup};
  }
  // An output that is the input (the same name, or a link to the same file)
  // would overwrite it: refused before anything is opened for writing. The
  // NC file is checked with the usual extension here; a configuration that
  // sets another is checked when the NC file is opened.
  const std::string ncName = stem + "." + std::string(kDefaultNcExt);
  const struct {
    std::string_view kind;
    const std::string& name;
  } outs[] = {{"LIST", lstName}, {"STATUS", staName}, {"NC", ncName}};
  for (const auto& out : outs) {
    if (out.name == name || sameFile(out.name, name)) {
      report(r, Msg::OutputReplacesInput, out.kind, out.name);
      throw RunStop{kExitStartup};
    }
  }
  // Held until the run knows the other files it reads (startOutputs).
  if (!r.f.lst.openHeld(lstName) || !r.f.sta.openHeld(staName)) {
    report(r, Msg::CannotWriteListing, stem);
    throw RunStop{kExitStartup};
  }
  // The passes read the part program from its start again: one that comes
  // through a pipe is read whole first (a stop signal or a failed copy
  // stops the run here).
  r.f.apt.holdWhole();
  checkRun(r);
}

int PPMAIN(int argc, char** argv, const Program& prog, Console& con) {
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &prog;
  r.con = &con;

  // Banner: the base name in its field, the machine title, the preparation line.
  std::string path = exePath();
  if (path.empty() && argc > 0) path = argv[0];
  if (!prog.texts.title.empty()) {
    Text<12> name;
    if (prog.texts.nameInBanner) name.set(baseName(path).substr(0, static_cast<std::size_t>(prog.texts.nameWidth)));
    r.ch.BANNR1.set(std::string(name.sv()) + std::string(prog.texts.title));
  }
  r.ch.BANNR2.set(prog.texts.prepLine);

  int code = kExitOk;
  try {
    PPMC(r, argc, argv);
  } catch (const RunStop& stop) {
    code = stop.code;
  }
  // A file that could not be written whole: the run is not a success,
  // whatever it reported before.
  if (!closeFiles(r) && code < kExitFatal) code = kExitFatal;
  return code;
}

}  // namespace zem
