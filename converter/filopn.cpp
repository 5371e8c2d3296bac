// Start-up of the converter: the install folder on the program's own path,
// the input name and the debug switch, the output names, the three files;
// then the converter's configuration file (or the debug prompt), the start
// line and the banner, and the record loop.
#include <array>
#include <string>

#include "converter/cnv.h"
#include "converter/fileid.h"

namespace zem::cnv {

namespace {

// The install folder word, in the casings that are looked for, in order.
constexpr std::array<std::string_view, 3> kFolderWords = {"Zemlot", "zemlot", "ZEMLOT"};
constexpr std::string_view kCfgName = "Pelvato.CFG";
constexpr int kCfgWidth = 68;  // columns of a configuration line that count

// Written at the head of the APT file and of the status file.
constexpr std::array<std::string_view, 5> kBanner = {
    "$$MasterCAM NCI to APT Source CLFile Converter",
    "$$ Varnic",
    "$$------------- Last update ------------------",
    "$$ prompt input from Pelvato.cfg file  23-DOC-2013",
    "$$============================================",
};

// A file name in its 80-column console field: blank-padded, never cut.
Line& field80(Line& l, std::string_view s) {
  l.A(s);
  if (s.size() < 80) l.X(80 - static_cast<int>(s.size()));
  return l;
}

// A text setting: the line up to its first "$", so "$" starts a comment.
std::string_view upToDollar(std::string_view line) {
  const std::size_t k = line.find('$');
  return k == std::string_view::npos ? line : line.substr(0, k);
}

// The tool length of configuration line 10: columns 1-6 as a fixed-point
// field without implied decimals (125 is 125.0, 12.5 is 12.5; blanks are
// passed over; an all-blank field is 0).
bool toolLenField(std::string_view line, double& v) {
  std::string s;
  for (char ch : line.substr(0, 6))
    if (ch != ' ') s.push_back(ch);
  if (s.empty()) {
    v = 0.0;
    return true;
  }
  if (s.find_first_of("0123456789") == std::string::npos) return false;
  if (s.find('.') == std::string::npos) s.push_back('.');
  return readF105(s, v);
}

// The setting lines of Pelvato.CFG by position: how each is taken from its
// 68 columns, and the status-file line that shows it (none for the last
// three). take returns false for a line the run cannot use.
struct CfgLine {
  bool (*take)(CNVCFG&, std::string_view);
  void (*show)(const CNVCFG&, Line&);  // nullptr: no status line
};

constexpr std::array<CfgLine, 11> kCfgLines = {{
    // 1 debug switch
    {[](CNVCFG& c, std::string_view l) {
       c.debug = l.substr(0, 2) == "ON";
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A("  DBUG = ").A(c.debug ? "T" : "F", 4); }},
    // 2 program ID
    {[](CNVCFG& c, std::string_view l) {
       c.progId.set(l.substr(0, 6));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" PROGRAM ID = ").A(c.progId.view()); }},
    // 3 PARTNO text
    {[](CNVCFG& c, std::string_view l) {
       c.partno.set(upToDollar(l));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" PARTNO = ").A(c.partno.view()); }},
    // 4 machine name: the postprocessor configuration that MACHIN/ names
    {[](CNVCFG& c, std::string_view l) {
       c.machine.set(l.substr(0, 6));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" CONFIGURATION FILE = ").A(c.machine.view()); }},
    // 5 input units
    {[](CNVCFG& c, std::string_view l) {
       c.unitsIn.set(l.substr(0, 6));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" INPUT UNITS = ").A(c.unitsIn.view()); }},
    // 6 output units
    {[](CNVCFG& c, std::string_view l) {
       c.unitsOut.set(l.substr(0, 6));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" OUTPUT UNITS = ").A(c.unitsOut.view()); }},
    // 7 SEQNO text
    {[](CNVCFG& c, std::string_view l) {
       c.seqno.set(upToDollar(l));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" SEQNO TEXT = ").A(c.seqno.view()); }},
    // 8 HOME text
    {[](CNVCFG& c, std::string_view l) {
       c.home.set(upToDollar(l));
       return true;
     },
     [](const CNVCFG& c, Line& s) { s.A(" HOME TEXT = ").A(c.home.view()); }},
    // 9 return home at the program end (upper-case Y only)
    {[](CNVCFG& c, std::string_view l) {
       c.goHome = l[0] == 'Y';
       return true;
     }, nullptr},
    // 10 tool length
    {[](CNVCFG& c, std::string_view l) { return toolLenField(l, c.toolLen); }, nullptr},
    // 11 one APT line after MULTAX/ ON
    {[](CNVCFG& c, std::string_view l) {
       c.aptLine.set(upToDollar(l));
       return true;
     }, nullptr},
}};

// Reads Pelvato.CFG into the settings, showing them in the status file.
// False on a line the run cannot use (the message is written).
bool readConfig(Run& R, const std::string& path) {
  TextIn cf;
  if (!cf.open(path)) {
    Line l;
    l.A("ERROR *** CONFIGURATION FILE CANNOT BE READ: ").A(path);
    R.sta->line(l);
    R.con->line(freeForm(l.str()));
    return false;
  }
  R.sta->line(" OPENED CONFIGURATION FILE");
  char buf[kCfgWidth];
  std::size_t k = 0;
  while (k < kCfgLines.size()) {
    int n = cf.readLine(buf, kCfgWidth);
    if (n < 0 && cf.failed()) {
      // A line that could not be read (an input error, a line longer than
      // any setting's) is no end of the file.
      Line l;
      l.A("ERROR *** CONFIGURATION FILE CANNOT BE READ: ").A(path).A(": ").A(errorText(cf.error()));
      R.sta->line(l);
      R.con->line(freeForm(l.str()));
      return false;
    }
    if (n < 0) break;  // a short file leaves the other settings as they start
    std::memset(buf + n, ' ', static_cast<std::size_t>(kCfgWidth - n));
    const std::string_view line(buf, kCfgWidth);
    // Comment lines lead the file; after the first setting every line counts.
    if (k == 0 && line.substr(0, 2) == "$$") continue;
    if (!kCfgLines[k].take(R.cfg, line)) {
      Line l;
      l.A("ERROR *** TOOL LENGTH ON CONFIGURATION LINE 10 IS NOT A NUMBER: ").A(line.substr(0, 6));
      R.sta->line(l);
      R.con->line(freeForm(l.str()));
      return false;
    }
    if (kCfgLines[k].show) {
      Line s;
      kCfgLines[k].show(R.cfg, s);
      R.sta->line(s);
    }
    ++k;
  }
  cf.close();
  R.sta->line(" CONFIGURATION FILE READ");
  return true;
}

}  // namespace

int MAIN_(const std::vector<std::string>& args, const std::string& exe, Console& con) {
  Run R;
  FileSource nci;
  FileSink apt, sta;
  R.con = &con;
  R.nci = &nci;
  R.apt = &apt;
  R.sta = &sta;

  // ---- FILOPN: install folder, input name, debug switch, file names, files.
  const std::string path = exe.substr(0, 80);
  std::string_view word;
  const std::size_t at = installFolderAt(path, kFolderWords, word);
  if (at == std::string::npos) {
    con.line(freeForm(" Zemlot folder not found in the executable path"));
    Line l;
    con.line(field80(l.A("FPATH:"), path));
    con.line(freeForm(" ERROR: TERMINATING POSTPROCESSOR"));
    std::string answer;
    con.readLine(answer);
    return kExitStartup;
  }
  R.cfg.root = path.substr(0, at);
  R.cfg.word = std::string(word);

  // The name field holds 80 characters (64 of a typed answer); a longer
  // name would be cut and could name another file.
  std::string name;
  std::size_t room = 80;
  if (!args.empty()) {
    name = args[0];
  } else {
    con.write(Line().A("  Enter PARTNO ==> ", 20));
    con.readLine(name);
    room = 64;
    // A stop at the prompt stops the run, as at any later point.
    if (HALTED(R)) {
      STOPPED(R);
      return kExitFatal;
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() > room) {
    con.line(freeForm("ERROR: INPUT FILE NAME LONGER THAN " + std::to_string(room) + " CHARACTERS"));
    return kExitStartup;
  }
  if (args.size() >= 2) {
    const std::string_view a = std::string_view(args[1]).substr(0, 3);
    R.cfg.debug = a.substr(0, 2) == "on" || a.substr(0, 2) == "ON";
  }

  // The outputs go beside the input: the stem is the name up to the first
  // point or blank of its file name; points and blanks in folder names
  // belong to the folder.
  std::size_t base = name.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  const std::string stem = name.substr(0, name.find_first_of(". ", base));
  const std::string aptName = stem + ".apt";
  const std::string staName = stem + ".ncs";

  con.line("");
  Line l;
  con.line(freeForm(field80(l.A("INPUT FILE  = "), name)));
  l.clear();
  con.line(freeForm(field80(l.A("DATA FILE   = "), aptName)));
  l.clear();
  con.line(freeForm(field80(l.A("STATUS FILE = "), staName)));

  if (!nci.open(name)) {
    if (HALTED(R)) {
      STOPPED(R);
      return kExitFatal;
    }
    con.line(freeForm("ERROR: CANNOT OPEN INPUT FILE " + name));
    return kExitStartup;
  }
  // No output may be a file the run reads: the NCI file or the configuration.
  const std::size_t slash = R.cfg.root.find_last_of("/\\");
  R.cfg.rootLen = slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
  const std::string cfgPath =
      R.cfg.root.substr(0, static_cast<std::size_t>(R.cfg.rootLen)) + R.cfg.word + "/cfg/" + std::string(kCfgName);
  for (const std::string* out : {&aptName, &staName}) {
    if (sameFile(*out, name) || sameFile(*out, cfgPath)) {
      con.line(freeForm("ERROR: OUTPUT FILE " + *out + " WOULD REPLACE THE INPUT FILE"));
      nci.close();
      return kExitStartup;
    }
  }
  if (!apt.open(aptName)) {
    con.line(freeForm("ERROR: CANNOT OPEN OUTPUT FILE " + aptName));
    nci.close();
    return kExitStartup;
  }
  if (!sta.open(staName)) {
    con.line(freeForm("ERROR: CANNOT OPEN OUTPUT FILE " + staName));
    nci.close();
    apt.close();
    return kExitStartup;
  }

  // ---- Configuration file, or the debug prompt without one.
  R.cfg.prompt = !fileExists(cfgPath);
  if (!R.cfg.prompt) {
    if (!readConfig(R, cfgPath)) {
      CLOSEUP(R, false);
      return kExitFatal;
    }
  } else {
    R.cfg.debug = false;
    std::string answer;
    ASK(R, " DEBUG (ON/OFF) ==> ", answer);
    R.cfg.debug = answer.substr(0, 2) == "ON";
  }

  sta.line("**** START PROCESSING NCI FILE ****");
  for (std::string_view b : kBanner) apt.line(b);
  for (std::string_view b : kBanner) sta.line(b);

  return RUNLOOP(R);
}

}  // namespace zem::cnv
