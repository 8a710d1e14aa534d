/*
 * Tests the include checker on a scratch source tree of four layers, with a folder of empty Qt
 * module headers beside it. The Tree fixture writes the table and one allowed header per layer,
 * then indexes the qt folder. Each test adds probe files and compares checkTree's results,
 * formatted as "file:line: message". Other tests run the built program through the shell, parse
 * bad tables and index the installed Qt folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layers/LayerCheck.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// core may reach s7 and two Qt modules but not QtWidgets, so a <QWidget> in core is a crossing.
// s7's empty row leaves it only its own files and headers no Qt module holds, and tests' "*" lets
// its probes include anything. The trailing "# below the windows" checks that comments are dropped
// from a row.
const char* const kTable = R"(# a small tree
s7:
core:  s7 QtCore QtGui   # below the windows
ui:    core s7 QtCore QtGui QtWidgets
app:   ui core s7 QtCore QtGui QtWidgets QtCharts
tests: *
)";

// A source tree of four layers and a stand-in for Qt's include folders.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    write("layers.txt", kTable);
    write("s7/Client.h", "#pragma once\n#include <vector>\n");
    write("core/Colors.h", "#pragma once\n#include \"s7/Client.h\"\n#include <QColor>\n");
    write("ui/Prompts.h", "#pragma once\n#include \"core/Colors.h\"\n#include <QWidget>\n");
    write("app/Window.h", "#pragma once\n#include \"ui/Prompts.h\"\n#include <QChartView>\n");
    // The qt folder holds module folders, so add() takes it as a root. Both capitalised and
    // lowercase names are written, plus each module's own header, so that <QString>, <qstring.h>
    // and <QtCore> can all be placed; the files stay empty because only their names are indexed.
    for (const char* header : {"qt/QtCore/QString", "qt/QtCore/qstring.h", "qt/QtCore/QtCore",
                               "qt/QtGui/QColor", "qt/QtWidgets/QWidget", "qt/QtWidgets/qwidget.h",
                               "qt/QtWidgets/QtWidgets", "qt/QtCharts/QChartView"}) {
      write(header, "");
    }
    qt_.add(scratch_.folder() / "qt");
  }

  fs::path root() const { return scratch_.folder() / "src"; }

  void write(const std::string& name, const std::string& text) {
    // Paths under "qt/" go beside src, outside the checked tree; every other name, layers.txt
    // included, goes under root().
    const fs::path p = name.compare(0, 3, "qt/") == 0 ? scratch_.folder() / name : root() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  std::vector<std::string> violations() const {
    std::vector<std::string> out;
    // Parses kTable on each call, not layers.txt on disk, so rewriting layers.txt changes only
    // what the separate program reads.
    for (const auto& v : layers::checkTree(root(), layers::parseTable(kTable), qt_)) {
      out.push_back(v.file + ":" + std::to_string(v.line) + ": " + v.message);
    }
    return out;
  }

  ScratchFolder scratch_;
  layers::QtIndex qt_;
};

// Every line here is either allowed in core or not a directive at all. The allowed ones are its
// own header in four spellings, QtGui and QtCore headers, <qstring.h> placed in QtCore through the
// index, and system headers no module holds. The rest is include-like text inside comments, raw
// strings, string and character literals, a digit separator and a macro's stringizing #.
TEST_F(Tree, EveryAllowedSpellingPasses) {
  write("core/Colors.cpp",
        "#include \"core/Colors.h\"\n"
        "#include \"Colors.h\"\n"  // beside the file
        "#  include   <core/Colors.h>\n"
        "#include \"../core/Colors.h\"\n"
        "#include <QtGui/QColor>\n"
        "#include <QtCore>\n"
        "#include <qstring.h>\n"
        "#include <vector>\n"
        "#include <sys/socket.h>\n"
        "// #include <QWidget>\n"
        "/* a comment\n#include \"app/Window.h\"\n*/\n"
        "const char* text = R\"x(\n#include <QWidget>\n)x\";\n"
        "const char* quoted = \"#include <QWidget>\";\n"
        "const int big = 1'000'000;\n"
        "const char c = '#';\n"
        "#define SHOW(x) #x\n");
  write("tests/Probe.cpp", "#include \"app/Window.h\"\n#include <QtCharts/QChartView>\n");
  EXPECT_EQ(violations(), std::vector<std::string>());
}

TEST_F(Tree, EachCrossingShowsWithItsFileAndLine) {
  struct Case {
    const char* folder;
    const char* probe;
    const char* message;
  };
  const Case cases[] = {
      {"core", "#include <QtWidgets/QWidget>",
       "core may not include <QtWidgets/QWidget> (QtWidgets)"},
      {"core", "#include <QtWidgets>", "core may not include <QtWidgets> (QtWidgets)"},
      {"core", "#include <QWidget>", "core may not include <QWidget> (QtWidgets)"},
      {"core", "#include \"qwidget.h\"", "core may not include \"qwidget.h\" (QtWidgets)"},
      {"core", "#include <QtNetwork/QTcpSocket>",
       "core may not include <QtNetwork/QTcpSocket> (QtNetwork)"},
      {"ui", "#include <QChartView>", "ui may not include <QChartView> (QtCharts)"},
      {"s7", "#include <QString>", "s7 may not include <QString> (QtCore)"},
      {"s7", "#include \"core/Colors.h\"", "s7 may not include \"core/Colors.h\" (core)"},
      {"core", "#  include   \"app/Window.h\"", "core may not include \"app/Window.h\" (app)"},
      {"core", "#include <ui/Prompts.h>", "core may not include <ui/Prompts.h> (ui)"},
      {"core", "#include \"../app/Window.h\"", "core may not include \"../app/Window.h\" (app)"},
      {"core", "#include \"core/../app/Window.h\"",
       "core may not include \"core/../app/Window.h\" (app)"},
      {"ui", "%:include <QChartView>", "ui may not include <QChartView> (QtCharts)"},
      {"ui", "# /* why */ include_next <QChartView>", "ui may not include <QChartView> (QtCharts)"},
      {"ui", "#import \"app/Window.h\"", "ui may not include \"app/Window.h\" (app)"},
      {"ui", "#include \\\n  \"app/Window.h\"", "ui may not include \"app/Window.h\" (app)"},
      {"ui", "  #include PROBE_HEADER", "ui may not include a computed name: PROBE_HEADER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    const std::string file = std::string(c.folder) + "/Probe.cpp";
    write(file, "// a probe\nint before = 1;\n" + std::string(c.probe) + "\nint after = 2;\n");
    EXPECT_EQ(violations(), std::vector<std::string>{file + ":3: " + c.message});
    // Removing the probe keeps the tree clean, so the next case again expects exactly one
    // violation.
    fs::remove(root() / file);
  }
}

TEST_F(Tree, TheProgramFailsWithTheLinesAndPassesAClean) {
  const std::string out = (scratch_.folder() / "out.txt").string();
  // std::system returns a wait status here; a run that did not exit normally counts as -1, which
  // matches none of the expected codes.
  const auto run = [&] {
    const std::string command = std::string(QUENTELISTON_LAYER_CHECK) + " " + root().string() +
                                " " + (root() / "layers.txt").string() + " " +
                                (scratch_.folder() / "qt").string() + " > " + out;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto printed = [&] {
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(printed(), "");

  write("core/Probe.h", "#pragma once\n\n#include <QWidget>\n#include \"app/Window.h\"\n");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(printed(),
            "core/Probe.h:3: core may not include <QWidget> (QtWidgets)\n"
            "core/Probe.h:4: core may not include \"app/Window.h\" (app)\n"
            "2 include(s) across the layers\n");

  // nowhere has no row of its own, so the table is refused and the program exits with 2.
  write("layers.txt", "core: nowhere\n");
  EXPECT_EQ(run(), 2);
}

// Refused in turn: a row without a colon, a folder given twice, an item naming a folder with no
// row, an empty folder name and a folder name holding a slash.
TEST(Table, RowsThatCannotHoldAreRefused) {
  for (const char* text : {"core QtCore\n", "core: QtCore\ncore: QtGui\n", "core: app\n",
                           ": core\n", "core/x: QtCore\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(layers::parseTable(text), layers::TableError);
  }
  const layers::Table t = layers::parseTable("s7:\ncore: s7 QtCore # note\ntests: *\n");
  EXPECT_EQ(t.at("core").folders, std::set<std::string>{"s7"});
  EXPECT_EQ(t.at("core").qtModules, std::set<std::string>{"QtCore"});
  EXPECT_TRUE(t.at("tests").anything);
  EXPECT_FALSE(t.at("s7").anything);
}

TEST(InstalledQt, BareHeadersFindTheirModules) {
  layers::QtIndex qt;
  // QUENTELISTON_QT_INCLUDE_FOLDERS lists folders separated by '|', each one a module's own folder
  // or a root of them.
  std::istringstream folders(QUENTELISTON_QT_INCLUDE_FOLDERS);
  for (std::string folder; std::getline(folders, folder, '|');) qt.add(folder);
  EXPECT_EQ(qt.modulesOf("QString"), std::set<std::string>{"QtCore"});
  EXPECT_EQ(qt.modulesOf("QColor"), std::set<std::string>{"QtGui"});
  EXPECT_EQ(qt.modulesOf("QWidget"), std::set<std::string>{"QtWidgets"});
  EXPECT_EQ(qt.modulesOf("qwidget.h"), std::set<std::string>{"QtWidgets"});
  EXPECT_EQ(qt.modulesOf("QChartView"), std::set<std::string>{"QtCharts"});
  EXPECT_EQ(qt.modulesOf("QtWidgets"), std::set<std::string>{"QtWidgets"});
  EXPECT_TRUE(qt.modulesOf("vector").empty());
}

}  // namespace
