#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Holds every #include of the source tree against the table of allowed layer edges (layers.txt).
// Our own, small: the compiler's include paths stop most wrong includes, but not those that Qt's
// shared include root lets through (<QtWidgets/...> in core/), and the tools that check includes
// (include-what-you-use, clang-tidy) know nothing of layers.
namespace layers {

// One row per folder of ours: the folders of ours and the Qt modules its files may include.
// A folder may always include its own files; "*" allows anything.
struct Row {
  bool anything = false;
  std::set<std::string> folders;
  std::set<std::string> qtModules;
};
using Table = std::map<std::string, Row>;

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the table's text: "folder: item item ...", '#' starts a comment. Items starting with "Qt"
// are Qt modules, "*" is anything, the rest must be folders with a row of their own.
Table parseTable(const std::string& text);

struct Include {
  int line = 0;
  std::string spelling;  // as written: "x", <x>, or the computed name's text
  bool quoted = false;
  bool computed = false;
};

// The #include, #include_next and #import directives of a file's text, in any spelling:
// spaces, digraphs, comments and continued lines; those inside comments or literals don't count.
std::vector<Include> findIncludes(const std::string& text);

// The header files of the installed Qt modules, by file name, to place a bare <QWidget>. Each
// folder given is either a module's own (QtWidgets) or a root holding module folders.
class QtIndex {
 public:
  void add(const std::filesystem::path& folder);
  // Modules with a header of this name; empty when none.
  std::set<std::string> modulesOf(const std::string& header) const;

 private:
  void addModule(const std::filesystem::path& folder);
  std::map<std::string, std::set<std::string>> modules_;
};

struct Violation {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string message;  // "<folder> may not include <x>"
};

// Every file of every folder in the table, under root.
std::vector<Violation> checkTree(const std::filesystem::path& root, const Table& table,
                                 const QtIndex& qt);

}  // namespace layers
