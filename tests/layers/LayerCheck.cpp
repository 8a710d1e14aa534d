/*
 * Checks that the source files under each folder named in a layer table include only what that
 * folder's row allows. parseTable turns "folder: items" lines into rows of allowed folders, Qt
 * modules or "*". QtIndex maps Qt header file names to the modules whose folders hold them.
 * checkTree scans every source file under the table's folders and passes each include that
 * findIncludes finds to resolve, which names our folder, some Qt modules, or neither. It then
 * reports each include the row does not allow, with the file, the line and the reason. The table
 * and the QtIndex must be built before checkTree uses them.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {
namespace {

bool isIdent(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
// Newline is left out because run counts lines and resets the start of a line on it.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

// An all-blank string gives an empty result. For example, "  a b \r" becomes "a b".
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\f\v");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\f\v") - b + 1);
}

// "QtCore" and "QtWidgets" qualify, while "Qt", "Qtfoo" and "QString" do not.
bool isQtModuleName(const std::string& s) {
  return s.size() > 2 && s.compare(0, 2, "Qt") == 0 &&
         std::isupper(static_cast<unsigned char>(s[2]));
}

// Walks a file's text as the preprocessor sees it, enough to tell directives from comments and
// literals.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : t_(text) {}

  std::vector<Include> run() {
    // Blanks and comments keep lineStart set, so a '#' after indentation or after a block comment
    // still opens a directive. Any token clears it until the next newline.
    bool lineStart = true;
    while (i_ < t_.size()) {
      const char c = t_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
        lineStart = true;
      } else if (splice()) {
      } else if (isBlank(c)) {
        ++i_;
      } else if (startsWith("/*")) {
        skipBlockComment();
      } else if (startsWith("//")) {
        skipLineComment();
      } else if (lineStart && (c == '#' || startsWith("%:"))) {
        // "%:" is the digraph for '#', so it takes two characters.
        i_ += c == '#' ? 1 : 2;
        directive();
      } else {
        lineStart = false;
        token();
      }
    }
    return found_;
  }

 private:
  bool startsWith(const char* s) const {
    return t_.compare(i_, std::char_traits<char>::length(s), s) == 0;
  }

  // A backslash that ends the line joins it to the next.
  bool splice() {
    if (t_[i_] != '\\') return false;
    std::size_t j = i_ + 1;
    // The optional '\r' lets CRLF files splice too. A backslash before anything else returns
    // false, so the caller treats it as an ordinary character.
    if (j < t_.size() && t_[j] == '\r') ++j;
    if (j < t_.size() && t_[j] == '\n') {
      i_ = j + 1;
      ++line_;
      return true;
    }
    return false;
  }

  void skipBlockComment() {
    i_ += 2;
    while (i_ < t_.size() && !startsWith("*/")) {
      if (t_[i_] == '\n') ++line_;
      ++i_;
    }
    // For an unterminated comment the loop stops at the end, and min keeps i_ at the size instead
    // of past it.
    i_ = std::min(t_.size(), i_ + 2);
  }

  void skipLineComment() {
    while (i_ < t_.size() && t_[i_] != '\n') {
      if (!splice()) ++i_;
    }
  }

  void skipQuoted(char quote) {
    ++i_;
    while (i_ < t_.size() && t_[i_] != quote && t_[i_] != '\n') {
      if (splice()) continue;
      // A backslash skips the next character, so \" does not end the literal. An unterminated
      // literal stops at the raw newline, so run still counts that line.
      i_ += t_[i_] == '\\' ? 2 : 1;
    }
    if (i_ < t_.size() && t_[i_] == quote) ++i_;
  }

  void skipRawString() {
    // At the quote of R"delim( ... )delim".
    const std::size_t open = t_.find('(', i_);
    if (open == std::string::npos) {
      i_ = t_.size();
      return;
    }
    // The delimiter is the text between the quote and '('. For example, R"x(a)x" closes on )x".
    // The newlines inside are counted below, so later directives keep their true line numbers.
    const std::string close = ")" + t_.substr(i_ + 1, open - i_ - 1) + "\"";
    const std::size_t end = t_.find(close, open);
    const std::size_t stop = end == std::string::npos ? t_.size() : end + close.size();
    line_ += static_cast<int>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(i_),
                                         t_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
    i_ = stop;
  }

  void token() {
    const char c = t_[i_];
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && i_ + 1 < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_ + 1])))) {
      // A number, digit separators and exponent signs included.
      ++i_;
      // Numbers are consumed whole so that a digit separator, as in 1'000, is not taken as the
      // start of a character literal. The exponent sign in 1e+5 is kept inside the number as well.
      while (i_ < t_.size()) {
        const char d = t_[i_];
        const char prev = t_[i_ - 1];
        if (isIdent(d) || d == '.' ||
            ((d == '+' || d == '-') &&
             (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P'))) {
          ++i_;
        } else if (d == '\'' && i_ + 1 < t_.size() && isIdent(t_[i_ + 1])) {
          ++i_;
        } else {
          break;
        }
      }
    } else if (isIdent(c)) {
      const std::size_t b = i_;
      while (i_ < t_.size() && isIdent(t_[i_])) ++i_;
      const std::string word = t_.substr(b, i_ - b);
      // Only raw prefixes divert here. Other prefixes such as u8 leave the quote for the next
      // token call, which skips it as an ordinary literal.
      if (i_ < t_.size() && t_[i_] == '"' && !word.empty() && word.back() == 'R' &&
          (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        skipRawString();
      }
    } else if (c == '"' || c == '\'') {
      skipQuoted(c);
    } else {
      ++i_;
    }
  }

  // After the '#': the rest of the logical line, comments as spaces.
  std::string logicalLine() {
    std::string out;
    while (i_ < t_.size() && t_[i_] != '\n') {
      if (splice()) continue;
      if (startsWith("/*")) {
        skipBlockComment();
        out += ' ';
      } else if (startsWith("//")) {
        skipLineComment();
      } else {
        out += t_[i_++];
      }
    }
    return out;
  }

  void directive() {
    // The line is captured before the directive is read, so a spliced, multi-line directive
    // reports its first line.
    const int at = line_;
    const std::string rest = trim(logicalLine());
    std::size_t n = 0;
    while (n < rest.size() && isIdent(rest[n])) ++n;
    const std::string name = rest.substr(0, n);
    if (name != "include" && name != "include_next" && name != "import") return;
    const std::string operand = trim(rest.substr(n));
    Include inc;
    inc.line = at;
    // A quoted or angled operand keeps the text through its closing delimiter and drops anything
    // after it. Anything else, such as `#include HDR`, or a missing closer, is marked computed and
    // kept whole.
    const char close = operand.empty() ? 0 : operand[0] == '"' ? '"' : operand[0] == '<' ? '>' : 0;
    const std::size_t end = close ? operand.find(close, 1) : std::string::npos;
    if (end == std::string::npos) {
      inc.computed = true;
      inc.spelling = operand;
    } else {
      inc.quoted = close == '"';
      inc.spelling = operand.substr(0, end + 1);
    }
    found_.push_back(inc);
  }

  // The Scanner holds only a reference, so the text must outlive it. findIncludes passes text that
  // lives through the whole call.
  const std::string& t_;
  std::size_t i_ = 0;
  int line_ = 1;
  std::vector<Include> found_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The match is exact, so ".H" or ".CPP" files are not scanned.
bool isSource(const fs::path& p) {
  static const std::set<std::string> kinds = {".h",   ".hh",  ".hpp", ".hxx", ".c",  ".cc",
                                              ".cpp", ".cxx", ".inl", ".ipp", ".tpp"};
  return kinds.count(p.extension().string()) > 0;
}

std::string firstComponent(const fs::path& p) {
  // For example, "core/Errors.h" gives "core", and an empty path gives "".
  return p.empty() ? std::string() : p.begin()->string();
}

// What an include names: a folder of ours, Qt modules, or neither (the system's, the standard's).
struct Target {
  std::string folder;
  std::set<std::string> qtModules;
};

Target resolve(const fs::path& root, const fs::path& file, const Include& inc, const Table& table,
               const QtIndex& qt) {
  // The delimiters are stripped: "<QtCore/QString>" becomes QtCore/QString.
  const std::string name = inc.spelling.substr(1, inc.spelling.size() - 2);
  Target t;
  if (inc.quoted) {
    // Beside the including file first, as the compiler looks.
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(beside, ec)) {
      const fs::path rel = beside.lexically_relative(root);
      const std::string first = firstComponent(rel);
      if (table.count(first)) {
        t.folder = first;
        return t;
      }
    }
  }
  const fs::path path = fs::path(name).lexically_normal();
  const std::string first = firstComponent(path);
  if (table.count(first)) {
    t.folder = first;
    return t;
  }
  // A bare header name is looked up in the QtIndex, and a bare module name such as "QtCore" stands
  // for itself. Anything else that is not ours or Qt's resolves to neither and is always allowed.
  if (std::distance(path.begin(), path.end()) == 1) {
    t.qtModules = qt.modulesOf(first);
    if (t.qtModules.empty() && isQtModuleName(first)) t.qtModules = {first};
  } else if (isQtModuleName(first)) {
    t.qtModules = {first};
  }
  return t;
}

bool allowed(const std::string& folder, const Row& row, const Target& t) {
  if (row.anything) return true;
  // A folder may always include its own files. Any other folder must be listed in its row.
  if (!t.folder.empty()) return t.folder == folder || row.folders.count(t.folder) > 0;
  // A header found in several modules passes if the row lists any one of them.
  return t.qtModules.empty() ||
         std::any_of(t.qtModules.begin(), t.qtModules.end(),
                     [&](const std::string& m) { return row.qtModules.count(m) > 0; });
}

}  // namespace

Table parseTable(const std::string& text) {
  Table table;
  std::vector<std::pair<int, std::string>> folderItems;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // '#' starts a comment that runs to the end of the line. Line numbers count every line, blank
    // ones included.
    const std::string line = trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    const auto colon = line.find(':');
    const std::string folder = trim(line.substr(0, colon));
    if (colon == std::string::npos || folder.empty() ||
        folder.find_first_of(" \t/") != std::string::npos) {
      throw TableError("line " + std::to_string(lineNo) + ": expected \"folder: items\"");
    }
    if (table.count(folder)) {
      throw TableError("line " + std::to_string(lineNo) + ": a second row for " + folder);
    }
    Row& row = table[folder];
    std::istringstream items(line.substr(colon + 1));
    std::string item;
    while (items >> item) {
      if (item == "*") {
        row.anything = true;
      } else if (isQtModuleName(item)) {
        row.qtModules.insert(item);
      } else {
        // Folder items are checked only after all lines are read, so a row may name a folder whose
        // own row comes later. The error then cites the line of the reference. For example, "ui:
        // core QtWidgets" gives folders {core} and modules {QtWidgets}.
        row.folders.insert(item);
        folderItems.emplace_back(lineNo, item);
      }
    }
  }
  for (const auto& [lineNo, item] : folderItems) {
    if (!table.count(item)) {
      throw TableError("line " + std::to_string(lineNo) + ": " + item + " has no row");
    }
  }
  return table;
}

std::vector<Include> findIncludes(const std::string& text) {
  return Scanner(text).run();
}

void QtIndex::add(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // A folder named like a module is taken as one module. Otherwise only its direct subfolders
  // named like modules are added, as in an include root holding QtCore and QtWidgets.
  if (isQtModuleName(folder.filename().string())) {
    addModule(folder);
    return;
  }
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_directory(ec) && isQtModuleName(entry.path().filename().string())) {
      addModule(entry.path());
    }
  }
}

void QtIndex::addModule(const fs::path& folder) {
  const std::string module = folder.filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // Only the module folder's own files are indexed. A header name found in several modules
    // collects all of them.
    if (entry.is_regular_file(ec)) modules_[entry.path().filename().string()].insert(module);
  }
}

std::set<std::string> QtIndex::modulesOf(const std::string& header) const {
  const auto it = modules_.find(header);
  return it == modules_.end() ? std::set<std::string>() : it->second;
}

std::vector<Violation> checkTree(const fs::path& root, const Table& table, const QtIndex& qt) {
  const fs::path base = fs::absolute(root).lexically_normal();
  std::vector<fs::path> files;
  for (const auto& [folder, row] : table) {
    std::error_code ec;
    const fs::path dir = base / folder;
    if (!fs::is_directory(dir, ec)) continue;
    // An iteration error quietly ends that folder's scan. Files outside the table's folders are
    // never checked.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      if (it->is_regular_file(ec) && isSource(it->path())) files.push_back(it->path());
    }
  }
  // Sorting gives a stable report order whatever order the filesystem lists files in.
  std::sort(files.begin(), files.end());
  std::vector<Violation> out;
  for (const fs::path& file : files) {
    const fs::path rel = file.lexically_relative(base);
    const std::string folder = firstComponent(rel);
    // Each file was gathered under base/folder, so its first component names a row.
    const Row& row = table.at(folder);
    for (const Include& inc : findIncludes(readFile(file))) {
      if (inc.computed) {
        // A computed include cannot be resolved, so only a "*" row may use one.
        if (!row.anything) {
          out.push_back({rel.generic_string(), inc.line,
                         folder + " may not include a computed name: " + inc.spelling});
        }
        continue;
      }
      const Target t = resolve(base, file, inc, table, qt);
      if (allowed(folder, row, t)) continue;
      std::string what = t.folder;
      // The reason lists the folder, then the modules, separated by spaces, for example "(core)"
      // or "(QtWidgets)".
      for (const std::string& m : t.qtModules) what += (what.empty() ? "" : " ") + m;
      out.push_back({rel.generic_string(), inc.line,
                     folder + " may not include " + inc.spelling + " (" + what + ")"});
    }
  }
  return out;
}

}  // namespace layers
