// Banner and run-header columns of the program table, read by the start-up,
// the configuration reader and the run header (PPHEDR). Only the files that
// read them include this header, so a column added here rebuilds those and
// the program table alone.
#pragma once

#include <string_view>

namespace zem {

// Where the title line of the run header (PPHEDR) takes its name from.
enum class TitleSource {
  Banner,   // the first banner line as the entry built it
  CfgName,  // the machine configuration's name in a field of `nameWidth`, then `headerTitle`
  BaseName, // the program's base name in a field of `nameWidth`, then `headerTitle`
};

// Banner and name fields (start-up, configuration reader), and the run
// header's texts.
struct BannerTexts {
  // The first banner line is the base name in a field of `nameWidth`
  // followed by `title`; programs without `title` show only `prepLine`.
  std::string_view title;
  std::string_view prepLine;
  int nameWidth = 12;         // characters of the base name field EXENAM
  bool nameInBanner = false;  // the entry puts the base name into the banner's name field
  // The names are held in that field, a longer one cut: the base name, the
  // MACHIN/ name and a typed configuration name, and the configuration
  // files are looked for under the names so held (LATHE123 reads
  // LATHE1.CFG). Otherwise a name is held in 12.
  bool nameCut = false;
  int nameHeld() const { return nameCut ? nameWidth : 12; }
  // Run header: the title line's source and the text after the name.
  TitleSource headerSource = TitleSource::Banner;
  std::string_view headerTitle;
  // A notice line of the maker before the title line (empty: none).
  std::string_view headerNotice;
  // The 47 characters of the signature comment (SET/FNAME,ON) between the
  // comment delimiters (empty: the family's own).
  std::string_view signature;
};

}  // namespace zem
