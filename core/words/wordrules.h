// Word-handler columns of the program table, read by the word handlers and
// the routines that follow what a word switched.
#pragma once

namespace zem {

// What a PPRINT text becomes.
enum class PprintForm {
  Keyed,     // a comment between the configured delimiters when it holds the PPRINT key (or DISPLY is on), or
             // when it stands in parentheses; the console gets the text
  Verbatim,  // a text in parentheses goes to the NC file as it stands; the listing and the console get every text
};

// What RETRCT does.
enum class RetractForm {
  HomeMacro,       // RETRCT alone walks the RETRCT macro and sets the at-home flag; nothing at home;
                   // RETRCT/AUTO switches the automatic retract before rotary rapids
  ClearancePlane,  // RETRCT alone writes one Z block to the clearance plane; no at-home test;
                   // RETRCT/AUTO is accepted without effect
};

// How the tool change differs between the machines.
struct ToolRules {
  // LOAD/TOOL,t for the tool in the spindle is refused (error 34); otherwise
  // it is listed and carried out.
  bool refuseSame = false;
  // The change presets F1 with the feed, the spindle speed and S1 with 9000
  // and M3 with 3.
  bool presetSpindle = true;
  bool setool = true;      // SETOOL,x,y[,z] is a keyword (right-angle heads)
  bool textParens = false; // the tool text stands in fixed parentheses, not the comment delimiters
};

struct WordRules {
  int toolRows = 500;           // rows of the tool table
  int tprintLen = 120;          // characters of the stored TPRINT text
  bool spindleLock = false;     // SPINDL/LOCK orients the spindle
  bool prgend4 = true;          // END after motion ends through PRGEND4
  bool timeFixed = false;       // machining time of the footer and the run summary in F10.2 instead of G9.3
  bool cutcomToolNo = false;    // CUTCOM offset from the tool in the spindle, not from register T1
  bool probeSavedFeed = false;  // the probe retracts at the feed of its PROBE statement, not at rapid
  bool startColon = true;       // a START line beginning with ":" is a program-number line
  bool startProgidQuote = true; // a START line '"(-PROGID' takes the program number
  PprintForm pprint = PprintForm::Keyed;         // what a PPRINT text becomes
  ToolRules tool;
  bool maxFeedSetsRapid = true;  // FEDRAT/MAXIPM also sets the rapid traverse rate
  // A feed that a statement made due (FEDRAT, a speed under feed per
  // revolution) goes out with the next cutting move even where the control
  // holds that number already (the turning module writes its feed words
  // itself).
  bool dueFeedRepeated = true;
  RetractForm retract = RetractForm::HomeMacro;  // what RETRCT does
  // OPSKIP/OFF arms the restart block of the next move, instead of marking
  // the length offset, feed and position words.
  bool opskipOffRestarts = false;
};

}  // namespace zem
